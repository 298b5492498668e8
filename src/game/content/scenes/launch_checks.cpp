/*
 * Compares the parsed command line with a table of the scenes that read each flag, then compares
 * the --map value with the data folder. The first problem found comes back as a sentence, and an
 * empty string means there was none. One list of maps, made by leaving the table files out of all
 * the ".csv" files, serves both the error messages and the help footer.
 */
#include "game/content/scenes/launch_checks.h"

#include <algorithm>
#include <map>

#include "engine/core/error.h"
#include "engine/platform/data_folder.h"

namespace mr {
namespace {

// The developer flags and the scenes that read them; a flag given to another scene would do
// nothing, which is a mistake worth saying.
const std::map<std::string, std::vector<std::string>>& ScenesReadingFlag() {
  static const std::map<std::string, std::vector<std::string>> scenes = {
      {"map", {"DriveTest", "MapPreview"}},
      {"police", {"DriveTest"}},
      {"autoturn", {"DriveTest", "TurnTest"}},
      {"level", {"Desert"}},
      {"autoplay", {"Startup", "Main", "Tutorial", "Desert"}},
  };
  return scenes;
}

// Any other ".csv" file counts as a map, so a new table that is not added here would be listed
// under --map.
const char* const TABLE_FILES[] = {"BonusRate.csv", "LevelEasy.csv", "LevelNormal.csv", "LevelHard.csv"};

std::string Joined(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& n : names)
    all += (all.empty() ? "" : ", ") + n;
  return all;
}

std::string CheckMap(const std::string& map) {
  std::vector<std::string> maps = MapFilesInDataFolder();
  std::string known =
      maps.empty() ? "the data folder " + DataFolder::Root() + " has no maps" : "the maps are " + Joined(maps);
  // The length is tested first because size() - 4 is unsigned and would wrap for a shorter name.
  // "DesertMap_01" fails the suffix test, and the message suggests "DesertMap_01.csv" if that file
  // is listed.
  if (map.size() < 4 || map.compare(map.size() - 4, 4, ".csv") != 0) {
    std::string guess = map + ".csv";
    bool there = std::find(maps.begin(), maps.end(), guess) != maps.end();
    return "--map takes the map's file name with \".csv\"" + (there ? " (" + guess + "?)" : "") + "; " + known;
  }
  bool exists = false;
  try {
    exists = DataFolder::Exists(map);
  } catch (const Error& e) {
    // An Error from the lookup becomes the returned message instead of escaping to the caller.
    return std::string("--map ") + e.what();
  }
  if (!exists) return "no map " + map + " in the data folder " + DataFolder::Root() + "; " + known;
  return "";
}

}  // namespace

std::vector<std::string> MapFilesInDataFolder() {
  std::vector<std::string> maps = DataFolder::ListFiles(".csv");
  std::erase_if(maps, [](const std::string& name) {
    return std::find(std::begin(TABLE_FILES), std::end(TABLE_FILES), name) != std::end(TABLE_FILES);
  });
  return maps;
}

std::string LaunchHelpFooter() { return "Maps (for --map): " + Joined(MapFilesInDataFolder()); }

std::string CheckLaunchOptions(const RunOptions& options, const std::string& defaultScene) {
  const std::string scene = options.scene.empty() ? defaultScene : options.scene;
  for (const auto& [flag, value] : options.gameFlags) {
    auto readers = ScenesReadingFlag().find(flag);
    // A flag without an entry in the table is not tied to any scene and passes.
    if (readers == ScenesReadingFlag().end()) continue;
    const std::vector<std::string>& scenes = readers->second;
    if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) {
      return "--" + flag + " is not read by the scene " + scene + " (only by " + Joined(scenes) + ")";
    }
  }
  // Comes after the scene test, so --map given to the scene Desert is reported as unread there,
  // whether or not the file exists.
  if (auto map = options.gameFlags.find("map"); map != options.gameFlags.end()) return CheckMap(map->second);
  return "";
}

}  // namespace mr
