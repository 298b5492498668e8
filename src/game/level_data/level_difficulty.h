// The fixed preset of each difficulty: the player car's speed (the base of every police car's
// speed) and the turn values handed to the player car and the police cars when a level is set
// up. The four presets are built once, on first use, and never change.
#pragma once

#include "game/level_data/game_difficulty.h"

namespace mr {

struct LevelDifficulty {
  GameDifficulty difficulty = GameDifficulty::Normal;
  /// World units per second.
  float playerCarSpeed = 0;
  float playerCarTurnDirectionPreset = 0;
  float playerCarTurnDirectionAnimPercent = 1;
  float policeCarTurnDirectionPreset = 0;
  float policeCarTurnDirectionAnimPercent = 1;
  float policeCarTurnThrottle = 0.75f;

  static const LevelDifficulty& Easy();
  static const LevelDifficulty& Normal();
  static const LevelDifficulty& Hard();
  static const LevelDifficulty& Extreme();
  /// The preset of a difficulty; mr::Error "invalid difficulty." for any other value.
  static const LevelDifficulty& GetLevelDifficulty(GameDifficulty difficulty);
};

}  // namespace mr
