// The meshes of the town's blocks: every building style (adobe houses, cottages, water towers,
// shops with awnings, gas stations, motels, rows of adobe houses, warehouses, a general store, a
// mission, a saloon, a depot, a pueblo hotel, rock mesas), the canyon wall at the map's border
// and the force-field panel that flashes on a side that was hit. Each look is one
// vertex-coloured mesh built once.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "game/map/vec2i.h"

namespace mr {

class BuildingMeshes {
 public:
  /// A building's mesh and the scale its look object takes: styles drawn for one footprint have
  /// scale 1; a stretchable style (warehouse, mesa) shares one mesh over every footprint.
  struct Look {
    MeshPtr mesh;
    Vec3 scale{1, 1, 1};
    /// The pad that paves the lot under the look, in the mesh's own units, centred (0 where the
    /// look has none: a mesa stands on the sand).
    float padWidth = 0, padDepth = 0;
  };

  /// The look of style over a footprint of size (world units, width along x) and height.
  static Look Get(const std::string& style, Vec2i size, float height);
  /// The styles this file can draw.
  static bool HasStyle(const std::string& style);
  /// One cell of the low canyon wall round the map.
  static MeshPtr Wall();
  /// The wall's square on the mini map.
  static MeshPtr WallMiniMapTile();
  /// A force-field panel one unit long (scale x to the side's length) and `height` high, centred
  /// on its object; sub-mesh 0 is the translucent sheet, 1 its glowing rails.
  static MeshPtr ForceField(float height);
};

}  // namespace mr
