// The balance simulator's command line: which levels of which difficulties, how many runs of
// each, from which seed, on how many workers, and where the table, the CSV and the plot go; or
// the soak, many levels in one process with its memory watched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/level_data/game_difficulty.h"
#include "level_sample.h"

namespace mr::sim {

struct SimOptions {
  std::vector<GameDifficulty> difficulties = {GameDifficulty::Easy};
  std::vector<int> levels = {1};
  int runs = 20;
  uint64_t seed = 1;
  /// Worker processes; 0 until parsed (then the machine's cores).
  int jobs = 0;
  SamplerOptions sampler;
  std::string csvFile;
  std::string runsCsvFile;
  std::string plotFile;
  /// Draws the plot of a table written by --csv before, playing nothing.
  std::string replotFile;
  std::string title;
  std::string dataDir;
  /// The progress bar: on when standard error is a terminal, unless switched off.
  bool progress = true;
  bool table = true;

  /// Soak: this many levels (0: no soak), the memory measured every soakEvery levels, and the
  /// growth of the peak after the first measure that still passes.
  int soakLevels = 0;
  int soakEvery = 1000;
  double soakMaxGrowthMiB = 4;
};

/// The seed of run `run`: the same for every level and difficulty (and every version of a table),
/// so that run r of each starts on the same map from the same start point and the curves compare
/// the designs, not the luck of the maps.
uint64_t RunSeed(uint64_t baseSeed, int run);

/// Every sample of the options, by difficulty, then level, then run.
std::vector<SampleSpec> MakeSpecs(const SimOptions& options);

/// "1-40", "1,5,10-12"; false with the reason in *error for anything else.
bool ParseLevels(const std::string& text, std::vector<int>* levels, std::string* error);
/// "all", "easy", "hard,extreme", ...
bool ParseDifficulties(const std::string& text, std::vector<GameDifficulty>* difficulties, std::string* error);

enum class ParseStatus { Run, Help, Wrong };
/// Reads the command line; Wrong comes with the reason in *error.
ParseStatus ParseSimOptions(int argc, char** argv, SimOptions* options, std::string* error);
const char* SimUsage();

}  // namespace mr::sim
