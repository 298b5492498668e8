/*
 * Reads fields by trimming blanks, checking the form by hand and only then letting the standard
 * library convert the digits. The Try functions write their output only on success, so a caller's
 * default survives a failed parse. Shown and CheckLineLength keep messages about bad text short.
 */
#include "engine/core/text_parse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "engine/core/error.h"

namespace mr {
namespace {

// Compared by hand because isspace depends on the locale and is undefined for negative char
// values.
bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [sign] (digits [. digits] | . digits) [e [sign] digits]
bool IsDecimalNumber(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // Counted on both sides of the point, so "5." and ".5" pass while "." fails.
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i]))
    ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i]))
      ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < s.size() && IsDigit(s[i]))
      ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  // Leftover characters fail the whole text, as in "1.5f".
  return i == s.size();
}

}  // namespace

// The result points into the caller's characters and is valid only as long as they are.
std::string_view TextParse::Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlankChar(text[b]))
    ++b;
  while (e > b && IsBlankChar(text[e - 1]))
    --e;
  return text.substr(b, e - b);
}

std::vector<std::string> TextParse::Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    // After a final separator start equals the text's size, which substr accepts, giving the empty
    // last part.
    if (at == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

bool TextParse::TryParseInt(std::string_view text, int32_t& value) {
  std::string_view s = Trim(text);
  bool negative = false;
  // The sign is taken off here because from_chars accepts no '+'.
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // A digit must follow directly, so "+-4" and "- 4" fail.
  if (s.empty() || !IsDigit(s[0])) return false;
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  // The negative side reaches one further, so -2147483648 is accepted and 2147483648 is not.
  uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  if (magnitude > limit) return false;
  // Negated in 64 bits, since 2147483648 does not fit an int32_t.
  value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
  return true;
}

bool TextParse::TryParseFloat(std::string_view text, float& value) {
  std::string_view s = Trim(text);
  if (!IsDecimalNumber(s)) return false;
  // The classic locale reads a decimal point whatever the process locale says.
  std::istringstream in{std::string(s)};
  in.imbue(std::locale::classic());
  double d = 0;
  in >> d;
  // Read as a double so that the range is tested before narrowing: "1e39" is a finite double but
  // too large for a float.
  if (in.fail() || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  value = static_cast<float>(d);
  return true;
}

std::string TextParse::Shown(std::string_view text, size_t limit) {
  static const char HEX[] = "0123456789abcdef";
  std::string out;
  size_t shown = std::min(text.size(), limit);
  out.reserve(shown + 24);
  for (size_t i = 0; i < shown; ++i) {
    // Unsigned, so that bytes from 0x80 up stay positive as indexes into HEX; 0xc3 comes out as
    // \xc3.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c >= 0x7f) {
      out += "\\x";
      out += HEX[c >> 4];
      out += HEX[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  // With a limit of 80, a text of 100 bytes ends in "... (100 bytes)". The limit counts input
  // bytes, so escapes can make the output longer.
  if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

void TextParse::CheckLineLength(const std::string& path, size_t lineIndex, std::string_view line) {
  // A line of exactly the limit passes.
  if (line.size() <= MAX_LINE_LENGTH) return;
  throw Error(path + ":" + std::to_string(lineIndex + 1) + ": the line is " + std::to_string(line.size()) +
              " bytes long, over the limit of " + std::to_string(MAX_LINE_LENGTH) + " bytes");
}

}  // namespace mr
