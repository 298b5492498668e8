// Static mesh renderers (MeshRenderer::SetStatic) merged into a few big meshes, one per layer
// and opaque material, their vertices moved into world space once and their triangles grouped
// in cells of the ground plane. Each frame a camera draws one merged mesh in one call: the
// triangles of the cells it sees, nearest cell first, so that hidden surfaces are mostly
// rejected before they are shaded. A far cell leaves out the triangles too small to be seen, and
// a cell leaves out its faces along an axis that all turn away from the camera (the walls' far
// sides, which the GPU would only cull after shading their corners). Within a cell the small
// triangles come first: an object's details stand in front of its big faces. Faces pressed
// against a neighbour's (the touching sides of road pieces or rock blocks) are not merged at
// all: no view can see them (see PressedFaces). Renderers that
// cannot be merged (transparent materials) are handed back to be drawn one by one.
// Everything is merged again when a static renderer comes, goes, moves or changes its mesh or
// materials. A scene loaded in the background can be merged ahead, before its renderers are
// enabled, and the result taken over when they are (the scene's first frame then merges
// nothing). Private to the render system.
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
class RenderBackend;
struct Frustum;

class StaticBatches {
 public:
  /// Cell size on the ground plane, in world units.
  static constexpr float CELL = 4;
  /// A cell leaves out the triangles that would cover less than this many square pixels at
  /// its nearest point, seen face on: too small to be seen, yet each costs the rasteriser its
  /// setup. Far from the camera that takes whole details away (a level of detail by size).
  static constexpr float DETAIL_PIXELS = 0.5f;
  /// Which way a triangle faces: along one of the axes (+x, -x, +y, -y, +z, -z), or otherwise.
  static constexpr int FACINGS = 7;

  /// One merged mesh to draw for a camera: its indices are [firstIndex, firstIndex +
  /// indexCount) of the list Gather fills.
  struct Draw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    int layer = 0;
    uint32_t firstIndex = 0, indexCount = 0;
    /// Along the camera's view, to the nearest and the farthest point of the cells drawn.
    float depth = 0, farDepth = 0;
    /// The longest side of a triangle's box among the cells drawn (world units).
    float largestTriangle = 0;
  };

  /// What a camera sees, for picking the triangles to draw.
  struct View {
    Vec3 position, forward;
    uint32_t cullingMask = 0;
    /// Pixels a world unit covers at a distance of one unit (0: an orthographic camera, which
    /// leaves nothing out).
    float pixelsPerUnit = 0;
    /// Whether the faces turned away from the camera may be left out (no pass draws them).
    bool leaveOutBackFaces = false;
  };

  StaticBatches();
  ~StaticBatches();
  StaticBatches(const StaticBatches&) = delete;
  StaticBatches& operator=(const StaticBatches&) = delete;

  /// Merges again when anything static changed since the last call.
  void Update();
  /// Whether anything static changed since the last merge. It takes note of the moves it hears
  /// of, so that a true answer must be followed by a merge (MergeEnabled, or Adopt).
  bool Stale();
  /// Merges the enabled static renderers now.
  void MergeEnabled();
  /// Merges these renderers, which are not enabled yet (a scene being loaded), as Update will
  /// find them once they are.
  void MergeAhead(const std::vector<MeshRenderer*>& renderers);
  /// Whether this merge (ahead) is what Update would make of the enabled static renderers as
  /// they are now: the same renderers with the same meshes, materials, layers and placements.
  bool Matches(const std::vector<MeshRenderer*>& enabled) const;
  /// Takes this merge (ahead, and matching) as the one of the enabled static renderers, in
  /// place of one that had merged that many times (Merges counts on from there).
  void Adopt(long mergesBefore);
  /// The merged meshes, for a backend to upload ahead of their first draw.
  std::vector<const Mesh*> Meshes() const;
  /// Appends a draw per merged mesh the camera sees to out, and their indices to indices.
  void Gather(const Frustum& frustum, const View& view, std::vector<Draw>& out, std::vector<uint32_t>& indices) const;
  /// After a frame was drawn: lets go of the vertices a backend keeps its own copy of, and
  /// merges again next frame when a backend has dropped the copy of one let go.
  void AfterDraw(const RenderBackend& backend);
  /// The static renderers that are not merged, to be drawn one by one.
  const std::vector<MeshRenderer*>& Loose() const { return loose; }
  /// The merged meshes (one per layer and material).
  size_t MeshCount() const { return groups.size(); }
  /// How often everything was merged again.
  long Merges() const { return merges; }

 private:
  struct Cell {
    Bounds bounds;
    /// Into the group's indices: the cell's triangles by facing, each facing smallest first.
    uint32_t first = 0, count = 0;
    /// Where each facing's triangles begin, counted in triangles from first; the last is the end.
    uint32_t facingStart[FACINGS + 1] = {};
    float largestTriangle = 0;
  };
  struct Group {
    int layer = 0;
    MaterialPtr material;
    MeshPtr mesh;  // the vertices
    std::vector<uint32_t> indices;
    std::vector<float> areas;  // each triangle's, in the order of indices
    Bounds bounds;
    std::vector<Cell> cells;
    bool released = false;  // its vertices were let go: a backend holds them
  };
  void Merge(const std::vector<MeshRenderer*>& renderers);

  /// What a renderer was when it was merged, to tell whether a merge ahead still holds.
  struct Merged {
    MeshRenderer* renderer;
    const Transform* transform;
    const Mesh* mesh;
    int layer;
    Mat4 world;
    uint32_t firstMaterial, materialCount;  // into mergedMaterials
  };
  std::vector<Merged> merged;  // by renderer address
  std::vector<const Material*> mergedMaterials;

  std::vector<Group> groups;
  std::vector<MeshRenderer*> loose;
  /// The meshes merged and their versions, so that a changed mesh is merged again.
  std::vector<std::pair<const Mesh*, uint64_t>> sources;
  uint64_t mergedVersion = 0;
  long merges = 0;
  bool lost = false;  // a backend lost vertices that were let go
  TransformWatcher moves;
  /// The transforms of the merged renderers (a move of another one is only unwatched).
  std::unordered_set<const Transform*> members;
};

}  // namespace mr
