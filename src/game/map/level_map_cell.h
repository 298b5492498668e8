// One cell of a level map: its coordinates, the block anchored on it (none for open sand or a
// cell covered by a larger block anchored elsewhere) and its turning point. Created by the map
// generator as a child of the map root.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/map/map_block_type.h"
#include "game/map/map_position_lookup.h"
#include "game/map/turning_point.h"
#include "game/map/vec2i.h"

namespace mr {

class LevelMap;
class MapBlock;

class LevelMapCell : public Behaviour {
 public:
  Ref<LevelMap> levelMap;
  Vec2i mapCoords;
  Ref<MapBlock> mapBlock;
  std::optional<TurningPoint> turningPoint;

  /// The block's type, or Empty when the cell has no block.
  MapBlockType BlockType() const;
  bool HasTurningPoint() const { return turningPoint.has_value(); }
  /// Whether position (height ignored) lies on the block's footprint, edges included; false
  /// without a block.
  bool IsPositionIncluded(const Vec3& position) const;
  /// The block's footprint on the ground plane; false without a block.
  bool GetFootprint(MapFootprint& footprint) const;
  std::vector<Vec3> GetPossibleMoveDirections() const;
};

}  // namespace mr
