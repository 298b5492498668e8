// Reads a level-design table ("LevelEasy.csv", ...): two header lines, then one level per row
// of at least twelve comma-separated fields (label, coins, gold bars, safes, then four pairs of
// police-car speed offset and chase letter "B" or "F"). Used by the level configuration manager
// at start-up and by the data check tool. Errors are mr::Error with the message the game shows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/level_data/level_design.h"

namespace mr {

class LevelDesignLoader {
 public:
  static constexpr int HEADER_LINES = 2;
  static constexpr int FIELD_COUNT = 12;

  /// Reads the table of that name in the data folder.
  static std::vector<LevelDesign> LoadLevelDesigns(const std::string& fileName);
  /// Reads a table file on disk (the check tool, a designer's work in progress).
  static std::vector<LevelDesign> LoadLevelDesignsFromPath(const std::string& path);
  /// Parses the lines of a table; path names the table in messages.
  static std::vector<LevelDesign> ParseLevelDesigns(const std::string& path, const std::vector<std::string>& lines);

  /// One police-car column pair: a car when token1 is a decimal number and token2, trimmed, is
  /// "B" or "F"; nothing (silently) when token1 is blank; otherwise nothing and a warning line.
  static std::optional<PoliceCarConfig> GetPoliceCarConfig(const std::string& token1, const std::string& token2);
};

}  // namespace mr
