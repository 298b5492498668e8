/*
 * Answers questions about a block by asking the map cell it is linked to, and runs the block's own
 * turn zones and force fields. Position, coordinates, turning point and move directions come
 * through levelMapCell; without that link the answers fall back to the block's own position,
 * default coordinates, null or false.
 */
#include "game/map/map_block.h"

#include <cmath>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/turn_zone_controller.h"

namespace mr {

void MapBlock::Start() {
  turnZoneSearched = false;
  GetTurnZoneController();
}

// A failed search is remembered too, so a block with no controller among its children is not
// searched on every call. Start clears that mark, which allows one more search.
TurnZoneController* MapBlock::GetTurnZoneController() {
  if (!turnZoneSearched && !turnZoneController) {
    turnZoneController = GetGameObject()->GetComponentInChildren<TurnZoneController>(true);
    turnZoneSearched = true;
  }
  return turnZoneController.Get();
}

LevelMap* MapBlock::GetLevelMap() const {
  const LevelMapCell* cell = levelMapCell.Get();
  return cell ? cell->levelMap.Get() : nullptr;
}

Vec3 MapBlock::GetPosition() const {
  const LevelMapCell* cell = levelMapCell.Get();
  return cell ? cell->GetTransform().Position() : GetTransform().Position();
}

const TurningPoint* MapBlock::GetTurningPoint() const {
  const LevelMapCell* cell = levelMapCell.Get();
  return cell && cell->turningPoint ? &*cell->turningPoint : nullptr;
}

Vec2i MapBlock::GetMapCoords() const {
  const LevelMapCell* cell = levelMapCell.Get();
  return cell ? cell->mapCoords : Vec2i{};
}

bool MapBlock::HasTurningPoint() const { return GetTurningPoint() != nullptr; }

bool MapBlock::IsPositionIncluded(const Vec3& position) const {
  const LevelMapCell* cell = levelMapCell.Get();
  return cell && cell->IsPositionIncluded(position);
}

bool MapBlock::CanMove(const Vec3& dir) {
  // The first call fixes the list, even an empty one when no cell is linked yet, so later changes
  // to the cell go unseen until possibleMoveDirs is reset.
  if (!possibleMoveDirs) {
    const LevelMapCell* cell = levelMapCell.Get();
    possibleMoveDirs = cell ? cell->GetPossibleMoveDirections() : std::vector<Vec3>{};
  }
  for (const Vec3& d : *possibleMoveDirs) {
    if (d == dir) return true;
  }
  return false;
}

bool MapBlock::CanTurn(const Vec3& dir, const Vec3& turnDir) const {
  const TurningPoint* tp = GetTurningPoint();
  if (!tp) return false;
  float angle;
  if (turnDir == Vec3::Left()) {
    angle = -90.0f;
  } else if (turnDir == Vec3::Right()) {
    angle = 90.0f;
  } else {
    return false;
  }
  return tp->HasDirection(GridDirection::Rotate(dir, angle));
}

bool MapBlock::IsWallBlock(const Vec3& direction) const {
  const LevelMap* map = GetLevelMap();
  if (!map) return false;
  return map->IsWallCell(direction, GetMapCoords());
}

GameObject* MapBlock::SwitchOnTurnZone(const Vec3& dir) {
  TurnZoneController* controller = GetTurnZoneController();
  return controller ? controller->SwitchOnTurnZone(dir) : nullptr;
}

void MapBlock::SwitchOffTurnZone() {
  if (TurnZoneController* controller = GetTurnZoneController()) controller->SwitchOffTurnZone();
}

bool MapBlock::IsCollisionSideMatched(const Vec3& contactNormal) const {
  for (const Vec3& side : wallCollisionSides) {
    if (side == contactNormal) return true;
  }
  return false;
}

void MapBlock::TurnOnForceFields(const Vec3& contactNormal) {
  Vec3 local = GetTransform().InverseTransformDirection(contactNormal);
  // Keeps the larger ground axis so that a slanted hit lights one side; a tie goes to z. On a
  // building, a local normal of (0.8, 0, 0.3) becomes (0.8, 0, 0) and lights field 3.
  if (std::fabs(local.x) > std::fabs(local.z)) {
    local.z = 0;
  } else {
    local.x = 0;
  }
  if (blockType == MapBlockType::Wall && !IsCollisionSideMatched(local)) return;
  auto blink = [&](int index) {
    if (forceFields[static_cast<size_t>(index)]) StartRoutine(BlinkForceField(forceFields[static_cast<size_t>(index)]));
  };
  if (local.z > 0) blink(0);
  if (local.z < 0) blink(1);
  if (local.x > 0) blink(3);
  if (local.x < 0) blink(2);
}

// Holds its own Ref because the routine outlives the call that started it, and reads it again
// after each wait in case the object has gone. Eight steps of 0.1 last about 0.8 game seconds.
Routine MapBlock::BlinkForceField(Ref<GameObject> field) {
  static constexpr bool STATES[8] = {true, false, true, false, true, false, false, true};
  for (bool on : STATES) {
    if (GameObject* f = field.Get()) f->SetActive(on);
    co_await WaitSeconds{FORCE_FIELD_BLINK_STEP};
  }
  if (GameObject* f = field.Get()) f->SetActive(false);
}

void MapBlock::AdjustSize(Vec2i size) {
  if (blockType == MapBlockType::Road || blockType == MapBlockType::Wall) return;
  float angle;
  if (blockSize == size) {
    if (size.x == size.y) {
      angle = 90.0f * static_cast<float>(Random::Range(0, 4));
    } else {
      // Quarter turns would swap the sides of a footprint that is not square, so the choice is 0
      // or 180.
      angle = Random::Range(0, 2) == 0 ? 0.0f : 180.0f;
    }
  } else if (blockSize.x == size.y && blockSize.y == size.x) {
    // A 4x2 template asked for 2x4 fits after a turn of 90 or 270.
    angle = Random::Range(0, 2) == 0 ? 90.0f : 270.0f;
  } else {
    throw Error("invalid requested block size :" + size.ToString() + ":" + MapBlockTypeName(blockType) + ":" +
                blockName);
  }
  fittedSize = size;
  if (angle != 0) GetTransform().Rotate(Vec3(0, angle, 0), Space::Self);
}

}  // namespace mr
