/*
 * Converts a difficulty between its number and its name. Parsing compares the text with the names
 * the switch returns, so both directions share one spelling.
 */
#include "game/level_data/game_difficulty.h"

namespace mr {

bool IsValidGameDifficulty(int32_t value) { return value >= 0 && value <= 3; }

const char* GameDifficultyName(GameDifficulty difficulty) {
  switch (difficulty) {
    case GameDifficulty::Easy:
      return "Easy";
    case GameDifficulty::Normal:
      return "Normal";
    case GameDifficulty::Hard:
      return "Hard";
    case GameDifficulty::Extreme:
      return "Extreme";
  }
  return "Unknown";
}

bool TryParseGameDifficulty(const std::string& name, GameDifficulty* difficulty) {
  for (int32_t d = 0; d <= 3; ++d) {
    auto candidate = static_cast<GameDifficulty>(d);
    if (name == GameDifficultyName(candidate)) {
      *difficulty = candidate;
      return true;
    }
  }
  // Nothing was written to *difficulty on this path, so the caller's earlier value stands.
  return false;
}

}  // namespace mr
