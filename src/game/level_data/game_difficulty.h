// The four difficulties a run can be played at, stored in the settings as their number.
// Used by the settings, the level data, the leaderboards and the menus.
#pragma once

#include <cstdint>
#include <string>

namespace mr {

enum class GameDifficulty : int32_t { Easy = 0, Normal = 1, Hard = 2, Extreme = 3 };

/// True for the four named difficulties.
bool IsValidGameDifficulty(int32_t value);
/// "Easy", "Normal", "Hard", "Extreme"; "Unknown" for any other value.
const char* GameDifficultyName(GameDifficulty difficulty);
/// Parses one of the four names, exactly as written; false for anything else.
bool TryParseGameDifficulty(const std::string& name, GameDifficulty* difficulty);

}  // namespace mr
