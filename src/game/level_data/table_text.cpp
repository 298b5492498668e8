#include "game/level_data/table_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "engine/core/error.h"
#include "engine/platform/data_folder.h"

namespace mr {
namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<std::string> TableText::ReadDataFileLines(const std::string& fileName, std::string* path) {
  std::string full = DataFolder::PathOf(fileName);
  if (path) *path = full;
  return ReadFileLines(full);
}

std::vector<std::string> TableText::ReadFileLines(const std::string& path) { return ReadTextFileLines(path); }

std::vector<std::string> TableText::SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t comma = line.find(',', start);
    if (comma == std::string::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

std::string_view TableText::Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlankChar(text[begin]))
    ++begin;
  while (end > begin && IsBlankChar(text[end - 1]))
    --end;
  return text.substr(begin, end - begin);
}

bool TableText::IsBlank(std::string_view text) { return Trim(text).empty(); }

bool TableText::TryParseInt(std::string_view text, int32_t* value) {
  std::string_view s = Trim(text);
  if (!s.empty() && s[0] == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s[0] == '-') return false;
  }
  if (s.empty()) return false;
  int32_t parsed = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  *value = parsed;
  return true;
}

bool TableText::TryParseFloat(std::string_view text, float* value) {
  std::string_view s = Trim(text);
  // Check the shape first: the stream would accept prefixes, hexadecimal and words.
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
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
  if (i != s.size()) return false;
  std::istringstream in{std::string(s)};
  in.imbue(std::locale::classic());
  double parsed = 0;
  in >> parsed;
  if (in.fail()) return false;
  if (!std::isfinite(parsed) || std::fabs(parsed) > static_cast<double>(std::numeric_limits<float>::max())) {
    return false;
  }
  *value = static_cast<float>(parsed);
  return true;
}

}  // namespace mr
