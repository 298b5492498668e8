#include "engine/app/runtime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "engine/app/engine_systems.h"
#include "engine/app/frame_stats.h"
#include "engine/app/sdl_window.h"
#include "engine/app/window_input.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal/openal_audio_backend.h"
#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device.h"
#include "engine/platform/launch_options.h"
#include "engine/platform/settings_store.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/glyph_atlas.h"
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
  for (const auto& [key, value] : engine.SummaryValues())
    line += " " + key + "=" + value;
  return line;
}

namespace {

constexpr float FIXED_FRAME = 1.0f / 60.0f;

const RenderStats& LastRenderStats(Engine& engine) {
  static const RenderStats none;
  RenderSystem* render = engine.GetSystem<RenderSystem>();
  return render ? render->LastFrameStats() : none;
}

int RunHeadless(Engine& engine, const RunOptions& options, FrameStats& stats) {
  double seconds = options.seconds > 0 ? options.seconds : 10.0;
  // Frames are counted in unscaled time, so a paused game (time scale 0) still ends.
  long frames = static_cast<long>(seconds * 60.0 + 0.5);
  for (long i = 0; i < frames && !engine.QuitRequested(); ++i) {
    double start = WallSeconds();
    engine.RunFrame(FIXED_FRAME);
    double now = WallSeconds();
    stats.AddFrame(now, now - start);
  }
  // Nothing draws a headless frame: the draw counts are those of the last one, counted once.
  if (options.stats) stats.SetRenderStats(LastRenderStats(engine));
  return 0;
}

bool SaveScreenshot(Engine& engine, const std::string& path) {
  RenderSystem* render = engine.GetSystem<RenderSystem>();
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
  if (!render || !render->Backend().CaptureFrame(pixels, w, h)) {
    std::cerr << "mirage-run: no frame was drawn to save as " << path << "\n";
    return false;
  }
  if (!WritePng(path, pixels, w, h)) {
    std::cerr << "mirage-run: cannot write the screenshot " << path << "\n";
    return false;
  }
  Log::Info("screenshot saved to " + path + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
  return true;
}

/// Runs frames in the window (visible, or hidden for a screenshot) until the game quits, the
/// asked time has passed or the screenshot is taken.
int RunWindowed(Engine& engine, SdlWindow& window, const RunOptions& options, bool fixedClock, FrameStats& stats) {
  bool running = true, minimised = false;
  WindowEvents events = ConnectWindowEvents(engine, running, minimised);
  if (fixedClock) {
    // A screenshot run is reproducible: a mouse or key that happens to reach its window is ignored.
    events.pointerDown = nullptr;
    events.pointerUp = nullptr;
    events.pointerMove = nullptr;
    events.key = nullptr;
    events.back = nullptr;
  }
  Device::SetScreenSize(window.Width(), window.Height());
  // Without vsync (or with a driver that ignores it) the loop sleeps to the display's rate.
  const double period = 1.0 / (window.RefreshRate() + 2.0);

  double last = WallSeconds();
  while (running && !engine.QuitRequested()) {
    if (minimised && !Application::RunInBackground() && !fixedClock) {
      window.WaitEvents(events, 100);
      last = WallSeconds();  // the time spent minimised is not a frame
      continue;
    }
    double frameStart = WallSeconds();
    window.PumpEvents(events);
    float dt = fixedClock ? FIXED_FRAME : static_cast<float>(std::min(frameStart - last, 0.25));
    last = frameStart;
    bool first = engine.FrameCount() == 0;
    engine.RunFrame(dt);
    if (!options.screenshot.empty() && engine.GameTime() + 1e-4 >= options.screenshotAt) {
      return SaveScreenshot(engine, options.screenshot) ? 0 : 1;
    }
    if (first) {
      // The first frame (the scene's Start, first uploads) is drawn before the window shows:
      // it belongs to start-up, and the frames the player sees follow each other evenly.
      window.Show();
      window.PumpEvents(events);
    }
    window.Swap();
    if (options.announceWindow && first) {
      // Scripts that drive the window wait for this line instead of guessing a delay.
      std::printf("window: shown %llu\n", static_cast<unsigned long long>(window.NativeId()));
      std::fflush(stdout);
    }
    double now = WallSeconds();
    if (first) {
      last = now;
      continue;
    }
    stats.AddFrame(now, now - frameStart, LastRenderStats(engine));
    if (options.stats) {
      std::string line = stats.TakeReport(now);
      if (!line.empty()) std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    }
    if (options.seconds > 0 && engine.UnscaledTime() >= options.seconds) break;
    if (!fixedClock) {
      double wait = period - (WallSeconds() - frameStart);
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
  }
  return 0;
}

/// The sound card backend for a windowed run, or the null one (with a line saying why).
std::unique_ptr<AudioBackend> ChooseAudio(bool windowed) {
  if (!windowed) return std::make_unique<NullAudioBackend>();
  if (OpenAlAudioBackend::ChooseNullDriverIfNoDevice()) Log::Info("no sound device found: sound plays silently");
  std::string error;
  std::unique_ptr<OpenAlAudioBackend> openal = OpenAlAudioBackend::Create(&error);
  if (!openal) {
    Log::Info(error + ": sound plays silently");
    return std::make_unique<NullAudioBackend>();
  }
  Log::Debug("sound device: " + openal->DeviceName());
  return openal;
}

}  // namespace

int RunGame(const RunOptions& options, const GameDefinition& game) {
  double wallStart = WallSeconds();
  Log::SetDebugEnabled(options.debug);
  UseDataFolder(options);
  for (const auto& [name, value] : options.gameFlags)
    LaunchOptions::Set(name, value);

  bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  bool headless = options.headless || !hasDisplay;
  if (!options.headless && !hasDisplay) Log::Info("no display found: running headless");
  bool wantScreenshot = !options.screenshot.empty();
  if (wantScreenshot && !hasDisplay) {
    std::cerr << "mirage-run: a screenshot needs a display (run under xvfb-run)\n";
    return 1;
  }
  // What start-up can do while the window opens, it does on worker threads: the sounds a
  // windowed run plays, and the glyph atlas (kept in the save folder) that drawn text needs.
  std::string saveDir = ResolveSaveDir(options.saveDir);
  if (!headless || wantScreenshot) GlyphAtlas::PrepareInBackground(saveDir + "/cache");
  if (!headless && !wantScreenshot) SoundLibrary::MakeInBackground();

  // A screenshot is taken from a hidden window in headless runs.
  SdlWindow window;
  if (!headless || wantScreenshot) {
    std::string error;
    if (!window.Open("Mirage Run", options.width, options.height, options.gles, headless, &error, true)) {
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

  SettingsStore::Main().Open(saveDir + "/settings.db");

  std::unique_ptr<RenderBackend> renderBackend;
  if (window.IsOpen()) {
    GlRenderBackend::Options glOptions;
    glOptions.gles = window.IsGles();
    glOptions.offscreen = headless;  // a hidden window has no picture of its own to read back
    std::string error;
    renderBackend = GlRenderBackend::Create(glOptions, &error);
    if (!renderBackend) {
      std::cerr << "mirage-run: " << error << "\n";
      return 1;
    }
  }

  EngineOptions engineOptions;
  engineOptions.fixedClock = fixedClock;
  Engine engine(engineOptions);
  // Sound follows game time exactly in headless and screenshot runs: the null backend.
  InstallEngineSystems(engine, std::move(renderBackend), ChooseAudio(window.IsOpen() && !fixedClock));
  game.registerScenes(engine);
  std::string scene = options.scene.empty() ? game.defaultScene : options.scene;
  if (!engine.HasScene(scene)) {
    std::string names;
    for (const std::string& n : engine.SceneNames())
      names += (names.empty() ? "" : ", ") + n;
    std::cerr << "mirage-run: unknown scene \"" << scene << "\"; scenes: " << names << "\n";
    return 2;
  }
  Log::Info("starting scene " + scene + " with seed " + std::to_string(seed));
  engine.LoadScene(scene);
  FrameStats stats;
  int status =
      window.IsOpen() ? RunWindowed(engine, window, options, fixedClock, stats) : RunHeadless(engine, options, stats);
  engine.NotifyQuit();
  if (options.stats) std::cout << stats.Summary(WallSeconds()) << "\n";
  std::cout << SummaryLine(engine, WallSeconds() - wallStart) << std::endl;
  // A run that logged errors (a scene that could not start, a callback that failed) did not go
  // as it should: its status says so.
  if (status == 0 && Log::ErrorCount() > 0) status = 1;
  return status;
}

}  // namespace mr
