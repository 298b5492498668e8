/*
 * Holds one constant preset per difficulty and selects it by enum value. Each is a function-local
 * static, so callers share one object and may keep the reference while the program runs.
 */
#include "game/level_data/level_difficulty.h"

#include "engine/core/error.h"

namespace mr {

const LevelDifficulty& LevelDifficulty::Easy() {
  // The values follow the order of the struct's fields, so a field inserted there shifts them:
  // here speed 3, player turn 0 and 1, police turn 0 and 1, throttle 0.75.
  static const LevelDifficulty preset{GameDifficulty::Easy, 3, 0, 1, 0, 1, 0.75f};
  return preset;
}

const LevelDifficulty& LevelDifficulty::Normal() {
  static const LevelDifficulty preset{GameDifficulty::Normal, 4, 0, 1, 0.1f, 1, 0.75f};
  return preset;
}

const LevelDifficulty& LevelDifficulty::Hard() {
  static const LevelDifficulty preset{GameDifficulty::Hard, 5, 0.3f, 0.7f, 0.15f, 0.9f, 0.8f};
  return preset;
}

const LevelDifficulty& LevelDifficulty::Extreme() {
  // Extreme drives like Hard; what sets it apart is the player's own handling and records.
  static const LevelDifficulty preset{GameDifficulty::Extreme, 5, 0.3f, 0.7f, 0.15f, 0.9f, 0.8f};
  return preset;
}

const LevelDifficulty& LevelDifficulty::GetLevelDifficulty(GameDifficulty difficulty) {
  switch (difficulty) {
    case GameDifficulty::Easy:
      return Easy();
    case GameDifficulty::Normal:
      return Normal();
    case GameDifficulty::Hard:
      return Hard();
    case GameDifficulty::Extreme:
      return Extreme();
  }
  throw Error("invalid difficulty.");
}

}  // namespace mr
