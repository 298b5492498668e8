// Headless frames of the Desert level in this process, as `mirage-run --headless --scene Desert
// --autoplay` runs them: the null render and audio backends and the fixed 1/60 s clock, the bot
// playing level after level. Each frame is counted for the map its level is on.
#include <algorithm>
#include <map>
#include <vector>

#include "engine/app/engine_systems.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "engine/platform/launch_options.h"
#include "engine/platform/settings_store.h"
#include "engine/render/render_system.h"
#include "game/content/scenes/scene_registry.h"
#include "game/level_play/desert_scene_manager.h"
#include "measures.h"

namespace mr::perf {
namespace {

constexpr int FRAMES = 3600;  // a minute of game time
constexpr int SEEDS = 8;
/// Seeds tried to find one that starts on each map.
constexpr int MAP_SEEDS = 60;
constexpr size_t DESERT_MAP_COUNT = 6;  // DesertMap_01 to _06
/// The smallest shipped map (20 x 24) and the largest (40 x 40).
const char* const SMALL_MAP = "DesertMap_03.csv";
const char* const LARGE_MAP = "DesertMap_04.csv";

struct HeadlessRuns {
  std::map<std::string, std::vector<double>> framesByMap;
  std::map<std::string, uint64_t> firstSeedOfMap;  // a seed whose first level is on the map
  long framesBuilt = 0, frames = 0;
  double wallSeconds = 0;  // of every frame, loads included
};

/// Runs frames until the level's map is known, or a minute of them timing each.
void RunDesert(const Settings& settings, uint64_t seed, HeadlessRuns& runs, bool timed) {
  LaunchOptions::Set("autoplay", "");
  Application::SetHeadless(true);
  Device::SetScreenSize(1280, 720);
  Random::Seed(seed);
  SettingsStore::Main().Open(settings.saveDir + "/headless-" + std::to_string(seed) + ".db");
  EngineOptions options;
  options.fixedClock = true;
  Engine engine(options);
  InstallEngineSystems(engine);
  RegisterGameScenes(engine);
  engine.LoadScene("Desert");
  Ref<DesertSceneManager> manager;
  bool firstLevel = true;
  for (int i = 0; i < FRAMES; ++i) {
    double start = WallSeconds();
    engine.RunFrame(1.0f / 60.0f);
    double seconds = WallSeconds() - start;
    runs.wallSeconds += seconds;
    if (!manager.Get()) manager = Ref<DesertSceneManager>(FindObjectOfType<DesertSceneManager>());
    const DesertSceneManager* level = manager.Get();
    if (!level || level->mapFile.empty()) continue;  // a scene being loaded
    runs.framesByMap[level->mapFile].push_back(seconds);
    if (firstLevel) runs.firstSeedOfMap.emplace(level->mapFile, seed);
    firstLevel = false;
    if (!timed) return;
  }
  runs.framesBuilt += engine.GetSystem<RenderSystem>()->FramesBuilt();
  runs.frames += FRAMES;
}

double MedianMs(std::vector<double> frames) {
  if (frames.empty()) return 0;
  std::nth_element(frames.begin(), frames.begin() + static_cast<long>(frames.size() / 2), frames.end());
  return 1000.0 * frames[frames.size() / 2];
}

}  // namespace

std::vector<Row> MeasureHeadless(Settings& settings) {
  // A seed for each map first, so that the smallest and the largest map are both timed.
  HeadlessRuns lookup;
  for (uint64_t seed = 1; seed <= MAP_SEEDS && lookup.firstSeedOfMap.size() < DESERT_MAP_COUNT; ++seed)
    RunDesert(settings, seed, lookup, false);
  settings.seedOfMap = lookup.firstSeedOfMap;
  std::vector<uint64_t> seeds;
  for (uint64_t seed = 1; seed <= SEEDS; ++seed)
    seeds.push_back(seed);
  for (const char* map : {SMALL_MAP, LARGE_MAP}) {
    auto it = lookup.firstSeedOfMap.find(map);
    if (it != lookup.firstSeedOfMap.end() && it->second > SEEDS) seeds.push_back(it->second);
  }
  HeadlessRuns runs;
  for (uint64_t seed : seeds)
    RunDesert(settings, seed, runs, true);
  std::vector<double> all;
  std::map<std::string, double> medianOfMap;
  for (const auto& [map, frames] : runs.framesByMap) {
    all.insert(all.end(), frames.begin(), frames.end());
    if (frames.size() >= 600) medianOfMap[map] = MedianMs(frames);  // ten seconds or more
  }
  double realTime = (1000.0 / 60.0) / std::max(MedianMs(all), 1e-9);
  double overall = runs.frames / 60.0 / std::max(runs.wallSeconds, 1e-9);
  std::vector<Row> rows;
  double median = MedianMs(all);
  rows.push_back({"Headless frame, Desert --autoplay (" + std::to_string(seeds.size()) + " seeds, a minute each)",
                  Fixed(median, 4) + " ms median (" + Fixed(realTime, 0) + "x real time; " + Fixed(overall, 0) +
                      "x over the whole runs, loads included)",
                  "<= 0.03 ms median (>= 2,000x real time)", median <= 0.03 && realTime >= 2000});
  rows.push_back({"Render frames gathered in those headless frames (nothing draws them)",
                  std::to_string(runs.framesBuilt) + " of " + std::to_string(runs.frames), "none",
                  runs.framesBuilt == 0});
  std::string perMap;
  for (const auto& [map, ms] : medianOfMap)
    perMap += (perMap.empty() ? "" : ", ") + map.substr(0, map.size() - 4) + " " + Fixed(ms, 4);
  if (medianOfMap.count(SMALL_MAP) && medianOfMap.count(LARGE_MAP)) {
    double growth = medianOfMap[LARGE_MAP] / std::max(medianOfMap[SMALL_MAP], 1e-6);
    rows.push_back({"Cost growth with the map, DesertMap_03 (20 x 24) to DesertMap_04 (40 x 40)",
                    Fixed(growth, 2) + "x (median ms: " + perMap + ")", "flat (<= 1.25x)", growth <= 1.25});
  } else {
    rows.push_back({"Cost growth with the map, DesertMap_03 to DesertMap_04",
                    "not both played in these seeds (median ms: " + perMap + ")", "flat (<= 1.25x)", false});
  }
  return rows;
}

}  // namespace mr::perf
