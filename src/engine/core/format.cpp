#include "engine/core/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mr {

std::string Format::F(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 10) decimals = 10;
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Print the exact binary value with many more digits than needed, then round the decimal
  // string half away from zero at the wanted digit.
  char buf[512];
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
    if (i < 0) kept.insert(kept.begin(), '1');
  }
  size_t intLen = kept.size() - static_cast<size_t>(decimals);
  std::string out = kept.substr(0, intLen);
  if (decimals > 0) out += "." + kept.substr(intLen);
  bool allZero = out.find_first_not_of("0.") == std::string::npos;
  if (value < 0 && !allZero) out.insert(out.begin(), '-');
  return out;
}

std::string Format::N0(double value) {
  std::string plain = F(value, 0);
  bool negative = !plain.empty() && plain[0] == '-';
  if (negative) plain.erase(0, 1);
  std::string out;
  int count = 0;
  for (auto it = plain.rbegin(); it != plain.rend(); ++it) {
    if (count > 0 && count % 3 == 0) out.insert(out.begin(), ',');
    out.insert(out.begin(), *it);
    ++count;
  }
  return negative ? "-" + out : out;
}

std::string Format::D(int64_t value, int digits) {
  uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
  std::string s = std::to_string(magnitude);
  while (static_cast<int>(s.size()) < digits) s.insert(s.begin(), '0');
  return value < 0 ? "-" + s : s;
}

std::string Format::Vector(const Vec3& v, int decimals) {
  return "(" + F(v.x, decimals) + ", " + F(v.y, decimals) + ", " + F(v.z, decimals) + ")";
}

std::string Format::Coords(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

}  // namespace mr
