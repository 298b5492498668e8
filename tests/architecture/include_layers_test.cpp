// The folders of src/game and of src/engine are layers: a file may include headers of its own
// folder and of the folders below it, never of one above. The orders here are the ones the
// README's folder section names; a new folder must be given its place in them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_ROOT = fs::path(MIRAGE_DATA_DIR).parent_path() / "src";

// Bottom first. Folders on one line may not include each other.
const std::vector<std::vector<std::string>> GAME_LAYERS = {
    {"level_data", "map"}, {"ui"}, {"services"}, {"core"}, {"level"}, {"cars"}, {"chase"}, {"level_play"}, {"content"},
};
const std::vector<std::vector<std::string>> ENGINE_LAYERS = {
    {"core"}, {"platform"}, {"physics"}, {"render", "audio"}, {"anim", "input"}, {"app"},
};

struct Include {
  std::string file;
  int line;
  std::string text;
};

std::vector<Include> IncludesUnder(const fs::path& folder) {
  std::vector<Include> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
      // #include "x/y.h" or #include <x>, as the files write them (no spaces inside).
      size_t hash = text.find_first_not_of(" \t");
      if (hash == std::string::npos || text.compare(hash, 8, "#include") != 0) continue;
      size_t open = text.find_first_of("<\"", hash + 8);
      size_t close = open == std::string::npos ? open : text.find_first_of(">\"", open + 1);
      if (close == std::string::npos) continue;
      found.push_back({fs::relative(entry.path(), SOURCE_ROOT).string(), n, text.substr(open, close - open + 1)});
    }
  }
  return found;
}

/// Every include of a folder of `root` that names a folder of the same root above it.
std::vector<std::string> UpwardIncludes(const std::string& root, const std::vector<std::vector<std::string>>& layers) {
  std::map<std::string, size_t> rank;
  for (size_t i = 0; i < layers.size(); ++i) {
    for (const std::string& folder : layers[i])
      rank[folder] = i;
  }
  std::vector<std::string> problems;
  for (const fs::directory_entry& entry : fs::directory_iterator(SOURCE_ROOT / root)) {
    if (!entry.is_directory()) continue;
    std::string folder = entry.path().filename().string();
    if (!rank.count(folder)) {
      problems.push_back(root + "/" + folder + " has no place in the layer order");
      continue;
    }
    const std::string prefix = "\"" + root + "/";
    for (const Include& inc : IncludesUnder(entry.path())) {
      if (inc.text.rfind(prefix, 0) != 0) continue;
      size_t slash = inc.text.find('/', prefix.size());
      if (slash == std::string::npos) continue;
      std::string target = inc.text.substr(prefix.size(), slash - prefix.size());
      if (target == folder) continue;
      if (!rank.count(target) || rank[target] >= rank[folder]) {
        problems.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.text);
      }
    }
  }
  return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines)
    all += "  " + l + "\n";
  return all;
}

TEST(IncludeLayers, GameFoldersIncludeOnlyTheFoldersBelowThem) {
  std::vector<std::string> problems = UpwardIncludes("game", GAME_LAYERS);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(IncludeLayers, EngineFoldersIncludeOnlyTheFoldersBelowThem) {
  std::vector<std::string> problems = UpwardIncludes("engine", ENGINE_LAYERS);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(IncludeLayers, TheEngineKnowsNothingOfTheGameAndTheGameNoLibrary) {
  std::vector<std::string> problems;
  for (const Include& inc : IncludesUnder(SOURCE_ROOT / "engine")) {
    if (inc.text.rfind("\"game/", 0) == 0) problems.push_back(inc.file + ":" + std::to_string(inc.line));
  }
  // The standard library's headers have neither a folder nor an extension; a library's have.
  for (const Include& inc : IncludesUnder(SOURCE_ROOT / "game")) {
    if (inc.text[0] == '<' && inc.text.find_first_of("/.") != std::string::npos) {
      problems.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.text);
    }
  }
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

}  // namespace
