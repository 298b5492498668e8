// Meshes of the level screen's instruments: the on-screen steering wheel that turns with the
// car's steering, and the clock face with its seconds hand. Both are flat, facing the UI camera.
#pragma once

#include "engine/render/mesh.h"

namespace mr {

class HudMeshes {
 public:
  /// A wheel of radius 1: rim and spokes on submesh 0, the hub and the mark at the top on 1.
  static MeshPtr SteeringWheel();
  /// A dial of radius 0.5 with twelve ticks (colours in the vertices).
  static MeshPtr ClockFace();
  /// The seconds hand, pointing up from the centre (to 0.38), turning about its base.
  static MeshPtr ClockHand();
};

}  // namespace mr
