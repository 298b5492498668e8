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
#include "engine/app/input_replay.h"
#include "engine/app/run_setup.h"
#include "engine/app/sdl_window.h"
#include "engine/app/watchdog.h"
#include "engine/app/window_input.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal/openal_audio_backend.h"
#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device.h"
#include "engine/platform/settings_store.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/render_system.h"

namespace mr {

namespace {

constexpr float FIXED_FRAME = 1.0f / 60.0f;

const RenderStats& LastRenderStats(Engine& engine) {
  static const RenderStats none;
  RenderSystem* render = engine.GetSystem<RenderSystem>();
  return render ? render->LastFrameStats() : none;
}

/// What feeds a run besides the window: a script or recording, and the recorder.
struct RunInput {
  ScriptedInput* script = nullptr;
  InputRecorder* recorder = nullptr;
  /// Events from the window since the last frame (applied before it).
  std::vector<InputScriptEvent> pending;

  /// Applies what belongs to the coming frame and returns its length.
  float BeginFrame(Engine& engine, float dt) {
    std::vector<InputScriptEvent> applied;
    for (const InputScriptEvent& e : pending) {
      if (ApplyInputEvent(engine, e)) applied.push_back(e);
    }
    pending.clear();
    if (script) dt = script->BeginFrame(engine, dt, &applied);
    if (recorder) recorder->BeginFrame(engine, dt, applied);
    return dt;
  }
  void EndFrame(Engine& engine) {
    if (recorder) recorder->EndFrame(engine);
  }
  bool Replaying() const { return script && script->DrivesFrames(); }
};

// Runs a frame with what the input feeds it, under the watchdog when there is one.
void WatchedFrame(Engine& engine, Watchdog* watchdog, RunInput& input, float dt) {
  if (watchdog) watchdog->FrameStarted(engine.FrameCount() + 1, engine.ActiveScene().Name());
  dt = input.BeginFrame(engine, dt);
  engine.RunFrame(dt);
  input.EndFrame(engine);
  if (watchdog) watchdog->FrameEnded();
}

int RunHeadless(Engine& engine, const RunOptions& options, RunInput& input, FrameStats& stats, Watchdog* watchdog) {
  double seconds = options.seconds > 0 ? options.seconds : 10.0;
  // Frames are counted in unscaled time, so a paused game (time scale 0) still ends; a
  // recording runs its own frames (or up to --seconds of them).
  long frames = static_cast<long>(seconds * 60.0 + 0.5);
  for (long i = 0; !engine.QuitRequested(); ++i) {
    if (input.Replaying()) {
      if (input.script->FramesDone() || (options.seconds > 0 && engine.UnscaledTime() >= options.seconds)) break;
    } else if (i >= frames) {
      break;
    }
    double start = WallSeconds();
    WatchedFrame(engine, watchdog, input, FIXED_FRAME);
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
int RunWindowed(Engine& engine, SdlWindow& window, const RunOptions& options, bool fixedClock, RunInput& input,
                FrameStats& stats, Watchdog* watchdog) {
  bool running = true, minimised = false;
  WindowEvents events = ConnectWindowEvents(engine, running, minimised, &input.pending);
  if (fixedClock || input.Replaying()) {
    // A screenshot run or a replay is reproducible: a mouse or key that happens to reach its
    // window is ignored.
    events.pointerDown = nullptr;
    events.pointerUp = nullptr;
    events.pointerMove = nullptr;
    events.key = nullptr;
    events.back = nullptr;
    events.focus = nullptr;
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
    if (input.Replaying() && input.script->FramesDone()) break;
    float dt = fixedClock ? FIXED_FRAME : static_cast<float>(std::min(frameStart - last, 0.25));
    last = frameStart;
    bool first = engine.FrameCount() == 0;
    WatchedFrame(engine, watchdog, input, dt);
    // A game paused by a zero time scale (an ad on screen) still gets its picture: the seconds
    // of frames count too.
    bool due = engine.GameTime() + 1e-4 >= options.screenshotAt || engine.UnscaledTime() + 1e-4 >= options.screenshotAt;
    if (!options.screenshot.empty() && due) {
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
  UseDataFolder(options);
  uint64_t seed = ApplyRunOptions(options);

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
  if (window.IsOpen()) Device::SetScreenSize(window.Width(), window.Height());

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
  // Every run's clock follows the frame times it is given, so a windowed run, whose frames last
  // what they last, comes out the same again when its frame times are replayed.
  engineOptions.fixedClock = true;
  // A scene built in the background gets a few milliseconds of each real frame; with a fixed
  // clock (and in a replay, which gives each frame its recorded share) the share is fixed.
  if (!fixedClock) engineOptions.sceneBuildSliceSeconds = 0.006f;
  Engine engine(engineOptions);
  // Sound follows game time exactly in headless and screenshot runs: the null backend.
  InstallEngineSystems(engine, std::move(renderBackend), ChooseAudio(window.IsOpen() && !fixedClock));
  std::string scene;
  if (!FindFirstScene(engine, options, game, &scene)) return 2;
  std::unique_ptr<ScriptedInput> script;
  if (options.inputScript) script = std::make_unique<ScriptedInput>(*options.inputScript);
  InputRecorder recorder;
  RunInput input;
  input.script = script.get();
  if (!options.recordFile.empty()) {
    bool withFrames = !fixedClock || input.Replaying();
    std::string header = "# mirage-run recording: replay it with --input " + options.recordFile + " --seed " +
                         std::to_string(seed) + (options.scene.empty() ? "" : " --scene " + options.scene);
    for (const auto& [name, value] : options.gameFlags) {
      bool isSwitch = std::any_of(game.flags.begin(), game.flags.end(),
                                  [&name = name](const GameFlag& f) { return f.name == name && f.isSwitch; });
      header += " --" + name + (isSwitch ? "" : " " + value);
    }
    header += withFrames ? "\n# a windowed run: every frame with its real seconds" : "";
    std::string error;
    if (!recorder.Open(options.recordFile, header, withFrames, &error)) {
      std::cerr << "mirage-run: " << error << "\n";
      return 2;
    }
    input.recorder = &recorder;
    InputScriptEvent screen;
    screen.kind = InputScriptEvent::Kind::Screen;
    screen.x = static_cast<float>(Device::ScreenWidth());
    screen.y = static_cast<float>(Device::ScreenHeight());
    input.pending.push_back(screen);
  }
  // The game sees the run it replays: a windowed one, on the screen the recorded run had.
  if (script && script->DrivesFrames()) Application::SetHeadless(false);
  if (int w = 0, h = 0; script && script->InitialScreen(w, h)) Device::SetScreenSize(w, h);
  Log::Info("starting scene " + scene + " with seed " + std::to_string(seed));
  std::unique_ptr<Watchdog> watchdog = options.watchdog > 0 ? std::make_unique<Watchdog>(options.watchdog) : nullptr;
  if (watchdog) watchdog->FrameStarted(0, scene);
  engine.LoadScene(scene);
  if (watchdog) watchdog->FrameEnded();
  FrameStats stats;
  int status = window.IsOpen() ? RunWindowed(engine, window, options, fixedClock, input, stats, watchdog.get())
                               : RunHeadless(engine, options, input, stats, watchdog.get());
  watchdog.reset();
  recorder.Close();
  engine.NotifyQuit();
  if (options.stats) std::cout << stats.Summary(WallSeconds()) << "\n";
  std::cout << SummaryLine(engine, WallSeconds() - wallStart) << std::endl;
  // A run that logged errors (a scene that could not start, a callback that failed) did not go
  // as it should: its status says so.
  if (status == 0 && Log::ErrorCount() > 0) status = 1;
  return status;
}

}  // namespace mr
