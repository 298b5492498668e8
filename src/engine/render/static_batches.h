// Static mesh renderers (MeshRenderer::SetStatic) merged into a few big meshes, one per layer
// and opaque material, their triangles moved into world space and grouped in cells of the
// ground plane. Each merged mesh holds its cells in four orders (near to far for a camera that
// looks along +z, -z, +x or -x), so that the cells a camera sees are drawn front to back as a
// few ranges of indices: a handful of draw calls whatever the size of the map, and hidden
// surfaces mostly rejected before they are shaded. Renderers that cannot be merged (transparent
// materials) are handed back to be drawn one by one. Everything is rebuilt when a static
// renderer comes, goes, moves or changes its mesh or materials. Private to the render system.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace mr {

class MeshRenderer;
struct Frustum;

class StaticBatches {
 public:
  /// Cell size on the ground plane, in world units.
  static constexpr float CELL = 8;
  static constexpr int ORDERS = 4;
  /// Ranges a merged mesh is drawn in at most, for one camera.
  static constexpr int MAX_RANGES = 6;
  /// Hidden cells between two seen ones are drawn too when they hold fewer triangles than this.
  static constexpr uint32_t GAP_TRIANGLES = 150;

  /// Part of a merged mesh to draw: sub-mesh (the order) and its index range.
  struct Range {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    int layer = 0;
    uint32_t subMesh = 0, firstIndex = 0, indexCount = 0;
    /// Along the camera's view, to the nearest and the farthest point of the range's cells.
    float depth = 0, farDepth = 0;
    /// The longest side of a triangle's box in the range (world units).
    float largestTriangle = 0;
  };

  StaticBatches();
  ~StaticBatches();
  StaticBatches(const StaticBatches&) = delete;
  StaticBatches& operator=(const StaticBatches&) = delete;

  /// Rebuilds the merged meshes when anything static changed since the last call.
  void Update();
  /// Appends the ranges a camera sees (culling mask, view volume, position and view direction).
  void Gather(const Frustum& frustum, uint32_t cullingMask, const Vec3& position, const Vec3& forward,
              std::vector<Range>& out) const;
  /// The static renderers that are not merged, to be drawn one by one.
  const std::vector<MeshRenderer*>& Loose() const { return loose; }
  /// The merged meshes (one per layer and material).
  size_t MeshCount() const { return groups.size(); }
  /// How often everything was merged again.
  long Rebuilds() const { return rebuilds; }

 private:
  struct Cell {
    Bounds bounds;
    uint32_t first[ORDERS] = {}, count[ORDERS] = {};
    float largestTriangle = 0;
  };
  struct Group {
    int layer = 0;
    MaterialPtr material;
    MeshPtr mesh;
    Bounds bounds;
    std::vector<Cell> cells;
    /// Cell indices near to far, per order.
    std::vector<uint32_t> order[ORDERS];
  };
  bool Stale();
  void Rebuild();

  std::vector<Group> groups;
  std::vector<MeshRenderer*> loose;
  /// The meshes merged and their versions, so that a changed mesh is merged again.
  std::vector<std::pair<const Mesh*, uint64_t>> sources;
  uint64_t builtVersion = 0;
  long rebuilds = 0;
  TransformWatcher moves;
  /// The transforms of the merged renderers (a move of another one is only unwatched).
  std::unordered_set<const Transform*> members;
};

}  // namespace mr
