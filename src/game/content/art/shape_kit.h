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

  /// Later parts are placed relative to this frame (e.g. one face of a building).
  void SetFrame(const Mat4& value) { frame = value; }
  void ResetFrame() { frame = Mat4::Identity(); }
  const Mat4& Frame() const { return frame; }

  MeshPtr Build(const std::string& name) const { return builder.Build(name); }

  /// The unit box without the faces whose outward normal is one of those given.
  static MeshPtr BoxWithout(const std::vector<Vec3>& hiddenFaces);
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
