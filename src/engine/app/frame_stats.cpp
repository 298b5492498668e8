#include "engine/app/frame_stats.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/render/render_frame.h"

namespace mr {

void FrameStats::AddFrame(double now, double workSeconds, const RenderStats& render) {
  AddFrame(now, workSeconds);
  SetRenderStats(render);
}

void FrameStats::SetRenderStats(const RenderStats& render) {
  drawCalls = render.drawCalls;
  triangles = render.triangles;
}

void FrameStats::AddFrame(double now, double workSeconds) {
  if (runStart < 0) runStart = now - workSeconds;
  if (periodStart < 0) periodStart = runStart;
  ++periodFrames;
  ++totalFrames;
  periodWork += workSeconds;
  totalWork += workSeconds;
  periodWorst = std::max(periodWorst, workSeconds);
  totalWorst = std::max(totalWorst, workSeconds);
}

std::string FrameStats::Line(long frames, double span, double work, uint32_t calls, uint32_t tris, double worst) {
  double fps = span > 0 ? static_cast<double>(frames) / span : 0;
  double ms = frames > 0 ? 1000.0 * work / static_cast<double>(frames) : 0;
  return "stats: fps=" + Format::F(fps, 1) + " frame_ms=" + Format::F(ms, 2) + " worst_ms=" + Format::F(worst, 2) +
         " draw_calls=" + std::to_string(calls) + " triangles=" + std::to_string(tris);
}

std::string FrameStats::TakeReport(double now, double interval) {
  if (periodStart < 0 || periodFrames == 0 || now - periodStart < interval) return "";
  std::string line = Line(periodFrames, now - periodStart, periodWork, drawCalls, triangles, 1000.0 * periodWorst);
  periodStart = now;
  periodFrames = 0;
  periodWork = 0;
  periodWorst = 0;
  return line;
}

std::string FrameStats::Summary(double now) const {
  return Line(totalFrames, runStart >= 0 ? now - runStart : 0, totalWork, drawCalls, triangles, 1000.0 * totalWorst);
}

}  // namespace mr
