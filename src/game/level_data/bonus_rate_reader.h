// Reads the bonus-rate table: a header line, then one level per line with the level number in
// field 0 and the rate in field 3 (fields 1 and 2 are notes for the designer). Levels missing
// below the number of entries are filled from the level before them. Used by the level
// configuration manager at start-up and by the data check tool.
#pragma once

#include <string>
#include <vector>

#include "game/level_data/bonus_rate.h"

namespace mr {

class BonusRateReader {
 public:
  static constexpr const char* FILE_NAME = "BonusRate.csv";
  static constexpr int FIELD_COUNT = 4;
  /// Lines after the header: more is an error naming the file, the line and the limit.
  static constexpr int MAX_ROWS = 1000;
  /// A rate of -1 pays nothing; 10 (eleven times the base score) is 2.5 times the shipped
  /// table's deepest rate and keeps a level's score far inside 32 bits.
  static constexpr float MIN_RATE = -1.0f;
  static constexpr float MAX_RATE = 10.0f;

  /// Reads "BonusRate.csv" from the data folder.
  static BonusRate ReadBonusRate();
  /// Reads a table of that name in the data folder.
  static BonusRate ReadBonusRate(const std::string& fileName);
  /// Reads a table file on disk (the check tool).
  static BonusRate ReadBonusRateFromPath(const std::string& path);
  /// Parses the lines of a table; path names the table in messages.
  static BonusRate ParseBonusRate(const std::string& path, const std::vector<std::string>& lines);

  /// Gives every level from 1 to the number of entries of levels 1 and above that has none the
  /// rate of the level before it, with a log line for each (led by path when given). mr::Error
  /// when a level to copy from is missing.
  static void CheckContinuity(BonusRate& bonusRate, const std::string& path = "");
};

}  // namespace mr
