/*
 * Answers for a cell by way of its block or its map, and falls back to Empty, false or an empty
 * list when that reference is gone. The footprint is computed from the block's current position at
 * each call, so it follows a moved block.
 */
#include "game/map/level_map_cell.h"

#include "engine/core/game_object.h"
#include "game/map/level_map.h"
#include "game/map/map_block.h"

namespace mr {

MapBlockType LevelMapCell::BlockType() const {
  const MapBlock* block = mapBlock.Get();
  return block ? block->blockType : MapBlockType::Empty;
}

bool LevelMapCell::GetFootprint(MapFootprint& footprint) const {
  const MapBlock* block = mapBlock.Get();
  if (!block) return false;
  Vec3 centre = block->GetTransform().Position();
  Vec2i size = block->FootprintSize();
  float halfX = static_cast<float>(size.x) * 0.5f;
  float halfZ = static_cast<float>(size.y) * 0.5f;
  // The size's y runs along world z. A 10 by 10 block centred at x = 15, z = -5 covers x 10 to 20
  // and z -10 to 0.
  footprint = {centre.x - halfX, centre.x + halfX, centre.z - halfZ, centre.z + halfZ};
  return true;
}

bool LevelMapCell::IsPositionIncluded(const Vec3& position) const {
  MapFootprint footprint;
  return GetFootprint(footprint) && footprint.Contains(position);
}

std::vector<Vec3> LevelMapCell::GetPossibleMoveDirections() const {
  const LevelMap* map = levelMap.Get();
  return map ? map->GetPossibleMoveDirections(*this) : std::vector<Vec3>{};
}

}  // namespace mr
