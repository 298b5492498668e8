// The procedural shapes the game's low-poly art is made of. Each call returns a shared,
// cached instance for its parameters, so that every renderer using the same shape shares one
// mesh and batches with the others. Shapes are unit-sized and centred on the origin (scale
// the object to size them), flat-shaded, white (colour comes from the material) and have uv.
#pragma once

#include "engine/render/mesh.h"

namespace mr {

class MeshPrimitives {
 public:
  /// A 1 x 1 x 1 cube.
  static MeshPtr Box();
  /// A 1 x 1 x 1 cube with its edges cut off; bevel is the cut width (0 to 0.5).
  static MeshPtr BevelledBox(float bevel = 0.1f);
  /// A cylinder of diameter 1 and height 1 about the y axis, with `segments` sides (3 to 64).
  static MeshPtr Cylinder(int segments = 16);
  /// A cylinder whose top is narrowed to topScale of the base (diameter 1 at y = -0.5): 0 gives a
  /// cone, 4 segments a square pyramid or frustum (roofs, tanks, trunks, gems).
  static MeshPtr Frustum(int segments = 16, float topScale = 0.5f);
  /// A flat 1 x 1 square in the x-z plane facing up (+y), split into divisions x divisions cells.
  static MeshPtr Plane(int divisions = 1);
  /// A flat 1 x 1 square in the x-y plane facing the viewer at -z (UI panels, text backs).
  static MeshPtr Quad();
  /// A ramp in the 1 x 1 x 1 box: full height at the back (-z), zero at the front (+z).
  static MeshPtr Wedge();
  /// A flat disc of diameter 1 in the x-y plane facing -z (round buttons, ripples).
  static MeshPtr Disc(int segments = 24);
  /// A low-poly sphere of diameter 1 (lights, knobs).
  static MeshPtr Sphere(int segments = 12);
  /// Drops the cached instances (tests; memory after a scene of many custom shapes).
  static void ClearCache();
};

}  // namespace mr
