// The player's persisted settings: difficulty, best record per difficulty, music and sound
// switches, coin purse and tutorial completion. Loaded and saved through GameUtility; the game
// manager holds the live copy and every scene changes it through the manager.
#pragma once

#include "game/level_data/game_difficulty.h"

namespace mr {

struct GameSettings {
  GameDifficulty difficulty = GameDifficulty::Normal;
  int bestRecord_easy = 0;
  int bestRecord_normal = 0;
  int bestRecord_hard = 0;
  int bestRecord_extreme = 0;
  bool musicOn = true;
  bool soundEffectOn = true;
  int coins = 0;
  int diamonds = 0;
  int banans = 0;
  bool completeTutorial = false;

  /// The best record of `difficulty`; mr::Error "invalid difficulty..." for any other value.
  int GetBestRecord() const;
  /// The best-record field of a difficulty, or nullptr for a value outside the four.
  int* BestRecordOf(GameDifficulty of);
  const int* BestRecordOf(GameDifficulty of) const;
};

}  // namespace mr
