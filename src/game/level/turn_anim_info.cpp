/*
 * Builds turn descriptions and derives the destination cell from the final heading. Both
 * constructors end in SetDestCoords, so construction throws unless that heading is a grid
 * direction.
 */
#include "game/level/turn_anim_info.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "game/map/grid_direction.h"

namespace mr {

// Driving straight is stored with all three directions equal to the current heading, while
// turnAngle and isTurning keep their defaults.
TurnAnimInfo::TurnAnimInfo(TurnType turnType, Vec2i coords, const Vec3& orgDir)
    : turnType(turnType), turnCoords(coords), orgDirection(orgDir), turnDirection(orgDir), destDirection(orgDir) {
  SetDestCoords();
}

TurnAnimInfo::TurnAnimInfo(TurnType turnType, Vec2i coords, const Vec3& orgDir, const Vec3& turnDir, float turnAngle,
                           const Vec3& destDir)
    : turnType(turnType),
      turnCoords(coords),
      orgDirection(orgDir),
      turnDirection(turnDir),
      turnAngle(turnAngle),
      destDirection(destDir),
      isTurning(true) {
  SetDestCoords();
}

// Call this again after changing turnCoords or destDirection, since destCoords does not follow
// them by itself.
void TurnAnimInfo::SetDestCoords() {
  if (!GridDirection::Step(destDirection, turnCoords, destCoords)) {
    throw Error("invalid direction : " + Format::Vector(destDirection, 5));
  }
}

std::string TurnAnimInfo::ToString() const {
  return std::string(TurnTypeName(turnType)) + " " + turnCoords.ToString() + ">" + destCoords.ToString() +
         ":ORG:" + Format::Vector(orgDirection) + "TURN:" + Format::Vector(turnDirection) +
         "FINAL:" + Format::Vector(destDirection);
}

}  // namespace mr
