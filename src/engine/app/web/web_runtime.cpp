// The browser build's runtime: the same engine, systems and scenes as on the desktop, drawn
// on the page's canvas with WebGL2 and heard through OpenAL (Web Audio). The browser owns the
// loop: main sets everything up and returns, and the page calls one frame per animation
// frame. The data folder is packed into the page (/data); the save folder (/save) lives in
// IndexedDB, read before main and written back after every database commit.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/engine_systems.h"
#include "engine/app/frame_stats.h"
#include "engine/app/run_setup.h"
#include "engine/app/runtime.h"
#include "engine/app/web/web_canvas.h"
#include "engine/app/web/web_page.h"
#include "engine/app/window_input.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal/openal_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/platform/database.h"
#include "engine/platform/device.h"
#include "engine/platform/settings_store.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/render_system.h"

namespace mr {
namespace {

constexpr const char* CANVAS = "#canvas";
constexpr const char* SAVE_FOLDER = "/save";

/// Everything a run keeps between animation frames (main has returned by then).
struct WebSession {
  RunOptions options;
  WebCanvas canvas;
  std::unique_ptr<Engine> engine;
  FrameStats stats;
  bool running = true, minimised = false, ended = false, started = false;
  double wallStart = 0, last = 0;
  std::string scene;
  uint64_t commitsStored = 0;
  int awake = -1;         // the wake lock asked for last: -1 not yet, 0 off, 1 on
  double slowStart = -1;  // the stretch of frames the resolution governor is counting
  long slowFrames = 0;
  std::string summary;
};

WebSession* session = nullptr;

const RenderStats& LastRenderStats(Engine& engine) {
  static const RenderStats none;
  RenderSystem* render = engine.GetSystem<RenderSystem>();
  return render ? render->LastFrameStats() : none;
}

std::unique_ptr<RenderBackend> CreateRenderer(const WebCanvas& canvas, std::string* error) {
  GlRenderBackend::Options gl;
  gl.gles = true;
  gl.rendererName = canvas.RendererName();
  return GlRenderBackend::Create(gl, error);
}

/// The pixel ratio and the safe area, in pixels of the drawing buffer (the page measures the
/// safe area in CSS pixels). A --safe-area of the address stays as it was given.
void MeasureScreen(const WebSession& s) {
  float r = s.canvas.PixelRatio();
  Device::SetPixelRatio(r);
  if (s.options.safeArea) return;
  SafeAreaInsets css = WebPage::SafeAreaCss();
  Device::SetSafeArea({css.left * r, css.right * r, css.top * r, css.bottom * r});
}

/// The screen stays awake while the game runs in sight and wants it so.
void UpdateWakeLock(WebSession& s) {
  int awake = Device::KeepScreenOn() && !s.minimised && !s.ended ? 1 : 0;
  if (awake == s.awake) return;
  s.awake = awake;
  WebPage::KeepAwake(awake != 0);
}

WindowEvents ConnectPage(WebSession& s) {
  WindowEvents events = ConnectWindowEvents(*s.engine, s.running, s.minimised);
  std::function<void(bool)> hide = events.minimise;
  events.minimise = [hide, &s](bool hidden) {
    // A hidden tab is a game in the background: paused, silent, and its saves safe.
    hide(hidden);
    WebPage::SuspendSound(hidden);
    if (hidden) WebPage::StoreSaves();
    s.last = WallSeconds();
    s.slowStart = -1;
    UpdateWakeLock(s);
  };
  std::function<void(int, int)> resize = events.resize;
  events.resize = [resize, &s](int w, int h) {
    MeasureScreen(s);  // first: layouts measure again when the size changes
    resize(w, h);
  };
  return events;
}

/// A phone (or a software renderer) that cannot fill every pixel in time gets fewer: after a
/// stretch under 40 frames a second the drawing buffer steps down towards one pixel per CSS
/// pixel. The first seconds, with their loading frames, do not count.
void GovernResolution(WebSession& s, double now) {
  constexpr double STRETCH = 2.0, SLOW_FPS = 40, SETTLE = 3.0;
  if (s.engine->UnscaledTime() < SETTLE || s.canvas.PixelRatio() <= 1.0f) return;
  if (s.slowStart < 0) {
    s.slowStart = now;
    s.slowFrames = 0;
    return;
  }
  ++s.slowFrames;
  if (now - s.slowStart < STRETCH) return;
  double fps = static_cast<double>(s.slowFrames) / (now - s.slowStart);
  s.slowStart = now;
  s.slowFrames = 0;
  if (fps >= SLOW_FPS) return;
  s.canvas.SetMaxPixelRatio(std::max(1.0f, s.canvas.PixelRatio() - 0.5f));
  if (s.canvas.UpdateSize()) {
    Log::Info("frames are slow (" + std::to_string(static_cast<int>(fps)) + " a second): drawing at " +
              std::to_string(s.canvas.Width()) + "x" + std::to_string(s.canvas.Height()));
  }
}

void Finish(WebSession& s) {
  emscripten_cancel_main_loop();
  s.ended = true;
  s.engine->NotifyQuit();
  if (s.options.stats) std::printf("%s\n", s.stats.Summary(WallSeconds()).c_str());
  s.summary = SummaryLine(*s.engine, WallSeconds() - s.wallStart);
  std::printf("%s\n", s.summary.c_str());
  std::fflush(stdout);
  UpdateWakeLock(s);
  WebPage::StoreSaves();
  WebPage::Ended(s.summary);
}

void Frame() {
  WebSession& s = *session;
  if (s.ended) return;
  s.canvas.UpdateSize();
  if (s.canvas.TakeContextRestored()) {
    // Everything on the GPU went with the old context: a new renderer uploads it again.
    WebPage::ForgetGpuObjects();
    std::string error;
    std::unique_ptr<RenderBackend> renderer = CreateRenderer(s.canvas, &error);
    if (renderer) {
      s.engine->GetSystem<RenderSystem>()->SetBackend(std::move(renderer));
      Log::Info("the graphics context is back");
    } else {
      Log::Error(error);
    }
  }
  double now = WallSeconds();
  float dt = static_cast<float>(std::min(now - s.last, 0.25));
  s.last = now;
  if (s.minimised || s.canvas.IsContextLost()) return;

  s.engine->RunFrame(dt);
  double end = WallSeconds();
  s.stats.AddFrame(end, end - now, LastRenderStats(*s.engine));
  if (s.options.stats) {
    std::string line = s.stats.TakeReport(end);
    if (!line.empty()) std::printf("%s\n", line.c_str());
  }

  GovernResolution(s, end);

  const std::string& scene = s.engine->ActiveScene().Name();
  if (!s.started) {
    s.started = true;
    s.scene = scene;
    WebPage::Started(scene);
  } else if (scene != s.scene) {
    s.scene = scene;
    WebPage::SceneChanged(scene);
  }
  if (Database::CommitCount() != s.commitsStored) {
    s.commitsStored = Database::CommitCount();
    WebPage::StoreSaves();
  }
  UpdateWakeLock(s);

  bool timeUp = s.options.seconds > 0 && s.engine->UnscaledTime() >= s.options.seconds;
  if (!s.running || s.engine->QuitRequested() || timeUp) Finish(s);
}

}  // namespace

int RunGame(const RunOptions& options, const GameDefinition& game) {
  static WebSession instance;
  session = &instance;
  WebSession& s = instance;
  s.options = options;
  s.wallStart = WallSeconds();
  UseDataFolder(options);  // the packed /data: the page has no folder beside an executable
  Application::SetHeadless(false);
  uint64_t seed = ApplyRunOptions(options);

  std::string error;
  if (!s.canvas.Open(CANVAS, &error)) {
    Log::Error(error);
    WebPage::Failed(error);
    return 1;
  }
  Log::Info("renderer: " + s.canvas.RendererName());
  MeasureScreen(s);
  Device::SetScreenSize(s.canvas.Width(), s.canvas.Height());
  Device::SetLinkOpener([](const std::string& url) { return WebPage::OpenLink(url); });
  SettingsStore::Main().Open(std::string(SAVE_FOLDER) + "/settings.db");
  s.commitsStored = Database::CommitCount();

  std::unique_ptr<RenderBackend> renderer = CreateRenderer(s.canvas, &error);
  if (!renderer) {
    Log::Error(error);
    WebPage::Failed(error);
    return 1;
  }
  // Browsers hold sound back until the player first touches the page; Web Audio starts then.
  std::unique_ptr<AudioBackend> audio = OpenAlAudioBackend::Create(&error);
  if (!audio) {
    Log::Info(error + ": sound plays silently");
    audio = std::make_unique<NullAudioBackend>();
  }

  EngineOptions engineOptions;
  // As in a desktop window: the clock follows the frames' real times, and a scene built in the
  // background gets a few milliseconds of each frame, so the loading screen keeps drawing.
  engineOptions.fixedClock = true;
  engineOptions.sceneBuildSliceSeconds = 0.006f;
  s.engine = std::make_unique<Engine>(engineOptions);
  InstallEngineSystems(*s.engine, std::move(renderer), std::move(audio));
  s.canvas.Connect(ConnectPage(s));
  std::string scene;
  if (!FindFirstScene(*s.engine, options, game, &scene)) {
    WebPage::Failed("there is no scene \"" + scene + "\"");
    return 2;
  }
  Log::Info("starting scene " + scene + " with seed " + std::to_string(seed));
  s.engine->LoadScene(scene);
  s.last = WallSeconds();
  emscripten_set_main_loop(Frame, 0, EM_FALSE);
  return 0;
}

}  // namespace mr

// What the page and the browser test may ask of the running game.
extern "C" {

/// The summary line of the run so far (or of the ended run).
EMSCRIPTEN_KEEPALIVE const char* mirage_summary() {
  static std::string line;
  if (!mr::session || !mr::session->engine) return "";
  mr::WebSession& s = *mr::session;
  line = s.ended ? s.summary : mr::SummaryLine(*s.engine, mr::WallSeconds() - s.wallStart);
  return line.c_str();
}

/// Where a finger would tap the named object, as "x y" in CSS pixels from the canvas's
/// top-left corner; empty when no active object of that name can be tapped.
EMSCRIPTEN_KEEPALIVE const char* mirage_tap_point(const char* objectName) {
  static std::string point;
  point.clear();
  if (!mr::session || !mr::session->engine || mr::session->ended) return "";
  mr::InputSystem* input = mr::session->engine->GetSystem<mr::InputSystem>();
  mr::GameObject* object = mr::GameObject::Find(objectName);
  std::optional<mr::Vec3> screen = input && object ? input->TapPointOf(object) : std::nullopt;
  if (!screen) return "";
  float x = 0, y = 0;
  mr::session->canvas.ToCssPixels(screen->x, screen->y, &x, &y);
  point = std::to_string(x) + " " + std::to_string(y);
  return point.c_str();
}

/// The screen as the game sees it: "width height top right bottom left" in pixels of the
/// drawing buffer (its size, then the safe area's insets).
EMSCRIPTEN_KEEPALIVE const char* mirage_screen() {
  static std::string text;
  mr::SafeAreaInsets insets = mr::Device::SafeArea();
  text = std::to_string(mr::Device::ScreenWidth()) + " " + std::to_string(mr::Device::ScreenHeight()) + " " +
         mr::Format::F(insets.top, 1) + " " + mr::Format::F(insets.right, 1) + " " + mr::Format::F(insets.bottom, 1) +
         " " + mr::Format::F(insets.left, 1);
  return text.c_str();
}

/// A value of the settings store (fallback when it has none).
EMSCRIPTEN_KEEPALIVE int mirage_setting(const char* key, int fallback) {
  return mr::SettingsStore::Main().GetInt(key, fallback);
}

/// Sets a value of the settings store and saves it at once, as the game's settings do;
/// returns whether the save succeeded (the copy to the browser's storage follows).
EMSCRIPTEN_KEEPALIVE int mirage_set_setting(const char* key, int value) {
  mr::SettingsStore& store = mr::SettingsStore::Main();
  store.SetInt(key, value);
  bool saved = store.Save();
  if (saved && mr::session) {
    mr::session->commitsStored = mr::Database::CommitCount();
    mr::WebPage::StoreSaves();
  }
  return saved ? 1 : 0;
}
}
