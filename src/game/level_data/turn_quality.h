// The rating a player car gives each turn the player asked for. It indexes the per-quality
// turn counts and turn scores of a level.
#pragma once

#include <cstdint>

namespace mr {

enum class TurnQuality : int32_t { Perfect = 0, Normal = 1, TooLate = 2, TooEarly = 3 };

constexpr int TURN_QUALITY_COUNT = 4;

}  // namespace mr
