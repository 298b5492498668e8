/*
 * Fills the stats by counting the frame, without drawing anything.
 */
#include "engine/render/render_backend.h"

namespace mr {

void NullRenderBackend::Draw(const RenderFrame& frame, RenderStats& stats) {
  stats = RenderStats::Count(frame);
  ++frames;
}

}  // namespace mr
