/*
 * Draws a block template at random, builds it under the given parent, places it and has the block
 * fit itself to the wanted size, raising an error when a step yields nothing usable.
 */
#include "game/map/map_block_holder.h"

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/map/map_block.h"

namespace mr {

MapBlock* MapBlockHolder::InstantiateRandomBlock(Transform* parent, const Vec3& localPosition, Vec2i size) {
  // Must come before the draw, which needs at least one template to index.
  if (blockTemplates.empty()) throw Error("block holder '" + Name() + "' has no block templates.");
  const Prefab& prefab = blockTemplates[static_cast<size_t>(Random::Range(0, static_cast<int>(blockTemplates.size())))];
  GameObject* object = Instantiate(prefab, parent);
  if (!object) throw Error("block template '" + prefab.Name() + "' built nothing.");
  object->transform.SetLocalPosition(localPosition);
  MapBlock* block = object->GetComponent<MapBlock>();
  if (!block) throw Error("block template '" + prefab.Name() + "' has no MapBlock.");
  block->AdjustSize(size);
  return block;
}

}  // namespace mr
