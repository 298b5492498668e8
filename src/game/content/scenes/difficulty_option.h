// The difficulty a developer scene plays, from --difficulty (easy, normal, hard or extreme; the
// command line has checked the name). Easy when the flag is not given.
#pragma once

#include "game/level_data/game_difficulty.h"

namespace mr {

GameDifficulty DifficultyOption();
/// Hard and Extreme drive the hard-handling car.
bool IsHardHandling(GameDifficulty difficulty);

}  // namespace mr
