// The game's own program run as a player starts it, in a window, as a child process: what it
// prints with --stats and --announce-window gives the frame figures and the moment its first
// frame is on screen; the kernel gives its peak memory.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "measures.h"

extern char** environ;

namespace mr::perf {
namespace {

/// One "stats:" line: its key=value pairs as numbers.
using StatsLine = std::map<std::string, double>;

struct GameRun {
  bool ok = false;
  std::string failure;
  double firstFrameSeconds = -1;   // from the launch until the first frame is shown
  std::vector<StatsLine> seconds;  // one line per second of frames
  std::string shadowTechnique;
  long peakRssKib = 0;
  long peakPrivateKib = 0;  // the process's own memory: not the shared code of its libraries
};

StatsLine ParseStats(const std::string& line) {
  StatsLine values;
  std::istringstream in(line.substr(std::strlen("stats: ")));
  std::string pair;
  while (in >> pair) {
    size_t eq = pair.find('=');
    if (eq != std::string::npos) values[pair.substr(0, eq)] = std::atof(pair.c_str() + eq + 1);
  }
  return values;
}

long StatusKib(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  size_t length = std::strlen(field);
  while (std::getline(in, line)) {
    if (line.compare(0, length, field) == 0) return std::atol(line.c_str() + length + 1);
  }
  return 0;
}

/// Runs the game with these arguments (after the program's name) until it exits.
GameRun Run(const Settings& settings, const std::vector<std::string>& args) {
  GameRun run;
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) {
    run.failure = "no pipe";
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  std::vector<std::string> all = {settings.game};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  double launched = WallSeconds();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, settings.game.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    close(out[0]);
    close(err[0]);
    run.failure = "cannot start " + settings.game;
    return run;
  }
  std::string pending[2], errors;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    run.peakPrivateKib = std::max(run.peakPrivateKib, StatusKib(pid, "RssAnon:"));
    if (poll(fds, 2, 5) < 0) break;
    for (int f = 0; f < 2; ++f) {
      if (fds[f].fd < 0 || !(fds[f].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      ssize_t n = read(fds[f].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fds[f].fd);
        fds[f].fd = -1;
        --open;
        continue;
      }
      double now = WallSeconds();
      pending[f].append(buffer, static_cast<size_t>(n));
      size_t end;
      while ((end = pending[f].find('\n')) != std::string::npos) {
        std::string line = pending[f].substr(0, end);
        pending[f].erase(0, end + 1);
        if (f == 1) {
          if (line.find("[error]") != std::string::npos) errors += line + "\n";
          size_t at = line.find("shadows: ");
          if (at != std::string::npos) run.shadowTechnique = line.substr(at + std::strlen("shadows: "));
        } else if (line.rfind("window: shown", 0) == 0) {
          run.firstFrameSeconds = now - launched;
        } else if (line.rfind("stats: ", 0) == 0) {
          run.seconds.push_back(ParseStats(line));
        }
      }
    }
  }
  int status = 0;
  rusage use{};
  wait4(pid, &status, 0, &use);
  run.peakRssKib = use.ru_maxrss;
  // The last stats line covers the whole run, not a second of it.
  if (!run.seconds.empty()) run.seconds.pop_back();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.firstFrameSeconds >= 0;
  if (!run.ok) run.failure = "the game failed (status " + std::to_string(status) + ")\n" + errors;
  return run;
}

std::vector<std::string> DriveTestArgs(const Settings& settings, const std::string& size, double seconds) {
  return {"--scene",    "DriveTest",        "--police", "4",
          "--map",      "DesertMap_04.csv", "--size",   size,
          "--seconds",  Fixed(seconds, 1),  "--stats",  "--announce-window",
          "--save-dir", settings.saveDir};
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Mib(long kib) { return static_cast<double>(kib) / 1024.0; }

}  // namespace

std::vector<Row> MeasureGameRuns(const Settings& settings) {
  std::vector<Row> rows;
  // A short run first, so that every measured one finds the caches the game keeps.
  Run(settings, DriveTestArgs(settings, "1280x720", 0.5));
  std::vector<double> launches;
  double firstSecondWorst = 0;
  std::string frameText;
  bool framesMet = true;
  GameRun landscape;
  for (const char* size : {"1280x720", "720x1280"}) {
    GameRun run = Run(settings, DriveTestArgs(settings, size, settings.driveSeconds));
    if (!run.ok || run.seconds.size() < 3) {
      rows.push_back({"DriveTest in a window at " + std::string(size), "did not run: " + run.failure, "", false});
      return rows;
    }
    launches.push_back(run.firstFrameSeconds);
    firstSecondWorst = std::max(firstSecondWorst, run.seconds.front()["worst_ms"]);
    std::vector<double> medians;
    double worst = 0;
    for (size_t i = 1; i < run.seconds.size(); ++i) {
      medians.push_back(run.seconds[i]["median_ms"]);
      worst = std::max(worst, run.seconds[i]["worst_ms"]);
    }
    double median = Median(medians);
    framesMet = framesMet && median <= 8 && worst <= 16;
    if (!frameText.empty()) frameText += "; ";
    frameText += std::string(size) + ": " + Fixed(median, 1) + " ms median, worst " + Fixed(worst, 1) + " ms";
    if (std::string(size) == "1280x720") landscape = run;
  }
  for (int i = 0; i < 3; ++i) {
    GameRun run = Run(settings, DriveTestArgs(settings, "1280x720", 0.3));
    if (run.ok) launches.push_back(run.firstFrameSeconds);
  }
  const StatsLine& last = landscape.seconds.back();
  rows.push_back({"DriveTest frame work in a window, 4 police, DesertMap_04", frameText,
                  "<= 8 ms median, worst <= 16 ms, at 1280 x 720 and 720 x 1280", framesMet});
  int casters = static_cast<int>(last.count("shadow_casters") ? last.at("shadow_casters") : 0);
  std::string technique = landscape.shadowTechnique.empty() ? "none" : landscape.shadowTechnique;
  rows.push_back(
      {"Shadows of cars, police and items (this renderer)",
       technique + "; " + std::to_string(casters) + " casters in the DriveTest frame, inside the frame above",
       "cast on every renderer within the budget", casters > 0 && framesMet});
  rows.push_back({"First second of a windowed run", "worst frame " + Fixed(firstSecondWorst, 1) + " ms",
                  "no frame over 33 ms", firstSecondWorst <= 33});
  double launch = Median(launches);
  rows.push_back({"Launch to first frame", Fixed(launch, 2) + " s (median of " + std::to_string(launches.size()) + ")",
                  "<= 0.2 s", launch <= 0.2});
  double peak = Mib(landscape.peakRssKib), own = Mib(landscape.peakPrivateKib);
  rows.push_back({"Peak memory, windowed DriveTest",
                  Fixed(own, 0) + " MiB of its own (" + Fixed(peak, 0) + " MiB resident with the driver's shared code)",
                  "<= 100 MiB", own <= 100});
  return rows;
}

}  // namespace mr::perf
