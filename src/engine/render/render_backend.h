// Where frames go: the null backend (headless runs, tests, benchmarks) only counts, a GPU
// backend draws. Backends see only RenderFrame and the engine's own types.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/render_frame.h"

namespace mr {

class Mesh;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// Draws (or counts) one frame; fills stats with what was drawn.
  virtual void Draw(const RenderFrame& frame, RenderStats& stats) = 0;
  /// Whether every frame must be built and drawn. A backend that only counts is handed a
  /// frame when someone asks what the frame holds, not every frame.
  virtual bool DrawsEveryFrame() const { return true; }
  /// The last drawn picture as RGBA rows from the top; false when the backend keeps none.
  virtual bool CaptureFrame(std::vector<uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) { return false; }
  /// Whether the backend keeps its own copy of the mesh as it is now (a GPU backend that has
  /// uploaded it), so that the mesh's own vertices can go.
  virtual bool Holds(const Mesh& /*mesh*/) const { return false; }
  /// Uploads the mesh ahead of its first draw (a GPU backend); nothing otherwise.
  virtual void Prepare(const Mesh& /*mesh*/) {}
  /// Whether a pass draws a camera's triangles that face away from it (the sun's shadow map
  /// does). If not, what faces away from a camera need not be handed over at all.
  virtual bool DrawsBackFaces() const { return false; }
};

/// Draws nothing; counts what a frame would draw, when asked.
class NullRenderBackend : public RenderBackend {
 public:
  void Draw(const RenderFrame& frame, RenderStats& stats) override;
  bool DrawsEveryFrame() const override { return false; }
  /// Frames counted (built on demand, so usually fewer than the frames run).
  long FramesDrawn() const { return frames; }

 private:
  long frames = 0;
};

}  // namespace mr
