// Level-design tables from fuzzed bytes: the loader, then every level's configuration as the
// game builds it, its police speeds and a level's worth of scoring at the highest bonus rate.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "fuzz_support.h"
#include "game/level_data/bonus_rate_reader.h"
#include "game/level_data/level_config.h"
#include "game/level_data/level_design_loader.h"
#include "game/level_data/level_design_manager.h"
#include "game/level_data/level_difficulty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mr;
  fuzz::QuietLog();
  // Static, so one engine serves every input of the process instead of being rebuilt for each.
  static Engine engine;  // the clock of play time
  std::vector<std::string> lines;
  if (!fuzz::DataFileLines(fuzz::Text(data, size), lines)) return 0;
  std::vector<LevelDesign> designs;
  try {
    designs = LevelDesignLoader::ParseLevelDesigns("fuzz.csv", lines);
  } catch (const Error&) {
    return 0;
  }
  if (designs.empty()) fuzz::Finding("a table loaded without a level");
  LevelDesignManager table(GameDifficulty::Easy, designs);
  // Shared by all the configurations of this input, across levels and both difficulties.
  auto total = std::make_shared<LevelPerformance>();
  // Runs one past the table, because a level beyond the last row must still get a design: a table
  // of three is asked for levels 1 to 4.
  for (int levelNo = 1; levelNo <= table.Count() + 1; ++levelNo) {
    for (GameDifficulty difficulty : {GameDifficulty::Easy, GameDifficulty::Extreme}) {
      const LevelDifficulty& preset = LevelDifficulty::GetLevelDifficulty(difficulty);
      LevelConfig config(preset, table.GetLevelDesign(levelNo), levelNo, total, 0,
                         ScoreDesign::NewInstance(BonusRateReader::MAX_RATE), false);
      if (config.policeCars() < 1 || config.policeCars() > LevelDesign::MAX_POLICE_CARS) {
        fuzz::Finding("a level with " + std::to_string(config.policeCars()) + " police cars");
      }
      for (int car = 0; car < config.policeCars(); ++car) {
        float speed = config.GetPoliceCarSpeed(car);
        // The finite check is needed beside the comparison: NaN <= 0 is false, so NaN would
        // otherwise pass.
        if (!std::isfinite(speed) || speed <= 0) fuzz::Finding("a police car speed of " + std::to_string(speed));
      }
      if (!std::isfinite(config.minPoliceCarSpeed())) fuzz::Finding("a start speed that is not finite");
      // Collects everything the layout holds before completing the level; a negative count simply
      // runs the loop zero times.
      for (int i = 0; i < config.layoutCoins(); ++i)
        config.ObtainCoin();
      for (int i = 0; i < config.layoutGolds(); ++i)
        config.ObtainGold();
      config.Turned(TurnQuality::Perfect);
      config.LevelCompleted();
      // A negative score counts as a finding only when neither layout count is negative, since the
      // rate used here is positive.
      if (config.score() < 0 && config.layoutCoins() >= 0 && config.layoutGolds() >= 0) {
        fuzz::Finding("a level that pays a negative score at a positive rate");
      }
    }
  }
  return 0;
}
