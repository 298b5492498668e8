#include "engine/app/runtime.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device.h"
#include "engine/platform/launch_options.h"
#include "engine/platform/settings_store.h"

namespace mr {

std::string ResolveSaveDir(const std::string& flag) {
  if (!flag.empty()) return flag;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/mirage-run";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/mirage-run";
  return "mirage-run-save";
}

std::string SummaryLine(const Engine& engine, double wallSeconds) {
  std::string line = "summary: frames=" + std::to_string(engine.FrameCount()) +
                     " game_seconds=" + Format::F(engine.GameTime(), 2) + " wall_seconds=" + Format::F(wallSeconds, 3) +
                     " errors=" + std::to_string(Log::ErrorCount());
  for (const auto& [key, value] : engine.SummaryValues()) line += " " + key + "=" + value;
  return line;
}

namespace {

int RunHeadless(Engine& engine, const RunOptions& options) {
  const float frame = 1.0f / 60.0f;
  double seconds = options.seconds > 0 ? options.seconds : 10.0;
  // Frames are counted in unscaled time, so a paused game (time scale 0) still ends.
  long frames = static_cast<long>(seconds * 60.0 + 0.5);
  for (long i = 0; i < frames && !engine.QuitRequested(); ++i) engine.RunFrame(frame);
  return 0;
}

}  // namespace

int RunGame(const RunOptions& options, const GameDefinition& game) {
  double wallStart = WallSeconds();
  Log::SetDebugEnabled(options.debug);
  if (!options.dataDir.empty()) {
    DataFolder::SetRoot(options.dataDir);
  } else {
    DataFolder::Locate("/proc/self/exe");
  }
  for (const auto& [name, value] : options.gameFlags) LaunchOptions::Set(name, value);

  bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  bool headless = options.headless || !hasDisplay;
  if (!options.headless && !hasDisplay) Log::Info("no display found: running headless");
  if (!headless) {
    Log::Info("the windowed runtime is not available in this build: running headless");
    headless = true;
  }
  Application::SetHeadless(headless);
  Device::SetScreenSize(options.width, options.height);

  uint64_t seed = options.seed ? *options.seed : 1;
  Random::Seed(seed);

  std::string saveDir = ResolveSaveDir(options.saveDir);
  SettingsStore::Main().Open(saveDir + "/settings.db");

  EngineOptions engineOptions;
  engineOptions.fixedClock = headless;
  Engine engine(engineOptions);
  engine.AddSystem(std::make_unique<PhysicsWorld>());
  game.registerScenes(engine);
  std::string scene = options.scene.empty() ? game.defaultScene : options.scene;
  if (!engine.HasScene(scene)) {
    std::string names;
    for (const std::string& n : engine.SceneNames()) names += (names.empty() ? "" : ", ") + n;
    std::cerr << "mirage-run: unknown scene \"" << scene << "\"; scenes: " << names << "\n";
    return 2;
  }
  Log::Info("starting scene " + scene + " with seed " + std::to_string(seed));
  engine.LoadScene(scene);
  int status = RunHeadless(engine, options);
  engine.NotifyQuit();
  std::cout << SummaryLine(engine, WallSeconds() - wallStart) << std::endl;
  return status;
}

}  // namespace mr
