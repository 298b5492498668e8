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

  /// Longest line the game reads from a data file (map rows, table rows, ...), in bytes.
  static constexpr size_t MAX_LINE_LENGTH = size_t{64} * 1024;
  /// Longest value a message repeats before cutting it short.
  static constexpr size_t SHOWN_LENGTH = 80;
  /// text as a message shows it: bytes that are not printable ASCII escaped ("\t", "\x00"),
  /// and cut after `limit` bytes with a note of the full length, so that a damaged file can never
  /// flood the log or the terminal.
  static std::string Shown(std::string_view text, size_t limit = SHOWN_LENGTH);
  /// mr::Error "path:N: the line is B bytes long, over the limit of 65536 bytes" (N counted from
  /// 1) when line is longer than MAX_LINE_LENGTH.
  static void CheckLineLength(const std::string& path, size_t lineIndex, std::string_view line);
};

}  // namespace mr
