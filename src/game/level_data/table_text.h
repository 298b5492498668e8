// Reading and splitting the game's comma-separated tables (level designs, bonus rates): the
// lines of a file, fields split at every comma with no quoting, and the lenient number parsing
// the tables are written for. Used by the table loaders and the data check tool.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mr {

class TableText {
 public:
  /// Lines of the data-folder file `fileName`; sets *path to the full path. Errors:
  /// path + " not found." when there is no such file, path + " cannot be read." otherwise.
  /// A name that leaves the data folder is refused as the data folder refuses it.
  static std::vector<std::string> ReadDataFileLines(const std::string& fileName, std::string* path);
  /// Lines of a file on disk, with the same errors (the path is used as given).
  static std::vector<std::string> ReadFileLines(const std::string& path);

  /// Splits at every comma; "a,,b" gives three fields and "" gives one empty field.
  static std::vector<std::string> SplitFields(const std::string& line);
  /// Without leading and trailing blanks (spaces, tabs, carriage returns, line feeds).
  static std::string_view Trim(std::string_view text);
  static bool IsBlank(std::string_view text);

  /// A 32-bit integer with optional sign and surrounding blanks ("  12", "-3"); false for
  /// anything else, including values out of range.
  static bool TryParseInt(std::string_view text, int32_t* value);
  /// A finite decimal number with optional sign, fraction and exponent and surrounding blanks
  /// ("0.5", "-.25", "1e-1"); false for anything else, including "nan", "inf" and overflow.
  static bool TryParseFloat(std::string_view text, float* value);
};

}  // namespace mr
