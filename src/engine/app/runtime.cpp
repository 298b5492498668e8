#include "engine/app/runtime.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "engine/anim/animation_system.h"
#include "engine/app/sdl_window.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device.h"
#include "engine/platform/launch_options.h"
#include "engine/platform/settings_store.h"
#include "engine/render/render_system.h"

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

constexpr float FIXED_FRAME = 1.0f / 60.0f;

int RunHeadless(Engine& engine, const RunOptions& options) {
  double seconds = options.seconds > 0 ? options.seconds : 10.0;
  // Frames are counted in unscaled time, so a paused game (time scale 0) still ends.
  long frames = static_cast<long>(seconds * 60.0 + 0.5);
  for (long i = 0; i < frames && !engine.QuitRequested(); ++i) engine.RunFrame(FIXED_FRAME);
  return 0;
}

bool SaveScreenshot(const SdlWindow& window, const std::string& path) {
  int w = 0, h = 0;
  std::vector<uint8_t> pixels = window.ReadPixels(&w, &h);
  if (!WritePng(path, pixels, w, h)) {
    Log::Error("cannot write the screenshot " + path);
    return false;
  }
  Log::Info("screenshot saved to " + path + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
  return true;
}

/// Runs frames in the window (visible, or hidden for a screenshot) until the game quits, the
/// asked time has passed or the screenshot is taken.
int RunWindowed(Engine& engine, SdlWindow& window, const RunOptions& options, bool fixedClock) {
  bool running = true;
  WindowEvents events;
  events.quit = [&] { running = false; };
  events.focus = [](bool focused) { Application::SetFocused(focused); };
  events.minimise = [](bool minimised) { Application::SetPaused(minimised); };
  events.resize = [](int w, int h) { Device::SetScreenSize(w, h); };
  Device::SetScreenSize(window.Width(), window.Height());

  double last = WallSeconds();
  double statsStart = last;
  long statsFrames = 0;
  double statsWork = 0;
  while (running && !engine.QuitRequested()) {
    double frameStart = WallSeconds();
    window.PumpEvents(events);
    float dt = fixedClock ? FIXED_FRAME : static_cast<float>(std::min(frameStart - last, 0.25));
    last = frameStart;
    // The desert's sand colour behind everything the cameras draw.
    glClearColor(0.87f, 0.74f, 0.52f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    engine.RunFrame(dt);
    if (!options.screenshot.empty() && engine.GameTime() + 1e-4 >= options.screenshotAt) {
      return SaveScreenshot(window, options.screenshot) ? 0 : 1;
    }
    window.Swap();
    double work = WallSeconds() - frameStart;
    statsWork += work;
    ++statsFrames;
    if (options.stats && WallSeconds() - statsStart >= 1.0) {
      double span = WallSeconds() - statsStart;
      std::printf("stats: fps=%.1f frame_ms=%.2f\n", statsFrames / span, 1000.0 * statsWork / statsFrames);
      std::fflush(stdout);
      statsStart = WallSeconds();
      statsFrames = 0;
      statsWork = 0;
    }
    if (options.seconds > 0 && engine.UnscaledTime() >= options.seconds) break;
    if (!window.HasVsync() && !fixedClock) {
      double wait = FIXED_FRAME - (WallSeconds() - frameStart);
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
  }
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
  bool wantScreenshot = !options.screenshot.empty();
  if (wantScreenshot && !hasDisplay) {
    std::cerr << "mirage-run: a screenshot needs a display (run under xvfb-run)\n";
    return 1;
  }
  // A screenshot is taken from a hidden window in headless runs.
  SdlWindow window;
  if (!headless || wantScreenshot) {
    std::string error;
    if (!window.Open("Mirage Run", options.width, options.height, options.gles, headless, &error)) {
      if (wantScreenshot) {
        std::cerr << "mirage-run: " << error << "\n";
        return 1;
      }
      Log::Warning(error + "; running headless");
      headless = true;
    } else {
      Log::Info("renderer: " + window.RendererName());
    }
  }
  bool fixedClock = headless || wantScreenshot;
  Application::SetHeadless(headless);
  Device::SetScreenSize(options.width, options.height);

  uint64_t seed = options.seed ? *options.seed : 1;
  Random::Seed(seed);

  std::string saveDir = ResolveSaveDir(options.saveDir);
  SettingsStore::Main().Open(saveDir + "/settings.db");

  EngineOptions engineOptions;
  engineOptions.fixedClock = fixedClock;
  Engine engine(engineOptions);
  // Contacts in the physics steps, input before Update (taps reach Update), animation after
  // Update, then audio and rendering.
  engine.AddSystem(std::make_unique<PhysicsWorld>());
  engine.AddSystem(std::make_unique<InputSystem>());
  engine.AddSystem(std::make_unique<AnimationSystem>());
  engine.AddSystem(std::make_unique<AudioSystem>());
  engine.AddSystem(std::make_unique<RenderSystem>());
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
  int status = window.IsOpen() ? RunWindowed(engine, window, options, fixedClock) : RunHeadless(engine, options);
  engine.NotifyQuit();
  std::cout << SummaryLine(engine, WallSeconds() - wallStart) << std::endl;
  return status;
}

}  // namespace mr
