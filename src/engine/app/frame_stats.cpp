/*
 * Collects the work time of frames in two spans, one since the last report and one for the whole
 * run. AddFrame feeds both, TakeReport empties only the first, and the same formatter prints
 * either. Draw counts are overwritten rather than summed, and a negative start time means no frame
 * has come yet.
 */
#include "engine/app/frame_stats.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/render/render_frame.h"

namespace mr {

void FrameStats::Span::Add(double seconds) {
  ++frames;
  work += seconds;
  worst = std::max(worst, seconds);
  // Rounds to the nearest step: 16 ms lands in bin 800. Out-of-range times go to the first or last
  // bin, while work and worst keep the true value.
  long bin = std::lround(seconds / BIN_SECONDS);
  ++histogram[static_cast<size_t>(std::clamp(bin, 0L, static_cast<long>(BINS - 1)))];
}

double FrameStats::Span::MedianSeconds() const {
  if (frames == 0) return 0;
  // Rounding up picks the middle frame of an odd count (the 3rd of 5) and the lower middle one of
  // an even count (the 2nd of 4).
  long seen = 0, half = (frames + 1) / 2;
  for (int i = 0; i < BINS; ++i) {
    seen += histogram[static_cast<size_t>(i)];
    if (seen >= half) return i * BIN_SECONDS;
  }
  return BINS * BIN_SECONDS;
}

void FrameStats::AddFrame(double now, double workSeconds, const RenderStats& render) {
  AddFrame(now, workSeconds);
  SetRenderStats(render);
}

void FrameStats::SetRenderStats(const RenderStats& render) {
  drawCalls = render.drawCalls;
  triangles = render.triangles;
  shadowCasters = render.shadowCasters;
  msaaSamples = render.msaaSamples;
}

void FrameStats::AddFrame(double now, double workSeconds) {
  // The clock starts where the first frame began, not where it ended: a frame ending at 10.00 s
  // after 0.02 s of work gives 9.98.
  if (runStart < 0) runStart = now - workSeconds;
  if (periodStart < 0) periodStart = runStart;
  period.Add(workSeconds);
  total.Add(workSeconds);
}

std::string FrameStats::Line(const Span& span, double seconds) const {
  double fps = seconds > 0 ? static_cast<double>(span.frames) / seconds : 0;
  double ms = span.frames > 0 ? 1000.0 * span.work / static_cast<double>(span.frames) : 0;
  return "stats: fps=" + Format::F(fps, 1) + " frame_ms=" + Format::F(ms, 2) +
         " median_ms=" + Format::F(1000.0 * span.MedianSeconds(), 2) +
         " worst_ms=" + Format::F(1000.0 * span.worst, 2) + " draw_calls=" + std::to_string(drawCalls) +
         " triangles=" + std::to_string(triangles) + " shadow_casters=" + std::to_string(shadowCasters) +
         " msaa=" + std::to_string(msaaSamples);
}

std::string FrameStats::TakeReport(double now, double interval) {
  if (periodStart < 0 || period.frames == 0 || now - periodStart < interval) return "";
  std::string line = Line(period, now - periodStart);
  // The next period starts now rather than at a fixed multiple of the interval, so a late report
  // does not shorten the one after it.
  periodStart = now;
  period = Span();
  return line;
}

std::string FrameStats::Summary(double now) const { return Line(total, runStart >= 0 ? now - runStart : 0); }

}  // namespace mr
