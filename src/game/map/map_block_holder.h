// One kind of block the map generator can place: a block type, the sizes it serves and a set of
// interchangeable templates (looks) to draw from. Holders sit under the generator's object in the
// scene; the generator indexes them by "Type(WxD)".
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "game/map/map_block_type.h"
#include "game/map/vec2i.h"

namespace mr {

class MapBlock;
class Transform;

class MapBlockHolder : public Behaviour {
 public:
  MapBlockType blockType = MapBlockType::Block;
  /// Each builds a block with a MapBlock at its root, its pivot at the footprint's centre.
  std::vector<Prefab> blockTemplates;
  /// Sizes in world units (width along x, depth along z).
  std::vector<Vec2i> blockSizes;

  /// Copies one template drawn at random under parent at localPosition and fits it to size.
  MapBlock* InstantiateRandomBlock(Transform* parent, const Vec3& localPosition, Vec2i size);
};

}  // namespace mr
