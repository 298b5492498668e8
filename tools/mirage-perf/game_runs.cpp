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
  std::string edges;  // what the game's log says of smooth edges
  std::string map;    // the map of the first level, from the game's log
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

/// Runs the game with these arguments (after the program's name), and these environment
/// variables besides this process's ("NAME=value"), until it exits.
GameRun Run(const Settings& settings, const std::vector<std::string>& args, std::vector<std::string> environment = {}) {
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
  std::vector<char*> envp;
  for (std::string& e : environment)
    envp.push_back(e.data());
  for (char** e = environ; *e; ++e)
    envp.push_back(*e);
  envp.push_back(nullptr);
  int spawned = posix_spawn(&pid, settings.game.c_str(), &actions, nullptr, argv.data(), envp.data());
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
          if (line.find("shadow map is off") != std::string::npos)
            run.shadowTechnique = "no shadow map (software renderer)";
          size_t at = line.find("smooth edges: ");
          if (at != std::string::npos) run.edges = line.substr(at + std::strlen("smooth edges: "));
          at = line.find("shadows: ");
          if (at != std::string::npos) run.shadowTechnique = line.substr(at + std::strlen("shadows: "));
          at = line.find(" on DesertMap_");
          if (run.map.empty() && at != std::string::npos)
            run.map = line.substr(at + 4, line.find(' ', at + 4) - at - 4);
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

/// The game as a player gets it: the Desert level played by its bot, the Main menu, or the
/// program started with no scene (start-up, then the menu).
std::vector<std::string> GameArgs(const Settings& settings, const std::string& scene, const std::string& size,
                                  double seconds, uint64_t seed = 1) {
  std::vector<std::string> args;
  if (!scene.empty()) args = {"--scene", scene};
  if (scene == "Desert") args.push_back("--autoplay");
  std::vector<std::string> rest = {"--size",     size,
                                   "--seconds",  Fixed(seconds, 1),
                                   "--seed",     std::to_string(seed),
                                   "--stats",    "--announce-window",
                                   "--save-dir", settings.saveDir};
  args.insert(args.end(), rest.begin(), rest.end());
  return args;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Mib(long kib) { return static_cast<double>(kib) / 1024.0; }

/// Seconds of the Desert level's opening shot over the town, before the chase camera sits
/// behind the car.
constexpr size_t OPENING_SECONDS = 3;

double Value(const StatsLine& line, const char* key) {
  auto it = line.find(key);
  // Builds that print no median give their mean frame instead.
  if (it == line.end() && std::strcmp(key, "median_ms") == 0) it = line.find("frame_ms");
  return it == line.end() ? 0 : it->second;
}

/// The frames per second the frame work allows (the loop itself waits for the display).
double WorkFps(double medianMs) { return 1000.0 / std::max(medianMs, 1e-3); }

}  // namespace

std::vector<Row> MeasureGameRuns(const Settings& settings) {
  std::vector<Row> rows;
  // A short run first, so that every measured one finds the caches the game keeps.
  Run(settings, GameArgs(settings, "", "1280x720", 0.5));
  std::vector<double> launches;
  double firstSecondWorst = 0;
  std::string frameText, openingText;
  bool framesMet = true, openingMet = true;
  GameRun landscape;
  for (const char* size : {"1280x720", "720x1280"}) {
    GameRun run = Run(settings, GameArgs(settings, "Desert", size, settings.driveSeconds));
    if (!run.ok || run.seconds.size() < OPENING_SECONDS + 3) {
      rows.push_back({"Desert in a window at " + std::string(size), "did not run: " + run.failure, "", false});
      return rows;
    }
    firstSecondWorst = std::max(firstSecondWorst, Value(run.seconds.front(), "worst_ms"));
    std::vector<double> medians, opening;
    double worst = 0;
    for (size_t i = 0; i < run.seconds.size(); ++i) {
      if (i < OPENING_SECONDS) {
        opening.push_back(Value(run.seconds[i], "median_ms"));
        continue;
      }
      medians.push_back(Value(run.seconds[i], "median_ms"));
      worst = std::max(worst, Value(run.seconds[i], "worst_ms"));
    }
    double median = Median(medians), openingMedian = Median(opening);
    framesMet = framesMet && median <= 8 && worst <= 16;
    openingMet = openingMet && WorkFps(openingMedian) >= 60;
    if (!frameText.empty()) frameText += "; ";
    frameText += std::string(size) + ": " + Fixed(median, 1) + " ms median, worst " + Fixed(worst, 1) + " ms";
    if (!openingText.empty()) openingText += "; ";
    openingText += "Desert opening " + std::string(size) + ": " + Fixed(openingMedian, 1) + " ms (" +
                   Fixed(WorkFps(openingMedian), 0) + " fps)";
    if (std::string(size) == "1280x720") landscape = run;
  }
  // The menu's backdrop: the whole town from above behind the menu.
  GameRun menu = Run(settings, GameArgs(settings, "Main", "1280x720", 8));
  if (menu.ok && menu.seconds.size() > 2) {
    std::vector<double> medians;
    for (size_t i = 1; i < menu.seconds.size(); ++i)
      medians.push_back(Value(menu.seconds[i], "median_ms"));
    double median = Median(medians);
    openingText = "Main menu: " + Fixed(median, 1) + " ms (" + Fixed(WorkFps(median), 0) + " fps); " + openingText;
    openingMet = openingMet && WorkFps(median) >= 60;
  } else {
    openingText = "Main menu did not run: " + menu.failure + "; " + openingText;
    openingMet = false;
  }
  // Draw calls with the chase camera behind the car, on every map the level plays.
  uint32_t fewestCalls = ~0u, mostCalls = 0;
  std::string mostMap;
  size_t mapsSeen = 0;
  for (const auto& [map, seed] : settings.seedOfMap) {
    GameRun run = Run(settings, GameArgs(settings, "Desert", "1280x720", OPENING_SECONDS + 4, seed));
    if (!run.ok || run.seconds.size() <= OPENING_SECONDS) continue;
    uint32_t calls = 0;
    for (size_t i = OPENING_SECONDS; i < run.seconds.size(); ++i)
      calls = std::max(calls, static_cast<uint32_t>(Value(run.seconds[i], "draw_calls")));
    ++mapsSeen;
    fewestCalls = std::min(fewestCalls, calls);
    if (calls >= mostCalls) mostCalls = calls, mostMap = run.map.empty() ? map : run.map;
  }
  for (int i = 0; i < 3; ++i) {
    GameRun run = Run(settings, GameArgs(settings, "", "1280x720", 1.2));
    if (!run.ok) continue;
    launches.push_back(run.firstFrameSeconds);
    if (!run.seconds.empty()) firstSecondWorst = std::max(firstSecondWorst, Value(run.seconds.front(), "worst_ms"));
  }
  rows.push_back({"Desert --autoplay frame work in a window (after the opening shot), " + landscape.map, frameText,
                  "<= 8 ms median, worst <= 16 ms, at 1280 x 720 and 720 x 1280", framesMet});
  rows.push_back(
      {"Draw calls at chase height, Desert (whole frame, level screen included; " + std::to_string(mapsSeen) + " maps)",
       mapsSeen ? std::to_string(fewestCalls) + " to " + std::to_string(mostCalls) + " (most on " + mostMap + ")"
                : "no map ran",
       "<= 30 on every map", mapsSeen > 0 && mostCalls <= 30});
  rows.push_back({"The whole town from above (the menu's backdrop, the level's opening shot)", openingText, ">= 60 fps",
                  openingMet});
  int casters = 0;  // the most in a second's last frame: cars and items come and go from view
  for (const StatsLine& second : landscape.seconds)
    casters = std::max(casters, static_cast<int>(Value(second, "shadow_casters")));
  std::string technique = landscape.shadowTechnique.empty() ? "sun's shadow map" : landscape.shadowTechnique;
  rows.push_back({"Shadows of cars, police and items (this renderer)",
                  technique + "; up to " + std::to_string(casters) + " casters in a Desert frame",
                  "cast on every renderer within the budget", casters > 0 && framesMet});
  // Edges: smoothed where the renderer affords it. Where the game leaves them off, what 4x
  // multisampling would cost there decides whether that was right.
  int samples = 0;
  for (const StatsLine& second : landscape.seconds)
    samples = std::max(samples, static_cast<int>(Value(second, "msaa")));
  if (samples > 0) {
    rows.push_back({"Edges (this renderer)", std::to_string(samples) + "x multisampling",
                    "smooth where the GPU allows, on a software renderer only within the budget", true});
  } else {
    GameRun smooth = Run(settings, GameArgs(settings, "Desert", "1280x720", OPENING_SECONDS + 8), {"MIRAGE_MSAA=4"});
    std::vector<double> with, without;
    for (size_t i = OPENING_SECONDS; i < smooth.seconds.size(); ++i)
      with.push_back(Value(smooth.seconds[i], "median_ms"));
    for (size_t i = OPENING_SECONDS; i < landscape.seconds.size(); ++i)
      without.push_back(Value(landscape.seconds[i], "median_ms"));
    double withMs = Median(with), withoutMs = Median(without);
    int smoothSamples = 0;
    for (const StatsLine& second : smooth.seconds)
      smoothSamples = std::max(smoothSamples, static_cast<int>(Value(second, "msaa")));
    // A build that does not multisample when asked has measured nothing.
    bool tried = smooth.ok && !with.empty() && smoothSamples >= 2;
    rows.push_back(
        {"Edges (this renderer)",
         (landscape.edges.empty() ? std::string("not smoothed") : landscape.edges) +
             (tried ? "; 4x multisampling here: " + Fixed(withMs, 1) + " ms median against " + Fixed(withoutMs, 1) +
                          " ms without (+" + Fixed(withMs - withoutMs, 1) + " ms)"
                    : "; 4x multisampling did not run" + (smooth.ok ? std::string() : ": " + smooth.failure)),
         "smooth where the GPU allows, on a software renderer only within the budget", tried && withMs > 8});
  }
  rows.push_back({"First second of a windowed run (Desert, and the game started with no scene)",
                  "worst frame " + Fixed(firstSecondWorst, 1) + " ms", "no frame over 33 ms", firstSecondWorst <= 33});
  double launch = Median(launches);
  rows.push_back({"Launch to first frame (no scene given: start-up, then the menu)",
                  Fixed(launch, 2) + " s (median of " + std::to_string(launches.size()) + ")", "<= 0.2 s",
                  !launches.empty() && launch <= 0.2});
  double peak = Mib(landscape.peakRssKib), own = Mib(landscape.peakPrivateKib);
  rows.push_back({"Peak memory, windowed Desert --autoplay",
                  Fixed(own, 0) + " MiB of its own (" + Fixed(peak, 0) + " MiB resident with the driver's shared code)",
                  "<= 100 MiB", own <= 100});
  return rows;
}

}  // namespace mr::perf
