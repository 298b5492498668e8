// Frame statistics of a run for --stats: frames per second and the time a frame takes (work
// only, not the wait for the display: mean, median and worst), with the draw calls, triangles
// and shadow casters of the latest frame. The runtime feeds it every frame and prints a line
// each second and one for the whole run.
#pragma once

#include <array>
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
  /// "stats: fps=… frame_ms=… median_ms=… worst_ms=… draw_calls=… triangles=… shadow_casters=…"
  /// over the whole run.
  std::string Summary(double now) const;

  long Frames() const { return total.frames; }

 private:
  /// Frames over a span of time; the median from a histogram of 0.02 ms steps (frames over
  /// 100 ms count as 100 ms), so that a long run keeps no list of frames.
  struct Span {
    static constexpr int BINS = 5000;
    static constexpr double BIN_SECONDS = 0.00002;
    long frames = 0;
    double work = 0, worst = 0;
    std::array<uint32_t, BINS> histogram{};
    void Add(double seconds);
    double MedianSeconds() const;
  };
  std::string Line(const Span& span, double seconds) const;
  double periodStart = -1, runStart = -1;
  Span period, total;
  uint32_t drawCalls = 0, triangles = 0, shadowCasters = 0, msaaSamples = 0;
};

}  // namespace mr
