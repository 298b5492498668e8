// How a police car hunts the player: turning towards the player's cell at every crossing
// (behind chasing) or following a path planned to the crossing ahead of the player (forecast).
// The level tables choose one per car; the chase code acts on it.
#pragma once

#include <cstdint>

namespace mr {

enum class ChasingType : int32_t { BehindChasing = 0, ForecastChasing = 1, Ambush = 2, Patrol = 3 };

/// The kind's name as the code spells it ("BehindChasing", ...); "?" for a value outside the four.
constexpr const char* ChasingTypeName(ChasingType type) {
  switch (type) {
    case ChasingType::BehindChasing:
      return "BehindChasing";
    case ChasingType::ForecastChasing:
      return "ForecastChasing";
    case ChasingType::Ambush:
      return "Ambush";
    case ChasingType::Patrol:
      return "Patrol";
  }
  return "?";
}

}  // namespace mr
