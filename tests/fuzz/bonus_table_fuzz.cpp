// Bonus-rate tables from fuzzed bytes: the loader, then the rate every level plays with up to
// past the table's end, and the scores of a level at that rate.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "fuzz_support.h"
#include "game/level_data/bonus_rate_reader.h"
#include "game/level_data/level_design_loader.h"
#include "game/level_data/score_design.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mr;
  fuzz::QuietLog();
  std::vector<std::string> lines;
  if (!fuzz::DataFileLines(fuzz::Text(data, size), lines)) return 0;
  BonusRate rates;
  try {
    rates = BonusRateReader::ParseBonusRate("fuzz.csv", lines);
  } catch (const Error&) {
    return 0;
  }
  // Every level the game can reach has a rate once the table has loaded.
  const int deepest = std::min(rates.LastLevel(), 2000) + 2;
  for (int levelNo = 1; levelNo <= deepest; ++levelNo) {
    float rate = 0;
    try {
      rate = rates.GetPlayedBonusRate(levelNo);
    } catch (const Error& e) {
      fuzz::Finding("level " + std::to_string(levelNo) + " of a loaded table has no rate: " + e.what());
    }
    if (!(rate >= BonusRateReader::MIN_RATE && rate <= BonusRateReader::MAX_RATE)) {
      fuzz::Finding("a rate of " + std::to_string(rate) + " passed the limits");
    }
    ScoreDesign score = ScoreDesign::NewInstance(rate);
    int64_t level = static_cast<int64_t>(score.GetCoinScore()) * LevelDesignLoader::MAX_COINS +
                    score.GetGoldScore(LevelDesignLoader::MAX_GOLDS) +
                    score.GetGoldClearScore(LevelDesignLoader::MAX_GOLDS) + score.GetStageClearScore() +
                    score.GetTimeScore(0) + score.GetTurnScore(TurnQuality::Perfect);
    if (level > 100000000 || level < -100000000) fuzz::Finding("a level pays " + std::to_string(level));
  }
  return 0;
}
