/*
 * Maps the text of --difficulty to the enum by exact comparison; a missing flag reads as "easy",
 * which matches no test and so reaches the final Easy.
 */
#include "game/content/scenes/difficulty_option.h"

#include <string>

#include "engine/platform/launch_options.h"

namespace mr {

GameDifficulty DifficultyOption() {
  std::string name = LaunchOptions::Get("difficulty", "easy");
  if (name == "normal") return GameDifficulty::Normal;
  if (name == "hard") return GameDifficulty::Hard;
  if (name == "extreme") return GameDifficulty::Extreme;
  return GameDifficulty::Easy;
}

bool IsHardHandling(GameDifficulty difficulty) {
  return difficulty == GameDifficulty::Hard || difficulty == GameDifficulty::Extreme;
}

}  // namespace mr
