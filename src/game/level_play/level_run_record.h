// What a run of level after level adds up to, for its summary line: levels completed, catches,
// continues taken and the player's turns by rating. It lives on an object of its own that
// survives the reloads of the level scene (one per run of the program), so the counts go on
// from level to level.
#pragma once

#include "engine/core/behaviour.h"
#include "game/level_play/turn_quality_tally.h"

namespace mr {

class LevelRunRecord : public Behaviour {
 public:
  int levelsCompleted = 0;
  int caught = 0;
  int continues = 0;
  TurnQualityTally turns;
  /// Whether a start level asked for on the command line has been applied (only the first
  /// level scene of the run does).
  bool startLevelApplied = false;

  /// The run's record, made (and kept across scene loads) the first time it is asked for.
  static LevelRunRecord& Get();
};

}  // namespace mr
