/*
 * Builds display text by rounding the decimal digits as characters. F does the rounding and
 * decides the sign. Short trims its result, N0 groups it and Vector joins three of them, so a
 * change to F reaches all of these. D and Coords take integers and skip floating point.
 */
#include "engine/core/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mr {

std::string Format::Short(double value, int decimals) {
  std::string s = F(value, decimals);
  // Without a point, as in "100", the zeros belong to the number; stripping them would leave "1".
  if (s.find('.') == std::string::npos) return s;
  while (s.back() == '0')
    s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string Format::F(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 10) decimals = 10;
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Print the exact binary value with many more digits than needed, then round the decimal
  // string half away from zero at the wanted digit.
  char buf[512];
  // A double has at most 309 integer digits; with the point and up to 40 decimals it fits the
  // buffer.
  std::snprintf(buf, sizeof buf, "%.*f", decimals + 30, std::fabs(value));
  std::string digits(buf);
  size_t dot = digits.find('.');
  std::string intPart = digits.substr(0, dot);
  std::string frac = digits.substr(dot + 1);
  bool roundUp = frac[static_cast<size_t>(decimals)] >= '5';
  std::string kept = intPart + frac.substr(0, static_cast<size_t>(decimals));
  if (roundUp) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0) {
      if (kept[static_cast<size_t>(i)] == '9') {
        kept[static_cast<size_t>(i)] = '0';
        --i;
      } else {
        ++kept[static_cast<size_t>(i)];
        break;
      }
    }
    // A carry past the first digit adds one: 9.99 at one decimal goes "99", "00", "100" and ends
    // as "10.0".
    if (i < 0) kept = std::string(1, '1').append(kept);
  }
  size_t intLen = kept.size() - static_cast<size_t>(decimals);
  std::string out = kept.substr(0, intLen);
  if (decimals > 0) out.append(".").append(kept, intLen, std::string::npos);
  // A value that rounds to zero loses its minus: -0.04 at one decimal gives "0.0".
  bool allZero = out.find_first_not_of("0.") == std::string::npos;
  if (value < 0 && !allZero) return std::string(1, '-').append(out);
  return out;
}

std::string Format::N0(double value) {
  std::string plain = F(value, 0);
  bool negative = !plain.empty() && plain[0] == '-';
  if (negative) plain.erase(0, 1);
  std::string out;
  if (negative) out += '-';
  for (size_t i = 0; i < plain.size(); ++i) {
    if (i > 0 && (plain.size() - i) % 3 == 0) out += ',';
    out += plain[i];
  }
  return out;
}

std::string Format::D(int64_t value, int digits) {
  // Adding one before negating keeps the smallest int64_t from overflowing; the unsigned sum
  // restores it.
  uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
  std::string digitsText = std::to_string(magnitude);
  std::string out;
  if (value < 0) out += '-';
  // The sign does not count towards the width: D(-5, 2) gives "-05".
  for (int pad = digits - static_cast<int>(digitsText.size()); pad > 0; --pad)
    out += '0';
  return out.append(digitsText);
}

std::string Format::Vector(const Vec3& v, int decimals) {
  std::string out = "(";
  out.append(F(v.x, decimals)).append(", ").append(F(v.y, decimals)).append(", ").append(F(v.z, decimals));
  return out.append(")");
}

std::string Format::Coords(int x, int y) {
  std::string out = "(";
  return out.append(std::to_string(x)).append(", ").append(std::to_string(y)).append(")");
}

}  // namespace mr
