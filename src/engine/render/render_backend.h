// Where frames go: the null backend (headless runs, tests, benchmarks) only counts, a GPU
// backend draws. Backends see only RenderFrame and the engine's own types.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/render_frame.h"

namespace mr {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// Draws (or counts) one frame; fills stats with what was drawn.
  virtual void Draw(const RenderFrame& frame, RenderStats& stats) = 0;
  /// The last drawn picture as RGBA rows from the top; false when the backend keeps none.
  virtual bool CaptureFrame(std::vector<uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) { return false; }
};

/// Draws nothing; counts what each frame would draw.
class NullRenderBackend : public RenderBackend {
 public:
  void Draw(const RenderFrame& frame, RenderStats& stats) override;
  long FramesDrawn() const { return frames; }

 private:
  long frames = 0;
};

}  // namespace mr
