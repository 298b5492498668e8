// Headless DriveTest frames in this process, as `mirage-run --headless` runs them: the null
// render and audio backends and the fixed 1/60 s clock.
#include <algorithm>
#include <vector>

#include "engine/app/engine_systems.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "engine/platform/launch_options.h"
#include "engine/platform/settings_store.h"
#include "engine/render/render_system.h"
#include "game/content/scenes/scene_registry.h"
#include "measures.h"

namespace mr::perf {
namespace {

constexpr int FRAMES = 3600;  // a minute of game time
constexpr int RUNS = 3;

struct HeadlessRun {
  double medianMs = 0;
  long framesBuilt = 0;
};

HeadlessRun RunDriveTest(const Settings& settings, const std::string& map) {
  LaunchOptions::Set("map", map);
  LaunchOptions::Set("police", "4");
  Application::SetHeadless(true);
  Device::SetScreenSize(1280, 720);
  Random::Seed(1);
  SettingsStore::Main().Open(settings.saveDir + "/headless.db");
  EngineOptions options;
  options.fixedClock = true;
  Engine engine(options);
  InstallEngineSystems(engine);
  RegisterGameScenes(engine);
  engine.LoadScene("DriveTest");
  std::vector<double> frames;
  frames.reserve(FRAMES);
  for (int i = 0; i < FRAMES; ++i) {
    double start = WallSeconds();
    engine.RunFrame(1.0f / 60.0f);
    frames.push_back(WallSeconds() - start);
  }
  std::nth_element(frames.begin(), frames.begin() + FRAMES / 2, frames.end());
  HeadlessRun run;
  run.medianMs = 1000.0 * frames[FRAMES / 2];
  run.framesBuilt = engine.GetSystem<RenderSystem>()->FramesBuilt();
  return run;
}

/// The middle of a few runs: the machine is shared, one run can be unlucky.
HeadlessRun Typical(const Settings& settings, const std::string& map) {
  std::vector<HeadlessRun> runs;
  for (int i = 0; i < RUNS; ++i)
    runs.push_back(RunDriveTest(settings, map));
  std::sort(runs.begin(), runs.end(),
            [](const HeadlessRun& a, const HeadlessRun& b) { return a.medianMs < b.medianMs; });
  return runs[RUNS / 2];
}

}  // namespace

std::vector<Row> MeasureHeadless(const Settings& settings) {
  HeadlessRun big = Typical(settings, "DesertMap_04.csv");
  HeadlessRun small = Typical(settings, "DesertMap_03.csv");
  std::vector<Row> rows;
  double realTime = (1000.0 / 60.0) / std::max(big.medianMs, 1e-6);
  rows.push_back({"Headless frame, DriveTest, 4 police, DesertMap_04",
                  Fixed(big.medianMs, 4) + " ms median (" + Fixed(realTime, 0) + "x real time)",
                  "<= 0.03 ms median (>= 2,000x real time)", big.medianMs <= 0.03 && realTime >= 2000});
  rows.push_back({"Render frames gathered in those headless frames (nothing draws them)",
                  std::to_string(big.framesBuilt) + " of " + std::to_string(FRAMES), "none", big.framesBuilt == 0});
  double growth = big.medianMs / std::max(small.medianMs, 1e-6);
  rows.push_back({"Cost growth with the map, DesertMap_03 (20 x 24) to DesertMap_04 (40 x 40)",
                  Fixed(growth, 2) + "x (" + Fixed(small.medianMs, 4) + " to " + Fixed(big.medianMs, 4) + " ms)",
                  "flat (<= 1.25x)", growth <= 1.25});
  return rows;
}

}  // namespace mr::perf
