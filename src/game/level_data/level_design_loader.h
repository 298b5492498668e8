// Reads a level-design table ("LevelEasy.csv", ...): two header lines, then one level per row
// of at least twelve comma-separated fields (label, coins, gold bars, safes, then four pairs of
// police-car speed offset and chase letter "B" or "F"). Used by the level configuration manager
// at start-up and by the data check tool. Errors are mr::Error with the message the game shows,
// led by the file and line ("LevelEasy.csv:7: ..."); doubtful values are logged as warnings.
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

  // What a table may ask for; more is an error naming the file, the line and the limit.
  /// Rows after the headers: 25 times the shipped tables' 40 levels.
  static constexpr int MAX_ROWS = 1000;
  /// A police car's speed offset, in world units per second. The lowest keeps every car at
  /// least 0.5 units/s on Easy (player speed 3); the highest keeps a car's step per physics tick
  /// (0.02 s) at 0.3 units, well under a car's length and a road cell, so that no contact is
  /// stepped over.
  static constexpr float MIN_SPEED_OFFSET = -2.5f;
  static constexpr float MAX_SPEED_OFFSET = 10.0f;
  /// Item counts of a level: more than ten times the shipped tables' largest (30 coins, 5 gold
  /// bars), and small enough that a level's score stays far inside 32 bits.
  static constexpr int MAX_COINS = 500;
  static constexpr int MAX_GOLDS = 50;
  static constexpr int MAX_SAFES = 50;

  /// Reads the table of that name in the data folder.
  static std::vector<LevelDesign> LoadLevelDesigns(const std::string& fileName);
  /// Reads a table file on disk (the check tool, a designer's work in progress).
  static std::vector<LevelDesign> LoadLevelDesignsFromPath(const std::string& path);
  /// Parses the lines of a table; path names the table in messages.
  static std::vector<LevelDesign> ParseLevelDesigns(const std::string& path, const std::vector<std::string>& lines);

  /// One police-car column pair: a car when token1 is a decimal number and token2, trimmed, is
  /// "B" or "F"; nothing (silently) when token1 is blank; otherwise nothing and a warning line,
  /// which starts with `where` (the file, line and car).
  static std::optional<PoliceCarConfig> GetPoliceCarConfig(const std::string& token1, const std::string& token2,
                                                           const std::string& where = "");
};

}  // namespace mr
