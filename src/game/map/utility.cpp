#include "game/map/utility.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

#include "engine/core/error.h"

namespace mr {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal number grammar: [sign] (digits [. digits] | . digits) [e [sign] digits].
bool IsDecimalNumber(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t intDigits = 0, fracDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++intDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++fracDigits;
  }
  if (intDigits + fracDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == s.size();
}

}  // namespace

std::string_view Utility::Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

std::vector<std::string> Utility::Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

bool Utility::TryParseInt(std::string_view text, int32_t& value) {
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || !IsDigit(s[0])) return false;
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  if (magnitude > limit) return false;
  value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
  return true;
}

bool Utility::TryParseFloat(std::string_view text, float& value) {
  std::string_view s = Trim(text);
  if (!IsDecimalNumber(s)) return false;
  // The classic locale reads a decimal point whatever the process locale says.
  std::istringstream in{std::string(s)};
  in.imbue(std::locale::classic());
  double d = 0;
  in >> d;
  if (in.fail() || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  value = static_cast<float>(d);
  return true;
}

Vec2i Utility::ParseVec2i(const std::string& text, char separator) {
  if (text.empty()) throw Error("cannot parse vector2Int string :" + text);
  size_t at = text.find(separator);
  if (at == std::string::npos) {
    throw Error("cannot parse vector2Int string No token char:" + text + " token:" + std::string(1, separator));
  }
  std::string_view all(text);
  std::string_view xPart = Trim(all.substr(0, at));
  std::string_view yPart = Trim(all.substr(at + 1));
  Vec2i result;
  if (!TryParseInt(xPart, result.x)) throw Error("cannot parse vector2Int string invalid x:" + std::string(xPart));
  if (!TryParseInt(yPart, result.y)) throw Error("cannot parse vector2Int string invalid y:" + std::string(yPart));
  return result;
}

Vec3 Utility::ParseVec3(const std::string& text, char separator) {
  if (text.empty()) throw Error("cannot parse vector3 string :" + text);
  std::vector<std::string> parts = Split(text, separator);
  if (parts.size() != 3) {
    throw Error("cannot parse vector3 string No token char:" + text + " token:" + std::string(1, separator) +
                " token Length=" + std::to_string(parts.size()));
  }
  Vec3 v;
  if (!TryParseFloat(parts[0], v.x)) throw Error("cannot parse vector3 string invalid x:" + parts[0]);
  if (!TryParseFloat(parts[1], v.y)) throw Error("cannot parse vector3 string invalid y:" + parts[1]);
  if (!TryParseFloat(parts[2], v.z)) throw Error("cannot parse vector3 string invalid z:" + parts[2]);
  return v;
}

float Utility::RoundHalfToEven(float v) {
  float r = std::round(v);  // halves away from zero
  if (std::fabs(v - std::trunc(v)) == 0.5f) r = 2.0f * std::round(v * 0.5f);
  return r;
}

Vec3 Utility::ClampDirectionVector(const Vec3& v) {
  return {RoundHalfToEven(v.x), RoundHalfToEven(v.y), RoundHalfToEven(v.z)};
}

Vec3 Utility::ClampDirectionVector2(const Vec3& v) {
  if (std::fabs(v.x) < std::fabs(v.z)) return {0, 0, RoundHalfToEven(v.z)};
  return {RoundHalfToEven(v.x), 0, 0};
}

float Utility::Distance(Vec2i a, Vec2i b) {
  int64_t dx = static_cast<int64_t>(a.x) - b.x;
  int64_t dy = static_cast<int64_t>(a.y) - b.y;
  return static_cast<float>((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy));
}

float Utility::Remap(float min, float max, float minOrg, float maxOrg, float value) {
  if (value <= minOrg) return min;
  if (value >= maxOrg) return max;
  return min + (max - min) * (value - minOrg) / (maxOrg - minOrg);
}

float Utility::InverseRemap(float max, float min, float minOrg, float maxOrg, float value) {
  if (value <= minOrg) return max;
  if (value >= maxOrg) return min;
  return max - (max - min) * (value - minOrg) / (maxOrg - minOrg);
}

}  // namespace mr
