/*
 * Finds the folder of the game's data files and reads text out of it. Locate or SetRoot chooses
 * the root, which the later calls share through RootPath(). Names given to Exists and the ReadAll
 * functions pass through PathOf, which keeps them inside the root and throws otherwise. Line reads
 * then check size and line count before splitting, so an oversized file fails before its lines are
 * built.
 */
#include "engine/platform/data_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/error.h"

#ifndef MIRAGE_SOURCE_DATA_DIR
#define MIRAGE_SOURCE_DATA_DIR "data"
#endif

namespace mr {
namespace fs = std::filesystem;
namespace {

std::string& RootPath() {
  static std::string root = MIRAGE_SOURCE_DATA_DIR;
  return root;
}

// The whole file as text, refusing one too large to be a data file of the game.
std::string ReadWholeFile(const std::string& path) {
  std::error_code ec;
  uintmax_t size = fs::file_size(path, ec);
  // A file of exactly the limit passes. When the size can't be determined, the open below reports
  // the failure instead.
  if (!ec && size > DataFolder::MAX_FILE_SIZE) {
    throw Error(path + " is " + std::to_string(size) + " bytes, over the limit of " +
                std::to_string(DataFolder::MAX_FILE_SIZE) + " bytes for a data file.");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(path + " cannot be read.");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw Error(path + " cannot be read.");
  return text.str();
}

}  // namespace

void DataFolder::SetRoot(const std::string& root) { RootPath() = root; }

void DataFolder::Locate(const std::string& executablePath) {
  // A non-empty variable wins without a check that the folder exists.
  if (const char* env = std::getenv("MIRAGE_RUN_DATA"); env && *env) {
    RootPath() = env;
    return;
  }
  std::error_code ec;
  fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
  if (!ec) {
    // For /opt/bin/game this tries /opt/bin/data, then /opt/share/mirage-run/data; the first
    // existing directory is taken.
    for (fs::path candidate : {exe.parent_path() / "data", exe.parent_path().parent_path() / "share/mirage-run/data"}) {
      if (fs::is_directory(candidate, ec)) {
        RootPath() = candidate.string();
        return;
      }
    }
  }
  RootPath() = MIRAGE_SOURCE_DATA_DIR;
}

std::string DataFolder::Root() { return RootPath(); }

std::string DataFolder::PathOf(const std::string& name) {
  fs::path rel(name);
  bool escapes = name.empty() || rel.is_absolute() || rel.has_root_name();
  for (const auto& part : rel) {
    // Any ".." part is refused, even in "a/../b", which would stay inside.
    if (part == "..") escapes = true;
  }
  if (escapes) throw Error("data file name leaves the data folder: " + name);
  fs::path root = fs::path(RootPath());
  fs::path full = root / rel;
  // A symbolic link inside the folder must not lead out of it either.
  std::error_code ec;
  fs::path realRoot = fs::weakly_canonical(root, ec);
  fs::path realFull = fs::weakly_canonical(full, ec);
  if (!ec) {
    auto r = realRoot.begin();
    auto f = realFull.begin();
    // Comparing whole path components keeps /g/data2/x from passing as inside /g/data, as a plain
    // string prefix test would allow.
    for (; r != realRoot.end(); ++r, ++f) {
      if (f == realFull.end() || *r != *f) throw Error("data file name leaves the data folder: " + name);
    }
  }
  return full.string();
}

// Throws, rather than returning false, for a name PathOf refuses.
bool DataFolder::Exists(const std::string& name) {
  std::error_code ec;
  return fs::is_regular_file(PathOf(name), ec);
}

std::vector<std::string> DataFolder::ListFiles(const std::string& extension) {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that can't be opened yields an empty list, not an error.
  for (fs::directory_iterator it(RootPath(), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // The strict comparison leaves out a file named just ".txt" when that is the extension.
    bool matches = name.size() > extension.size() &&
                   name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
    if (matches && it->is_regular_file(ec)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string DataFolder::ReadAllText(const std::string& name) { return ReadWholeFile(PathOf(name)); }

std::vector<std::string> DataFolder::ReadAllLines(const std::string& name) {
  std::string path = PathOf(name);
  return SplitDataFileLines(path, ReadWholeFile(path));
}

// Takes the path as given, without PathOf, so it isn't tied to the data folder.
std::vector<std::string> ReadTextFileLines(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) throw Error(path + " not found.");
  return SplitDataFileLines(path, ReadWholeFile(path));
}

std::vector<std::string> SplitDataFileLines(const std::string& path, const std::string& text) {
  size_t breaks = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Counts "\r\n" once, at its line feed. "a\r\nb\rc" has two breaks plus an unfinished line,
    // matching the three lines SplitLines returns.
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++breaks;
  }
  bool unfinished = !text.empty() && text.back() != '\n' && text.back() != '\r';
  if (breaks + (unfinished ? 1 : 0) > DataFolder::MAX_LINES) {
    throw Error(path + " has more than " + std::to_string(DataFolder::MAX_LINES) +
                " lines, over the limit for a data file.");
  }
  return SplitLines(text);
}

// Keeps carriage returns and the piece after the last line feed: "a\n" gives "a" and "", where
// SplitLines gives only "a".
std::vector<std::string> SplitAtLineFeeds(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t lf = text.find('\n', start);
    if (lf == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      out.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

}  // namespace mr
