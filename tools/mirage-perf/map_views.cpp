// Every shipped map's MapPreview scene in a window in this process, with the GL renderer: held
// at the chase camera's height behind the first start point, and from above with the whole
// town in view.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/app/engine_systems.h"
#include "engine/app/sdl_window.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device.h"
#include "engine/platform/launch_options.h"
#include "engine/platform/settings_store.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/render_system.h"
#include "game/content/scenes/map_preview_scene.h"
#include "measures.h"

namespace mr::perf {
namespace {

// One second of game time at the 1/60 s step. TimeView runs these frames untimed, so whatever a
// change of view sets off in that second stays out of the figures.
constexpr int GLIDE_FRAMES = 60;

// The fps comes from the wall time of the whole timed stretch and the median from single frames,
// so a few slow frames lower the first and hardly move the second. drawCalls is the highest count
// of one timed frame.
struct ViewResult {
  double medianMs = 0, fps = 0;
  uint32_t drawCalls = 0;
};

// While ok is false the figures mean nothing: MeasureMap gave up before both views were timed.
struct MapResult {
  std::string map;
  bool ok = false;
  ViewResult chase, top;
};

// The frame count must be at least 1, since the median is read out of the list of times. With 4
// frames it is the third smallest, at index 4 / 2 = 2.
ViewResult TimeView(Engine& engine, SdlWindow& window, GlRenderBackend& gl, int frames) {
  WindowEvents none;
  auto frame = [&] {
    window.PumpEvents(none);
    engine.RunFrame(1.0f / 60.0f);
    window.Swap();
    // Waiting for GL inside the timed frame charges the drawing to the frame that asked for it,
    // not to a later one.
    gl.Finish();
  };
  for (int i = 0; i < GLIDE_FRAMES; ++i)
    frame();
  std::vector<double> times;
  ViewResult r;
  double start = WallSeconds();
  for (int i = 0; i < frames; ++i) {
    double t0 = WallSeconds();
    frame();
    times.push_back(WallSeconds() - t0);
    r.drawCalls = std::max(r.drawCalls, engine.GetSystem<RenderSystem>()->LastFrameStats().drawCalls);
  }
  r.fps = frames / (WallSeconds() - start);
  std::sort(times.begin(), times.end());
  r.medianMs = 1000.0 * times[times.size() / 2];
  return r;
}

MapResult MeasureMap(const Settings& settings, SdlWindow& window, const std::string& map) {
  MapResult result;
  result.map = map;
  std::string error;
  std::unique_ptr<GlRenderBackend> backend = GlRenderBackend::Create({}, &error);
  if (!backend) return result;
  // Taken before the move below empties backend. TimeView needs it, so it is used only while the
  // engine lives.
  GlRenderBackend* gl = backend.get();
  Random::Seed(1);
  SettingsStore::Main().Open(settings.saveDir + "/views.db");
  LaunchOptions::Set("map", map);
  Engine engine;
  InstallEngineSystems(engine, std::move(backend));
  RegisterMapPreviewScene(engine);
  engine.LoadScene("MapPreview");
  engine.RunFrame(1.0f / 60.0f);
  auto* preview = FindObjectOfType<MapPreviewScene>();
  // Two views are stepped through below, so a preview with fewer counts as a map that did not
  // load.
  if (!preview || !preview->Map() || preview->Views().size() < 2) return result;
  // A hold this long outlasts the timed frames, which leaves the changes of view to the NextView
  // calls.
  preview->holdTime = 1e9f;
  preview->NextView();  // view 1: behind the first start point
  result.chase = TimeView(engine, window, *gl, settings.viewFrames / 2);
  preview->NextView();  // view 2: from above again
  result.top = TimeView(engine, window, *gl, settings.viewFrames);
  result.ok = true;
  return result;
}

}  // namespace

std::vector<Row> MeasureMapViews(const Settings& settings) {
  std::vector<Row> rows;
  SdlWindow window;
  std::string error;
  if (!window.Open("mirage-perf", 1280, 720, false, false, &error)) {
    rows.push_back({"Shipped maps in a window", "no window: " + error, "", false});
    return rows;
  }
  // With vsync on, Swap would wait for the screen and the fps would show its refresh rate instead
  // of the cost of a frame.
  window.SetVsync(false);
  // RunDesert turns headless on for the process, so a run after it has to turn it off.
  Application::SetHeadless(false);
  Device::SetScreenSize(window.Width(), window.Height());
  std::vector<std::string> maps;
  for (const auto& entry : std::filesystem::directory_iterator(DataFolder::Root())) {
    std::string name = entry.path().filename().string();
    if (name.find("Map") != std::string::npos && entry.path().extension() == ".csv") maps.push_back(name);
  }
  // A directory is listed in no fixed order. Sorting keeps the order of the runs, and the map
  // named on a tie, the same each time.
  std::sort(maps.begin(), maps.end());
  std::vector<MapResult> results;
  for (const std::string& map : maps) {
    MapResult r = MeasureMap(settings, window, map);
    if (!r.ok) {
      rows.push_back({"MapPreview of " + map, "did not load", "", false});
      return rows;
    }
    results.push_back(r);
  }
  auto callsOf = [](const MapResult& r) { return r.chase.drawCalls; };
  auto fewest = std::min_element(results.begin(), results.end(),
                                 [&](const MapResult& a, const MapResult& b) { return callsOf(a) < callsOf(b); });
  auto most = std::max_element(results.begin(), results.end(),
                               [&](const MapResult& a, const MapResult& b) { return callsOf(a) < callsOf(b); });
  rows.push_back(
      {"Draw calls at chase height on the shipped maps (" + std::to_string(results.size()) + " maps)",
       std::to_string(callsOf(*fewest)) + " to " + std::to_string(callsOf(*most)) + " (most on " + most->map + ")",
       "<= 30 on every map", callsOf(*most) <= 30});
  // The lowest fps decides for all: when it reaches 60, every map does.
  auto slowest = std::min_element(results.begin(), results.end(),
                                  [](const MapResult& a, const MapResult& b) { return a.top.fps < b.top.fps; });
  rows.push_back({"The whole town from above (MapPreview's top view)",
                  Fixed(slowest->top.fps, 0) + " fps, " + Fixed(slowest->top.medianMs, 1) +
                      " ms median, on the slowest map (" + slowest->map + ")",
                  ">= 60 fps on every map", slowest->top.fps >= 60});
  return rows;
}

}  // namespace mr::perf
