// Composes the game's low-poly art: unit primitives placed, sized, turned and painted into one
// mesh (vertex colours, one sub-mesh per material), so that a whole building, road piece or cactus
// is one mesh and every copy of it on the map joins one instanced draw. Finished looks are cached
// by name and shared for the rest of the run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/mesh.h"

namespace mr {

class ShapeKit {
 public:
  /// Places a unit primitive: centred at centre, scaled to size, turned by Euler angles (degrees),
  /// painted with color, into sub-mesh subMesh. Positions are in the current frame.
  ShapeKit& Add(const MeshPtr& primitive, const Vec3& centre, const Vec3& size, const Color& color,
                const Vec3& euler = {}, int subMesh = 0);
  ShapeKit& Box(const Vec3& centre, const Vec3& size, const Color& color, const Vec3& euler = {}, int subMesh = 0);
  /// A box standing on something: no bottom face (ten triangles instead of twelve).
  ShapeKit& Block(const Vec3& centre, const Vec3& size, const Color& color, const Vec3& euler = {}, int subMesh = 0);
  /// A box laid against a wall behind it (-z) and standing on something: windows, doors,
  /// signs; no back and no bottom face (eight triangles).
  ShapeKit& Plate(const Vec3& centre, const Vec3& size, const Color& color, const Vec3& euler = {}, int subMesh = 0);
  /// A box-aligned frustum of four sides (a hipped roof, a gold bar): size is its base and
  /// height, topScale the top's share of the base; yaw turns the whole.
  ShapeKit& RectFrustum(const Vec3& centre, const Vec3& size, float topScale, const Color& color, float yaw = 0,
                        int subMesh = 0);
  /// A flat rectangle facing +z, width x height, centred at centre: paint on a wall (windows,
  /// doors) seen from the front only; two triangles.
  ShapeKit& Decal(const Vec3& centre, float width, float height, const Color& color, int subMesh = 0);
  /// A primitive stretched from one point to another along its y axis (cylinders as limbs,
  /// trunks and rings), thickness across.
  ShapeKit& Segment(const MeshPtr& primitive, const Vec3& from, const Vec3& to, float thickness, const Color& color,
                    int subMesh = 0);
  /// A flat upward-facing rectangle (paint on the ground: markings, patches); two triangles.
  ShapeKit& Flat(const Vec3& centre, float width, float depth, const Color& color, float yaw = 0, int subMesh = 0);

  /// The open top of a tier that others stand on: the convex polygon `top` (points at one
  /// height, in the current frame, facing up) less what `feet` hide from above, where things
  /// stand on it (convex outlines at that height). The parts overlap each other and the top's
  /// rim by a hair, so no crack opens where they meet. `tuck` reaches the top that far in under
  /// the feet's edges, for a lid that lies a little above it: seen at a slant, the view passes
  /// under the lid's edge before it meets the top.
  ShapeKit& Ledge(const std::vector<Vec3>& top, const std::vector<std::vector<Vec3>>& feet, const Color& color,
                  float tuck = 0, int subMesh = 0);
  /// The outline of the rectangle from (x0, z0) to (x1, z1) at height y, for Ledge.
  static std::vector<Vec3> Rectangle(float x0, float z0, float x1, float z1, float y = 0);

  /// Later parts are placed relative to this frame (e.g. one face of a building).
  void SetFrame(const Mat4& value) { frame = value; }
  void ResetFrame() { frame = Mat4::Identity(); }
  const Mat4& Frame() const { return frame; }

  MeshPtr Build(const std::string& name) const { return builder.Build(name); }

  /// The unit box without the faces whose outward normal is one of those given.
  static MeshPtr BoxWithout(const std::vector<Vec3>& hiddenFaces);
  /// The unit frustum's sides only (MeshPrimitives::Frustum without its caps).
  static MeshPtr FrustumSides(int segments, float topScale);
  /// The outline of the unit frustum's cross-section at height y (-0.5 foot, 0.5 top), placed
  /// as Add places the frustum.
  static std::vector<Vec3> FrustumOutline(int segments, float topScale, float y, const Vec3& centre, const Vec3& size,
                                          const Vec3& euler = {});
  /// The upper half of the unit sphere (mounds, domes, cacti sunk into the sand).
  static MeshPtr Dome(int segments);

  /// The look called key, made once by make and shared afterwards.
  static MeshPtr Cached(const std::string& key, const std::function<MeshPtr()>& make);

 private:
  MeshBuilder builder;
  Mat4 frame;
};

/// Deterministic variety for art: the same inputs always give the same value in [0, 1).
float ArtHash(float x, float z, unsigned salt = 0);

}  // namespace mr
