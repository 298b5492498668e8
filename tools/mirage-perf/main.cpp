// mirage-perf: measures the game on this machine and prints each figure beside its target, as
// one table: headless Desert frames, windowed Desert frames at both screen shapes, draw calls
// on every map the level plays, the whole town from above (the menu, the level's opening
// shot), shadows, the first second, launch to first frame and peak memory. Run it as the README's performance section
// does:
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" taskset -c 0,1 build/release/tools/mirage-perf
// Exit status 0 when every target is met, 1 when one is not, 2 for a wrong command line.
#include <sched.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "measures.h"

namespace mr::perf {

std::string Fixed(double value, int decimals) { return Format::F(value, decimals); }

namespace {

const char* USAGE =
    "usage: mirage-perf [--game PATH] [--seconds N] [--only headless|windowed]\n"
    "  --game PATH   the game's program (default: src/mirage-run of this build)\n"
    "  --seconds N   seconds of each windowed Desert run (default 20)\n"
    "  --only KIND   only the headless rows, or only the windowed ones\n";

std::string CoreList() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return "?";
  std::string list;
  for (int i = 0; i < CPU_SETSIZE; ++i) {
    if (!CPU_ISSET(i, &set)) continue;
    if (!list.empty()) list += ',';
    list += std::to_string(i);
  }
  return list;
}

void Print(const std::vector<Row>& rows) {
  std::printf("| Measure | Now | Target | Met |\n|---|---|---|---|\n");
  for (const Row& r : rows)
    std::printf("| %s | %s | %s | %s |\n", r.measure.c_str(), r.now.c_str(), r.target.c_str(), r.met ? "yes" : "NO");
}

}  // namespace
}  // namespace mr::perf

int main(int argc, char** argv) {
  using namespace mr::perf;
  Settings settings;
  std::string only;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  settings.game = (self.parent_path().parent_path() / "src" / "mirage-run").string();
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::cout << USAGE;
      return 0;
    }
    if (flag == "--only" && i + 1 < argc) {
      only = argv[++i];
      if (only != "headless" && only != "windowed") {
        std::cerr << "mirage-perf: --only wants headless or windowed\n" << USAGE;
        return 2;
      }
      continue;
    }
    if ((flag == "--game" || flag == "--seconds") && i + 1 < argc) {
      std::string value = argv[++i];
      if (flag == "--game") settings.game = value;
      if (flag == "--seconds") settings.driveSeconds = std::atof(value.c_str());
      if (settings.driveSeconds < 3) {
        std::cerr << "mirage-perf: --seconds wants 3 or more\n" << USAGE;
        return 2;
      }
      continue;
    }
    std::cerr << "mirage-perf: unknown flag " << flag << "\n" << USAGE;
    return 2;
  }
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
    std::cerr << "mirage-perf: needs a display; run it under xvfb-run -a -s \"-screen 0 1280x720x24\"\n";
    return 1;
  }
  if (!std::filesystem::exists(settings.game)) {
    std::cerr << "mirage-perf: no game program at " << settings.game << " (give --game PATH)\n";
    return 1;
  }
  char dir[] = "/tmp/mirage-perf-XXXXXX";
  if (!mkdtemp(dir)) {
    std::cerr << "mirage-perf: cannot make a folder in /tmp\n";
    return 1;
  }
  settings.saveDir = dir;
  mr::Log::SetConsoleLevel(mr::LogLevel::Warning);
  mr::DataFolder::Locate("/proc/self/exe");
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("mirage-perf: release build, cores %s, LP_NUM_THREADS=%s\n\n", CoreList().c_str(),
              threads ? threads : "(unset)");
  std::fflush(stdout);

  // The headless runs also find a seed for each map, which the windowed draw-call runs use.
  std::vector<Row> rows = MeasureHeadless(settings);
  if (only == "windowed") rows.clear();
  if (only != "headless") {
    for (const Row& r : MeasureGameRuns(settings))
      rows.push_back(r);
  }
  Print(rows);
  std::filesystem::remove_all(settings.saveDir);
  for (const Row& r : rows) {
    if (!r.met) return 1;
  }
  return 0;
}
