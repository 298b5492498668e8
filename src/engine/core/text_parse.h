// Reading numbers and fields from the game's text files (map files, level and bonus tables,
// service settings): one grammar for all of them, the same in every locale. A decimal integer
// is [sign] digits within the 32-bit range; a decimal number is [sign] digits [. digits] (or
// . digits) with an optional exponent, finite and within the float range. "NaN", "Inf",
// hexadecimal and anything trailing are not numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mr {

class TextParse {
 public:
  /// text without leading and trailing blanks (spaces, tabs, carriage returns, line feeds).
  static std::string_view Trim(std::string_view text);
  static bool IsBlank(std::string_view text) { return Trim(text).empty(); }
  /// Splits at every separator with no quoting: "a,,b," gives four parts, the empty text one.
  static std::vector<std::string> Split(std::string_view text, char separator);
  /// A decimal 32-bit integer with surrounding blanks ("  12", "-3", "+4"); false otherwise.
  static bool TryParseInt(std::string_view text, int32_t& value);
  /// A finite decimal number with surrounding blanks ("0.5", "-.25", "1e-1"); false otherwise.
  static bool TryParseFloat(std::string_view text, float& value);
};

}  // namespace mr
