// The measures of mirage-perf and how each is taken: the game headless in this process, the
// game's own program run as a child in a window, and shipped maps shown in a window here.
#pragma once

#include <string>
#include <vector>

namespace mr::perf {

/// One line of the table: what was measured, the figure, the target and whether it is met.
struct Row {
  std::string measure;
  std::string now;
  std::string target;
  bool met = false;
};

struct Settings {
  /// The game's program (mirage-run), run for the windowed start-up, frame and memory figures.
  std::string game;
  /// A folder for the runs' settings databases.
  std::string saveDir;
  /// Seconds each windowed DriveTest run lasts.
  double driveSeconds = 12;
  /// Frames timed for each view of a shipped map.
  int viewFrames = 240;
};

/// Headless DriveTest frames: the median, the frames gathered, and the growth with the map.
std::vector<Row> MeasureHeadless(const Settings& settings);
/// The game in a window, as a player starts it: frame work at both screen shapes, the first
/// second, launch to first frame, peak memory and the shadow casters.
std::vector<Row> MeasureGameRuns(const Settings& settings);
/// Every shipped map in a window: draw calls at the chase camera's height, the whole town from
/// above, and the renderer's shadow and edge techniques.
std::vector<Row> MeasureMapViews(const Settings& settings);

/// "12.3" with `decimals` places.
std::string Fixed(double value, int decimals);

}  // namespace mr::perf
