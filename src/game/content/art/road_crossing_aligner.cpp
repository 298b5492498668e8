/*
 * Checks the road exits at the piece's position, turns the piece if needed, then disables itself
 * so the check is not repeated.
 */
#include "game/content/art/road_crossing_aligner.h"

#include "engine/core/game_object.h"
#include "game/map/level_map.h"

namespace mr {

void RoadCrossingAligner::Start() {
  const LevelMap* map = FindObjectOfType<LevelMap>();
  Vec2i coords;
  if (!map || !map->TryGetMapCoordinates(GetTransform().Position(), coords)) return;
  bool alongZ = false, alongX = false;
  for (const Vec3& exit : map->GetPossibleMoveDirections(coords)) {
    if (exit == Vec3::Forward() || exit == Vec3::Back()) alongZ = true;
    if (exit == Vec3::Left() || exit == Vec3::Right()) alongX = true;
  }
  // Corners and junctions have exits on both axes, so they keep their rotation.
  if (alongX && !alongZ) {
    // Multiplying on the left turns the piece about its parent's y axis, on top of any rotation it
    // already has.
    GetTransform().SetLocalRotation(Quat::Euler(0, 90, 0) * GetTransform().LocalRotation());
    turned = true;
  }
  SetEnabled(false);
}

}  // namespace mr
