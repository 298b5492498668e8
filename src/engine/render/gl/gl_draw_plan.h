// What the GL backend will issue for one frame, worked out on the CPU before any GL call:
// per camera, the draws in order, with every mesh instance's matrix, colour and emission in one
// array that is uploaded once. Opaque batches that differ only in their material's colour or
// emission (same mesh, shader, texture and blending) become one instanced draw with per-instance
// colours; near things are drawn before far ones and the huge ground last, so that what hides
// behind something is mostly not shaded; the sky is drawn after the opaque things. The sun's shadow casters are
// grouped by mesh alone. On the cameras that are not the world's (the UI, the mini-map) neighbouring draws
// of small unlit meshes that differ only in mesh and colour become one draw of their vertices
// placed on the CPU, in the same order, so the picture is the same. No GL here, so the planning is tested without a
// context.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/render/render_frame.h"

namespace mr {

/// One mesh instance as the shaders read it.
struct GlInstance {
  Mat4 model;
  Color color;
  /// rgb added after lighting (black unless the material's emission is on).
  Color emission;
};

enum class GlStepKind : uint8_t { Mesh, Sky, Text, Line, Particles, Combined };

struct GlDrawStep {
  GlStepKind kind = GlStepKind::Mesh;
  /// Mesh: the batch whose mesh, sub-mesh and material state the draw uses.
  const DrawBatch* batch = nullptr;
  /// Mesh: instances [first, first + count) of GlDrawPlan::Instances().
  uint32_t first = 0, count = 0;
  /// Mesh: the longest axis of an instance's placement (how much it scales its mesh).
  float largestScale = 1;
  /// Mesh: along the view to the farthest point of the instances (infinite when not known).
  float farthest = std::numeric_limits<float>::infinity();
  /// Text: commands [first, first + count) of the camera's textCommands; Line and Particles:
  /// the index into the frame's lines or particles (in `first`). Combined: one draw of the
  /// placed vertices of the mesh steps [parts, parts + partCount) of the camera's `parts`,
  /// with instance `first` (no placement, white, their shared emission); `batch` is the first
  /// part's.
  uint32_t parts = 0, partCount = 0;
};

/// The part of a camera's viewport where it looks above the horizon: a convex polygon in
/// normalised device coordinates (-1..1 across and up), corners in order around it.
struct GlSkyArea {
  static constexpr int MAX_CORNERS = 5;
  int count = 0;  // 0: the camera sees no sky
  float x[MAX_CORNERS] = {}, y[MAX_CORNERS] = {};
};

struct GlCameraPlan {
  const CameraView* view = nullptr;
  std::vector<GlDrawStep> steps;
  /// Indices into the frame's texts, in drawing order (text steps point into this).
  std::vector<uint32_t> texts;
  /// The mesh steps that combined steps draw together.
  std::vector<GlDrawStep> parts;
};

class GlDrawPlan {
 public:
  /// Plans the frame; shadowCamera is the index of the camera whose view the sun's shadows
  /// cover (-1: no shadow map).
  void Build(const RenderFrame& frame, int shadowCamera);

  const std::vector<GlInstance>& Instances() const { return instances; }
  const std::vector<GlCameraPlan>& Cameras() const { return cameras; }
  /// Mesh steps of the shadow map (empty without one).
  const std::vector<GlDrawStep>& ShadowSteps() const { return shadowSteps; }

  /// Whether two batches can share one instanced draw (colour and emission may differ).
  static bool CanMerge(const DrawBatch& a, const DrawBatch& b);
  /// Whether two batches of different small meshes can share one draw of their vertices placed
  /// on the CPU: unlit and untextured, with the same blending.
  static bool CanCombine(const DrawBatch& a, const DrawBatch& b);
  /// Opaque and depth-writing: drawn in any order before the sky and the transparent things.
  static bool IsOpaque(const DrawBatch& batch);
  /// Where the camera of this inverse view-projection sees the sky: below the horizon the
  /// ground, or the camera's clear colour, shows, so the sky is not drawn there.
  static GlSkyArea SkyArea(const Mat4& inverseViewProjection);

 private:
  void PlanCamera(const RenderFrame& frame, const CameraView& view, GlCameraPlan& plan, bool shadows);
  uint32_t AppendInstances(const RenderFrame& frame, const DrawBatch& batch);
  void CombineNeighbours(GlCameraPlan& plan);

  std::vector<GlInstance> instances;
  std::vector<GlCameraPlan> cameras;
  std::vector<GlDrawStep> shadowSteps;
  struct Group {
    const DrawBatch* batch;
    std::vector<const DrawBatch*> members;
    float largest;  // squared length of the longest axis of an instance
    float nearest;  // along the view, to the nearest instance
  };
  std::vector<Group> groups;  // scratch, kept for its memory
  struct Sortable {
    float bucket, depth;
    uint32_t index;
  };
  std::vector<Sortable> sortScratch;
  std::vector<GlInstance> instanceScratch;
};

}  // namespace mr
