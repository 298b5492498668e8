// The description of one frame that the render system hands to a backend: the cameras in
// depth order, each with its ordered list of draw commands (opaque batches by batch key, then
// transparent things back to front), plus the lights. Mesh batches are instanced draws of one
// mesh and material with a list of world matrices. Pointers in a frame are valid only during
// the backend's Draw call.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/light.h"

namespace mr {

class Material;
class Mesh;
class TextLabel;
class LineRenderer;
class ParticleSystem;

/// Draws `instanceCount` copies of one sub-mesh (or a range of its indices) with one material.
struct DrawBatch {
  const Mesh* mesh = nullptr;
  uint32_t subMesh = 0;
  const Material* material = nullptr;
  /// Into RenderFrame::instances.
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
  int queue = 0;
  /// Indices [firstIndex, firstIndex + indexCount) of the mesh's index list; the whole sub-mesh
  /// when indexCount is 0. Merged: of the frame's mergedIndices.
  uint32_t firstIndex = 0, indexCount = 0;
  /// A merged static mesh, already in world space (one instance: the identity), whose indices
  /// (the triangles in view) are in the frame.
  bool merged = false;
  /// Merged: along the camera's view to its nearest and farthest parts (near things draw first,
  /// things before the fog begins need none).
  float depth = 0, farDepth = 0;
  /// Merged: the longest side of a triangle's box among those seen (world units).
  float largestTriangle = 0;

  /// The indices drawn: start and count.
  std::pair<uint32_t, uint32_t> Indices() const;
};

struct TextDraw {
  const TextLabel* label = nullptr;
  Mat4 model;
  /// The label's colour; each glyph's span colour is multiplied with it.
  Color color;
  uint32_t glyphCount = 0;
};

struct LineDraw {
  const LineRenderer* line = nullptr;
  /// World-space points; the first is repeated at the end for a loop.
  std::vector<Vec3> points;
  float startWidth = 0, endWidth = 0;
  Color startColor, endColor;
  const Material* material = nullptr;
};

struct ParticleDraw {
  const ParticleSystem* system = nullptr;
  const Material* material = nullptr;
  uint32_t particleCount = 0;
};

enum class DrawKind : uint8_t { Mesh, Text, Line, Particles };

struct DrawCommand {
  DrawKind kind = DrawKind::Mesh;
  /// Into the frame's batches, texts, lines or particles, by kind.
  uint32_t index = 0;
};

struct CameraView {
  const Camera* camera = nullptr;
  Mat4 view;
  Mat4 projection;
  Vec3 position;
  /// In pixels, origin at the bottom-left of the screen.
  ScreenRect pixelRect;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color clearColor;
  /// Blur the camera's picture after drawing it.
  bool blur = false;
  int blurIterations = 0;
  float blurSpread = 0;
  /// Show the blurred picture kept from an earlier frame (BlurEffect::keepPicture) when there is
  /// one of this serial at this size, instead of drawing the camera.
  bool blurKeep = false;
  uint32_t blurSerial = 0;
  std::vector<DrawCommand> commands;
  /// Renderers left out because they were outside the view.
  uint32_t culled = 0;
};

struct FrameLight {
  LightType type = LightType::Directional;
  /// Unit direction the light travels (directional) or its position (point).
  Vec3 direction;
  Vec3 position;
  Color color;
  float intensity = 1;
  float range = 0;
};

struct RenderFrame {
  int screenWidth = 0, screenHeight = 0;
  std::vector<CameraView> cameras;
  std::vector<DrawBatch> batches;
  std::vector<Mat4> instances;
  std::vector<TextDraw> texts;
  std::vector<LineDraw> lines;
  std::vector<ParticleDraw> particles;
  std::vector<FrameLight> lights;
  Color ambient;
  /// The triangles of the merged static draws, into their meshes' vertices.
  std::vector<uint32_t> mergedIndices;

  /// Empties every list, keeping their memory for the next frame.
  void Clear();
};

/// What a frame costs.
struct RenderStats {
  uint32_t cameras = 0;
  /// Calls a GPU backend issues: one per mesh batch, per run of consecutive text labels, per
  /// line and per particle system.
  uint32_t drawCalls = 0;
  uint32_t batches = 0;
  /// Mesh instances drawn (objects x materials).
  uint32_t instances = 0;
  uint32_t triangles = 0;
  uint32_t textLabels = 0;
  uint32_t glyphs = 0;
  uint32_t lines = 0;
  uint32_t particleSystems = 0;
  uint32_t particles = 0;
  uint32_t culled = 0;
  /// Mesh instances that cast the sun's shadow (a GPU backend's count).
  uint32_t shadowCasters = 0;
  /// Samples a pixel of the smoothed edges (a GPU backend's); 0 when edges are not smoothed.
  uint32_t msaaSamples = 0;
  bool blur = false;

  /// Counts what a backend would draw for the frame.
  static RenderStats Count(const RenderFrame& frame);
};

}  // namespace mr
