// The description of a car's turn: where it turns, from which heading, in which sense and onto
// which heading and cell. Turn animations fill one in; the police chase reads the player's (and
// its own) to plan ahead, the hard-handling car reads it to recover after a wall hit.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "game/level/turn_type.h"
#include "game/map/vec2i.h"

namespace mr {

class TurnAnimInfo {
 public:
  TurnType turnType = TurnType::TPDistance;
  /// Map coordinates where the turn is made.
  Vec2i turnCoords;
  /// Heading before the turn.
  Vec3 orgDirection = Vec3::Forward();
  /// The turn sense ("Left" or "Right"); orgDirection itself when not turning.
  Vec3 turnDirection = Vec3::Forward();
  /// Degrees, as passed in by the starter of the turn; 0 when not turning.
  float turnAngle = 0;
  /// Heading after the turn.
  Vec3 destDirection = Vec3::Forward();
  /// turnCoords stepped one cell along destDirection.
  Vec2i destCoords;
  bool isTurning = false;

  /// A car driving on from coords along orgDir, not turning.
  TurnAnimInfo(TurnType turnType, Vec2i coords, const Vec3& orgDir);
  /// A turn at coords from orgDir in the sense turnDir by turnAngle degrees onto destDir.
  TurnAnimInfo(TurnType turnType, Vec2i coords, const Vec3& orgDir, const Vec3& turnDir, float turnAngle,
               const Vec3& destDir);

  /// destCoords = one step from turnCoords along destDirection; "invalid direction : " and the
  /// vector (five decimals) for a heading that is none of the four.
  void SetDestCoords();
  /// "TPDistance (4, 7)>(4, 6):ORG:(0.0, 0.0, 1.0)TURN:...FINAL:...", for logs.
  std::string ToString() const;
};

}  // namespace mr
