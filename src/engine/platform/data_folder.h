// The game's read-only data folder (tables, maps, localization). Found from --data-dir, the
// MIRAGE_RUN_DATA environment variable, a "data" folder beside the executable, or the source
// tree. File names are relative to it; a name that would leave the folder is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mr {

class DataFolder {
 public:
  /// Largest data file the game reads, in bytes: a larger one is refused before it is read.
  static constexpr uintmax_t MAX_FILE_SIZE = uintmax_t{4} * 1024 * 1024;
  /// Most lines a data file read line by line may have.
  static constexpr size_t MAX_LINES = 10000;

  /// Uses this folder from now on (the --data-dir flag).
  static void SetRoot(const std::string& root);
  /// Finds the folder as described above; executablePath is argv[0].
  static void Locate(const std::string& executablePath);
  static std::string Root();

  /// Full path of a data file, or an mr::Error when the name leaves the folder.
  static std::string PathOf(const std::string& name);
  static bool Exists(const std::string& name);
  /// Names of the files directly in the folder whose names end in extension (".csv"), sorted.
  static std::vector<std::string> ListFiles(const std::string& extension);
  /// Whole file as text; mr::Error naming the file when it cannot be read or is larger than
  /// MAX_FILE_SIZE.
  static std::string ReadAllText(const std::string& name);
  /// Lines split at "\n", "\r\n" or "\r", without a final empty line (as a file reader does);
  /// mr::Error for a file of more than MAX_LINES lines.
  static std::vector<std::string> ReadAllLines(const std::string& name);
};

/// Lines (as ReadAllLines splits them) of a file on disk, the path used as given. mr::Error
/// path + " not found." when there is no such file, path + " cannot be read." otherwise, and
/// the limit's error for a file larger than DataFolder::MAX_FILE_SIZE or longer than
/// DataFolder::MAX_LINES lines.
std::vector<std::string> ReadTextFileLines(const std::string& path);
/// The lines of a data file's text as ReadTextFileLines gives them; mr::Error (naming path) for
/// more than DataFolder::MAX_LINES lines, found before a single line is made.
std::vector<std::string> SplitDataFileLines(const std::string& path, const std::string& text);
/// Splits text at line feeds only: a carriage return stays at the end of its line, and text
/// that ends in a line feed gives a final empty piece.
std::vector<std::string> SplitAtLineFeeds(const std::string& text);
/// Splits at "\n", "\r\n" and "\r"; no final empty line.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace mr
