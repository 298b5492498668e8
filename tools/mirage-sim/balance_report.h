// What the balance simulator makes of its samples: one line of figures per level of each
// difficulty (how often the bot completes it and is caught, how long it takes to the key and to
// the end point, the score, the turns by rating, which kind of police car makes the catches),
// printed as a table for the terminal and written as CSV; and the per-run table for drilling
// into single runs (each with the seed that replays it in the game).
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "level_sample.h"

namespace mr::sim {

struct LevelStats {
  GameDifficulty difficulty = GameDifficulty::Easy;
  int level = 1;
  int runs = 0;
  int completed = 0;
  int caught = 0;
  int timedOut = 0;
  int failed = 0;
  /// Medians in play seconds over the runs that got there (below 0: none did).
  float keyMedian = -1;
  float endMedian = -1;
  float caughtMedian = -1;
  /// The score over every run: the median and the middle half (25th to 75th percentile).
  float scoreMedian = 0;
  float scoreP25 = 0;
  float scoreP75 = 0;
  /// Turns per run, and each rating's share of all turns.
  float turnsMean = 0;
  std::array<float, TURN_QUALITY_COUNT> turnShare{};
  /// Catches made by a police car that chases from behind, and by one that forecasts.
  int caughtByBehind = 0;
  int caughtByForecast = 0;
  /// Caught runs that played the continue, and those of them that then completed the level.
  int continued = 0;
  int continueCompleted = 0;

  float CompletedRate() const { return Rate(completed); }
  float CaughtRate() const { return Rate(caught); }
  float TimedOutRate() const { return Rate(timedOut); }
  float Rate(int count) const { return runs > 0 ? static_cast<float>(count) / static_cast<float>(runs) : 0.0f; }
};

/// The fields of a line split at every comma (a trailing comma ends in an empty field).
std::vector<std::string> SplitCommas(const std::string& text);

/// The p-th percentile (0..1) of values, linearly between the nearest two; 0 for none.
float Percentile(std::vector<float> values, float p);

/// One line per difficulty and level, in the order the entries first name them.
std::vector<LevelStats> Summarise(const std::vector<SampleSpec>& entries, const std::vector<SampleResult>& results);

/// The table for a terminal; withContinue adds the share of catches the continue turned into a
/// completed level.
void PrintTable(std::ostream& out, const std::vector<LevelStats>& levels, bool withContinue);
void WriteLevelCsv(std::ostream& out, const std::vector<LevelStats>& levels, bool withContinue);
/// Reads back a table WriteLevelCsv wrote (for drawing it again); mr::Error naming the file and
/// line for anything else.
std::vector<LevelStats> ReadLevelCsv(const std::string& path);
void WriteSampleCsv(std::ostream& out, const std::vector<SampleSpec>& entries, const std::vector<SampleResult>& results);

}  // namespace mr::sim
