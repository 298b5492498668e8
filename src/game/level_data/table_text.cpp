/*
 * Reads the lines of a table, first turning a data-folder name into a full path where needed.
 */
#include "game/level_data/table_text.h"

#include "engine/platform/data_folder.h"

namespace mr {
std::vector<std::string> TableText::ReadDataFileLines(const std::string& fileName, std::string* path) {
  std::string full = DataFolder::PathOf(fileName);
  // Set before the read, so the caller has the path even when reading throws.
  if (path) *path = full;
  return ReadFileLines(full);
}

std::vector<std::string> TableText::ReadFileLines(const std::string& path) { return ReadTextFileLines(path); }

}  // namespace mr
