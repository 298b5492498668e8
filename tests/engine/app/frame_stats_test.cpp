// Frame statistics for --stats: rates over the right span, worst frames, the latest draw counts.
#include "engine/app/frame_stats.h"

#include <gtest/gtest.h>

#include "engine/render/render_frame.h"

namespace mr {
namespace {

TEST(FrameStatsTest, ReportsEachSecondWithRateFrameTimeAndTheLatestDrawCounts) {
  FrameStats stats;
  RenderStats render;
  render.drawCalls = 12;
  render.triangles = 3400;
  // 30 frames of 5 ms over the first second (the first starting at 0), then a slow one.
  for (int i = 0; i < 30; ++i)
    stats.AddFrame(0.005 + i / 30.0, 0.005, render);
  std::string line = stats.TakeReport(1.0);
  EXPECT_EQ(line,
            "stats: fps=30.0 frame_ms=5.00 median_ms=5.00 worst_ms=5.00 draw_calls=12 triangles=3400 shadow_casters=0 "
            "msaa=0");
  EXPECT_EQ(stats.TakeReport(1.2), "");  // not a second since the last report
  render.drawCalls = 20;
  stats.AddFrame(2.0, 0.040, render);
  EXPECT_EQ(stats.TakeReport(2.0),
            "stats: fps=1.0 frame_ms=40.00 median_ms=40.00 worst_ms=40.00 draw_calls=20 triangles=3400 "
            "shadow_casters=0 msaa=0");
  EXPECT_EQ(stats.Frames(), 31);
  // Over the run the slow frame raises the mean, not the median.
  EXPECT_NE(stats.Summary(2.0).find("frame_ms=6.13 median_ms=5.00 worst_ms=40.00"), std::string::npos);
}

TEST(FrameStatsTest, NothingToReportBeforeTheFirstFrame) {
  FrameStats stats;
  EXPECT_EQ(stats.TakeReport(10.0), "");
  EXPECT_EQ(
      stats.Summary(10.0),
      "stats: fps=0.0 frame_ms=0.00 median_ms=0.00 worst_ms=0.00 draw_calls=0 triangles=0 shadow_casters=0 msaa=0");
}

}  // namespace
}  // namespace mr
