// What a car animation drives: a whole heading turn, one component of it, or a lane recovery.
// The player's car reacts to the end of a DriftTurn (every heading turn reports that type).
#pragma once

#include <cstdint>

namespace mr {

enum class CarAnimationType : int32_t {
  DriftTurn = 0,
  DriftTurn2 = 1,
  UTurn = 2,
  FollowPath = 3,
  FishTail = 4,
  Steer = 5,
  BodyRoll = 6,
  Throttle = 7,
  Direction = 8,
  PathRecover = 9,
};

/// "DriftTurn", "Steer", ...; "Unknown" for a value outside the list.
const char* CarAnimationTypeName(CarAnimationType type);

}  // namespace mr
