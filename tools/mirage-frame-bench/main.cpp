// mirage-frame-bench: times whole frames in a real window with the GL renderer and prints the
// frame time, frames per second and draw calls. By default the scene is the game's level,
// "Desert", played by the level's bot on Easy (the chase camera over a whole town, the police,
// the items, the level screen with its mini map), with and without the sun's shadow map;
// --scene Main times the menu over its backdrop, --dialog the pause card over the blurred level,
// and --map NAME the MapPreview scene of that map, held at the chase camera's height and from
// above. Run it on the software renderer with two threads, as the README does:
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" taskset -c 0,1 build/release/tools/mirage-frame-bench
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/engine_systems.h"
#include "engine/app/sdl_window.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device.h"
#include "engine/platform/launch_options.h"
#include "engine/platform/settings_store.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/render_system.h"
#include "game/content/scenes/map_preview_scene.h"
#include "game/content/scenes/scene_registry.h"
#include "game/level_play/desert_scene_manager.h"

namespace {

struct BenchOptions {
  std::string scene = "Desert";
  std::string difficulty = "easy";
  int frames = 300;
  int warmup = 60;
  int width = 1280, height = 720;
  bool gles = false;
  bool dialog = false;
  std::string map;
  std::string shadows = "both";
  /// With a map: "chase", "top" or both (empty).
  std::string view;
};

const char* USAGE =
    "usage: mirage-frame-bench [--scene Desert|Main] [--difficulty D] [--dialog] [--map NAME [--view chase|top]]\n"
    "                          [--frames N] [--size WxH] [--gles] [--shadows on|off|both]\n"
    "  --scene NAME        the level played by its bot (Desert, the default) or the menu (Main)\n"
    "  --difficulty D      the level's difficulty: easy (default), normal, hard or extreme\n"
    "  --dialog            the level's pause card over the blurred level\n"
    "  --map NAME          the MapPreview scene of this map instead, at chase height and from above\n"
    "  --view WHICH        with --map, only the chase or the top view\n"
    "  --frames N          frames timed for each setting, after 60 warm-up frames (default 300)\n"
    "  --size WxH          window size (default 1280x720)\n"
    "  --gles              an OpenGL ES 3.0 context\n"
    "  --shadows WHICH     time with the sun's shadow map, without it, or both (default both)\n";

bool ParseInt(const std::string& text, int lo, int hi, int* out) {
  std::istringstream in(text);
  int v = 0;
  char extra = 0;
  if (!(in >> v) || (in >> extra) || v < lo || v > hi) return false;
  *out = v;
  return true;
}

/// Returns 0 when parsed, else the exit status (2 for a wrong flag).
int Parse(int argc, char** argv, BenchOptions& o) {
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(flag + " needs " + what);
      return argv[++i];
    };
    try {
      if (flag == "--scene") {
        o.scene = value("Desert or Main");
        if (o.scene != "Desert" && o.scene != "Main") throw std::runtime_error("--scene wants Desert or Main");
      } else if (flag == "--difficulty") {
        o.difficulty = value("easy, normal, hard or extreme");
        if (o.difficulty != "easy" && o.difficulty != "normal" && o.difficulty != "hard" && o.difficulty != "extreme") {
          throw std::runtime_error("--difficulty wants easy, normal, hard or extreme");
        }
      } else if (flag == "--frames") {
        if (!ParseInt(value("a number"), 1, 100000, &o.frames)) throw std::runtime_error("--frames wants 1 to 100000");
      } else if (flag == "--size") {
        std::string v = value("WIDTHxHEIGHT");
        size_t x = v.find_first_of("xX");
        if (x == std::string::npos || !ParseInt(v.substr(0, x), 64, 16384, &o.width) ||
            !ParseInt(v.substr(x + 1), 64, 16384, &o.height)) {
          throw std::runtime_error("--size wants WIDTHxHEIGHT, for example 1280x720, got " + v);
        }
      } else if (flag == "--gles") {
        o.gles = true;
      } else if (flag == "--dialog") {
        o.dialog = true;
      } else if (flag == "--map") {
        o.map = value("a map file name");
      } else if (flag == "--view") {
        o.view = value("chase or top");
        if (o.view != "chase" && o.view != "top") throw std::runtime_error("--view wants chase or top");
      } else if (flag == "--shadows") {
        o.shadows = value("on, off or both");
        if (o.shadows != "on" && o.shadows != "off" && o.shadows != "both") {
          throw std::runtime_error("--shadows wants on, off or both");
        }
      } else if (flag == "--help" || flag == "-h") {
        std::cout << USAGE;
        return 1;
      } else {
        throw std::runtime_error("unknown flag " + flag);
      }
    } catch (const std::exception& e) {
      std::cerr << "mirage-frame-bench: " << e.what() << "\n" << USAGE;
      return 2;
    }
  }
  return 0;
}

/// Processor seconds used by every thread of the process so far (the driver's threads too).
double ProcessSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

struct Result {
  double medianMs = 0, meanMs = 0, p95Ms = 0, fps = 0, cpuMs = 0, workMs = 0;
  uint32_t drawCalls = 0, triangles = 0, instances = 0;
};

/// One frame as the windowed runtime draws it; returns the seconds until the commands were
/// issued (the game and the driver's vertex work), the rest being the wait for the rasteriser.
double Frame(mr::Engine& engine, mr::SdlWindow& window) {
  mr::WindowEvents none;
  double t0 = mr::WallSeconds();
  window.PumpEvents(none);
  engine.RunFrame(1.0f / 60.0f);
  double issued = mr::WallSeconds() - t0;
  window.Swap();
  return issued;
}

Result TimeFrames(mr::Engine& engine, mr::SdlWindow& window, mr::GlRenderBackend& gl, const BenchOptions& o) {
  for (int i = 0; i < o.warmup; ++i)
    Frame(engine, window);
  gl.Finish();
  std::vector<double> times, cpu;
  double start = mr::WallSeconds(), startWork = ProcessSeconds();
  for (int i = 0; i < o.frames; ++i) {
    double t0 = mr::WallSeconds();
    cpu.push_back(Frame(engine, window));
    gl.Finish();  // the software renderer's work belongs to the frame
    times.push_back(mr::WallSeconds() - t0);
  }
  double total = mr::WallSeconds() - start;
  double work = ProcessSeconds() - startWork;
  std::sort(times.begin(), times.end());
  std::sort(cpu.begin(), cpu.end());
  Result r;
  r.medianMs = 1000 * times[times.size() / 2];
  r.workMs = 1000 * work / static_cast<double>(o.frames);
  r.cpuMs = 1000 * cpu[cpu.size() / 2];
  r.p95Ms = 1000 * times[std::min(times.size() - 1, times.size() * 95 / 100)];
  double sum = 0;
  for (double t : times)
    sum += t;
  r.meanMs = 1000 * sum / static_cast<double>(times.size());
  r.fps = static_cast<double>(o.frames) / total;
  const mr::RenderStats& stats = engine.GetSystem<mr::RenderSystem>()->LastFrameStats();
  r.drawCalls = stats.drawCalls;
  r.triangles = stats.triangles;
  r.instances = stats.instances;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  BenchOptions o;
  if (int status = Parse(argc, argv, o)) return status == 1 ? 0 : status;
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
    std::cerr << "mirage-frame-bench: needs a display; run it under xvfb-run -a -s \"-screen 0 1280x720x24\"\n";
    return 1;
  }
  mr::Log::SetConsoleLevel(mr::LogLevel::Warning);
  mr::SdlWindow window;
  std::string error;
  if (!window.Open("Mirage Run frame benchmark", o.width, o.height, o.gles, false, &error)) {
    std::cerr << "mirage-frame-bench: " << error << "\n";
    return 1;
  }
  window.SetVsync(false);
  mr::GlRenderBackend::Options glOptions;
  glOptions.gles = o.gles;
  std::unique_ptr<mr::GlRenderBackend> backend = mr::GlRenderBackend::Create(glOptions, &error);
  if (!backend) {
    std::cerr << "mirage-frame-bench: " << error << "\n";
    return 1;
  }
  mr::GlRenderBackend* gl = backend.get();
  mr::Random::Seed(1);
  mr::Application::SetHeadless(false);
  mr::Device::SetScreenSize(window.Width(), window.Height());
  mr::Engine engine;
  mr::InstallEngineSystems(engine, std::move(backend));
  mr::DataFolder::Locate("/proc/self/exe");
  // The run's settings and leaderboards go to a folder of its own, removed at the end.
  std::filesystem::path save =
      std::filesystem::temp_directory_path() / ("mirage-frame-bench-" + std::to_string(::getpid()));
  mr::SettingsStore::Main().Open((save / "settings.db").string());
  struct RemoveSave {
    std::filesystem::path path;
    ~RemoveSave() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  } removeSave{save};
  if (o.map.empty()) {
    mr::LaunchOptions::Set("difficulty", o.difficulty);
    if (o.scene == "Desert") mr::LaunchOptions::Set("autoplay", "1");  // the menu would start the tutorial
    mr::RegisterGameScenes(engine);
    engine.LoadScene(o.scene);
  } else {
    mr::LaunchOptions::Set("map", o.map);
    mr::RegisterMapPreviewScene(engine);
    engine.LoadScene("MapPreview");
  }

  const char* threads = std::getenv("LP_NUM_THREADS");
  std::string scene = !o.map.empty()        ? "MapPreview of " + o.map
                      : o.scene == "Desert" ? "the level on " + o.difficulty + (o.dialog ? ", paused" : "")
                                            : "the menu";
  std::printf("frame benchmark: %dx%d, %s, %s, LP_NUM_THREADS=%s\n", window.Width(), window.Height(), scene.c_str(),
              o.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core", threads ? threads : "(all cores)");
  if (o.map.empty() && o.scene == "Desert") {
    // Into the level: past its fade and countdown, the cars on the road.
    mr::DesertSceneManager* level = nullptr;
    for (int i = 0; i < 600 && !(level && level->IsLevelRunning()); ++i) {
      engine.RunFrame(1.0f / 60.0f);
      level = mr::FindObjectOfType<mr::DesertSceneManager>();
    }
    if (!level || !level->IsLevelRunning()) {
      std::cerr << "mirage-frame-bench: the level did not start\n";
      return 1;
    }
    if (o.dialog) {
      level->ShowPauseDialog();
      if (mr::BlurEffect* blur = level->mainCameraBlur.Get()) blur->SetEnabled(true);
    }
  }

  // The views to time: the scene as it plays, or the map's views held still.
  struct View {
    std::string name;
    size_t index;
  };
  std::vector<View> views = {{o.scene == "Main" ? "menu" : "level", 0}};
  mr::MapPreviewScene* preview = nullptr;
  if (!o.map.empty()) {
    engine.RunFrame(1.0f / 60.0f);  // starts the scene
    preview = mr::FindObjectOfType<mr::MapPreviewScene>();
    if (!preview || !preview->Map() || preview->Views().size() < 2) {
      std::cerr << "mirage-frame-bench: the map " << o.map << " did not load\n";
      return 1;
    }
    preview->holdTime = 1e9f;
    views = {{"chase", 1}, {"top", 2}};  // the views after the first: each is one tap on
    if (o.view == "chase") views.pop_back();
    if (o.view == "top") views.erase(views.begin());
  }
  std::vector<bool> shadowSettings;
  if (o.shadows != "off") shadowSettings.push_back(true);
  if (o.shadows != "on") shadowSettings.push_back(false);
  for (const View& view : views) {
    if (preview) {
      // Glide to the view; the warm-up frames cover the glide.
      while (preview->CurrentView() != view.index)
        preview->NextView();
    }
    for (bool shadows : shadowSettings) {
      gl->SetShadowsAllowed(shadows);
      Result r = TimeFrames(engine, window, *gl, o);
      std::string name = view.name + (shadows ? " shadows" : " no_shadows");
      std::printf(
          "%-17s median_ms=%s p95_ms=%s mean_ms=%s cpu_ms=%s work_ms=%s fps=%s draw_calls=%u triangles=%u "
          "instances=%u\n",
          name.c_str(), mr::Format::F(r.medianMs, 2).c_str(), mr::Format::F(r.p95Ms, 2).c_str(),
          mr::Format::F(r.meanMs, 2).c_str(), mr::Format::F(r.cpuMs, 2).c_str(), mr::Format::F(r.workMs, 2).c_str(),
          mr::Format::F(r.fps, 1).c_str(), r.drawCalls, r.triangles, r.instances);
    }
  }
  return 0;
}
