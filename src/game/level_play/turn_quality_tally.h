// The player's requested turns counted by their rating, for the summary line of a run: a scene
// adds each turn its player car reports (both handlings) and writes the counts as
// turns_perfect=N turns_normal=N turns_late=N turns_early=N.
#pragma once

#include <array>

#include "game/level_data/level_performance.h"
#include "game/level_data/turn_quality.h"

namespace mr {

class Engine;

class TurnQualityTally {
 public:
  void Add(TurnQuality quality);
  /// Adds the per-quality turn counts of a performance (a finished level's, or a run's totals).
  void Add(const LevelPerformance& performance);
  int Count(TurnQuality quality) const;
  int Total() const;
  /// "turns_perfect", "turns_normal", "turns_late", "turns_early".
  static const char* SummaryKey(TurnQuality quality);
  /// Sets the four keys of the run's summary line (in the order above).
  void WriteSummary(Engine& engine) const;

 private:
  std::array<int, TURN_QUALITY_COUNT> counts{};
};

}  // namespace mr
