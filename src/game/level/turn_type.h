// Why and how a car turns. Every turn of the easy-handling car and of the police is TPDistance;
// the hard-handling car chooses among the others by distance and by how it hit a wall.
#pragma once

#include <cstdint>

namespace mr {

// The names are the game's own vocabulary, underscores included.
// NOLINTBEGIN(readability-identifier-naming)
enum class TurnType : int32_t {
  SideCollision = 0,
  TPDistance = 1,
  TooLate = 2,
  TooEarly = 3,
  StuckEscape = 4,
  SideCollisionRecover = 5,
  TA_180 = 6,
  TA_LEFT_0_60 = 7,
  TA_LEFT_60_120 = 8,
  TA_LEFT_120_150 = 9,
  TA_RIGHT_0_60 = 10,
  TA_RIGHT_60_120 = 11,
  TA_RIGHT_120_150 = 12,
  RA_180 = 13,
  RA_LEFT_0_60 = 14,
  RA_LEFT_60_120 = 15,
  RA_LEFT_120_150 = 16,
  RA_RIGHT_0_60 = 17,
  RA_RIGHT_60_120 = 18,
  RA_RIGHT_120_150 = 19,
};
// NOLINTEND(readability-identifier-naming)

/// "SideCollision", "TPDistance", ...; "Unknown" for a value outside the list.
const char* TurnTypeName(TurnType type);

}  // namespace mr
