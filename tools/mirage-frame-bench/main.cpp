// mirage-frame-bench: times whole frames in a real window with the GL renderer and prints the
// frame time, frames per second and draw calls. By default the scene is the demo town at the
// size of a full level (1,500 blocks, 200 UI objects), with and without the sun's shadow map;
// --map NAME times the MapPreview scene of that map instead, held at the chase camera's height
// and from above. Run it on the software renderer with two threads, as the README does:
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" taskset -c 0,1 build/release/tools/mirage-frame-bench
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/render_system.h"
#include "game/content/scenes/demo_scene.h"
#include "game/content/scenes/map_preview_scene.h"

namespace {

struct BenchOptions {
  int blocks = 1500;
  int uiObjects = 200;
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
    "usage: mirage-frame-bench [--blocks N] [--ui N] [--dialog] [--map NAME [--view chase|top]] [--frames N] [--size "
    "WxH] [--gles]\n"
    "                          [--shadows on|off|both]\n"
    "  --blocks N          buildings in the town (default 1500)\n"
    "  --ui N              UI objects in front of the UI camera (default 200)\n"
    "  --dialog            the dialog over the blurred town\n"
    "  --map NAME          the MapPreview scene of this map instead of the town, at chase height and from above\n"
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
      if (flag == "--blocks") {
        if (!ParseInt(value("a number"), 0, 20000, &o.blocks)) throw std::runtime_error("--blocks wants 0 to 20000");
      } else if (flag == "--ui") {
        if (!ParseInt(value("a number"), 0, 5000, &o.uiObjects)) throw std::runtime_error("--ui wants 0 to 5000");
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
  if (o.map.empty()) {
    engine.RegisterScene("Bench", [&o](mr::Scene&) {
      mr::DemoCityOptions city;
      city.blocks = o.blocks;
      city.uiObjects = o.uiObjects;
      city.dialog = o.dialog;
      mr::BuildDemoCity(city);
    });
    engine.LoadScene("Bench");
  } else {
    mr::DataFolder::Locate("/proc/self/exe");
    mr::LaunchOptions::Set("map", o.map);
    mr::RegisterMapPreviewScene(engine);
    engine.LoadScene("MapPreview");
  }

  const char* threads = std::getenv("LP_NUM_THREADS");
  std::string scene = o.map.empty()
                          ? std::to_string(o.blocks) + " blocks, " + std::to_string(o.uiObjects) + " UI objects"
                          : "MapPreview of " + o.map;
  std::printf("frame benchmark: %dx%d, %s, %s, LP_NUM_THREADS=%s\n", window.Width(), window.Height(), scene.c_str(),
              o.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core", threads ? threads : "(all cores)");

  // The views to time: the town as its camera follows the car, or the map's views held still.
  struct View {
    std::string name;
    size_t index;
  };
  std::vector<View> views = {{"town", 0}};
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
