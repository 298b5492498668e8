// Reading the game's comma-separated tables (level designs, bonus rates) from the data folder or
// from disk, line by line; their fields and numbers are read with TextParse. Used by the table
// loaders and the data check tool.
#pragma once

#include <string>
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
};

}  // namespace mr
