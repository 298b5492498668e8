// Frame statistics of a run for --stats: frames per second and the time a frame takes (work
// only, not the wait for the display), with the draw calls and triangles of the latest frame.
// The runtime feeds it every frame and prints a line each second and one for the whole run.
#pragma once

#include <cstdint>
#include <string>

namespace mr {

struct RenderStats;

class FrameStats {
 public:
  /// One frame that took `workSeconds` of work and ended at wall time `now`.
  void AddFrame(double now, double workSeconds, const RenderStats& render);
  /// The same without draw counts (headless frames draw nothing; see SetRenderStats).
  void AddFrame(double now, double workSeconds);
  /// The draw counts the next report shows.
  void SetRenderStats(const RenderStats& render);
  /// A line for the frames since the last report, once `interval` seconds have passed since
  /// it; empty otherwise.
  std::string TakeReport(double now, double interval = 1.0);
  /// "stats: fps=… frame_ms=… draw_calls=… triangles=…" over the whole run.
  std::string Summary(double now) const;

  long Frames() const { return totalFrames; }

 private:
  static std::string Line(long frames, double span, double work, uint32_t drawCalls, uint32_t triangles,
                          double worstMs);
  double periodStart = -1, runStart = -1;
  long periodFrames = 0, totalFrames = 0;
  double periodWork = 0, totalWork = 0, periodWorst = 0, totalWorst = 0;
  uint32_t drawCalls = 0, triangles = 0;
};

}  // namespace mr
