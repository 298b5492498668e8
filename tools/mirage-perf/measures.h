// The measures of mirage-perf and how each is taken: the Desert level headless in this process,
// and the game's own program run as a child in a window.
#pragma once

#include <cstdint>
#include <map>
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
  /// Seconds each windowed Desert run lasts.
  double driveSeconds = 20;
  /// For each map the level plays, a seed whose first level is on it (found headless).
  std::map<std::string, uint64_t> seedOfMap;
};

/// Headless Desert frames: the median, the frames gathered, and the growth with the map; notes
/// in settings a seed for each map played.
std::vector<Row> MeasureHeadless(Settings& settings);
/// The game in a window, as a player starts it: the Desert level's frame work at both screen
/// shapes and its draw calls on every map, the menu's backdrop, the first second, launch to
/// first frame, peak memory and the shadow casters.
std::vector<Row> MeasureGameRuns(const Settings& settings);

/// "12.3" with `decimals` places.
std::string Fixed(double value, int decimals);

}  // namespace mr::perf
