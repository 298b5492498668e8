// The meshes of the things laid out on the roads: the spinning models of the key, the diamond,
// the gold bars, the coin and the banana, the glints round the precious ones, the end point's
// finish gate and beacon, and every item's mark on the mini map.
#pragma once

#include "engine/render/mesh.h"
#include "game/map/item_type.h"

namespace mr {

class ItemMeshes {
 public:
  /// The model, centred on its spinning object; none for a kind that is never laid out.
  static MeshPtr Model(ItemType type);
  /// Small glints that circle a precious item.
  static MeshPtr Sparkle();
  /// The flat mark seen from above by the mini-map camera.
  static MeshPtr MiniMapMark(ItemType type);
  /// The finish gate over the road (spanning x) with the chequered line painted under it.
  static MeshPtr Gate();
  /// The arrow hanging over the gate, seen from afar.
  static MeshPtr Beacon();
};

}  // namespace mr
