// Faces pressed flat against a face turned the other way: the sides of two neighbouring road
// pieces, lot pads or rock blocks that touch. Each is covered by the other's solid, so no view
// can see it, yet a rasteriser would set it up and fill it whenever it turns towards the camera.
// Only upright faces along x or z are matched, and only against rectangles that the other
// side's triangles cover exactly (the two halves of one axis-aligned rectangle, cut along a
// diagonal): a face is reported when the box around it lies inside such rectangles, so a report
// never opens a hole. The meshes are taken to be closed solids standing on the ground. Private
// to the render system.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace mr {

struct PressedFaces {
  struct Triangle {
    Vec3 a, b, c;
  };
  /// For each triangle (world space, any winding that the normal Cross(b - a, c - a) follows),
  /// whether it lies against faces of the others turned the other way that cover it.
  static std::vector<bool> Find(const std::vector<Triangle>& triangles);
};

}  // namespace mr
