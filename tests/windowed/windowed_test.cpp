// The game in a real window on a real (software) GL context: screenshots show the demo's known
// colours where they belong, the ES context draws what the core one draws, the blur softens
// the picture behind a dialog, and clicks (pushed through SDL, and real X clicks from xdotool)
// reach the tapped object. Every test skips without a display; scripts/test.sh runs them under
// xvfb-run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/engine_systems.h"
#include "engine/app/sdl_window.h"
#include "engine/app/window_input.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/text_label.h"
#include "game/content/scenes/demo_scene.h"
#include "private_display.h"

namespace mr {
namespace {

namespace fs = std::filesystem;

bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

#define REQUIRE_DISPLAY() \
  if (!HasDisplay()) GTEST_SKIP() << "no display (scripts/test.sh runs these under xvfb-run -a)"

struct Image {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  /// Pixel with y counted from the top.
  std::array<int, 3> At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

bool Near(const std::array<int, 3>& a, uint32_t hex, int tolerance) {
  int r = (hex >> 16) & 0xFF, g = (hex >> 8) & 0xFF, b = hex & 0xFF;
  return std::abs(a[0] - r) <= tolerance && std::abs(a[1] - g) <= tolerance && std::abs(a[2] - b) <= tolerance;
}

std::string Binary() { return std::string(MIRAGE_BINARY_DIR) + "/src/mirage-run"; }
std::string SaveDir() { return std::string(MIRAGE_BINARY_DIR) + "/test-save-windowed"; }
std::string Shot(const std::string& name) {
  return (fs::temp_directory_path() / ("mirage-" + std::to_string(::getpid()) + "-" + name + ".png")).string();
}

/// Runs the program (windowed runs do not check for leaks: Mesa keeps memory until exit).
std::string Run(const std::string& args, int* status = nullptr) {
  std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + Binary() + " " + args + " --save-dir " + SaveDir() + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe))
    out.append(buf.data(), n);
  int s = pclose(pipe);
  if (status) *status = WEXITSTATUS(s);
  return out;
}

Image TakeScreenshot(const std::string& name, const std::string& args) {
  std::string path = Shot(name);
  fs::remove(path);
  int status = -1;
  std::string out = Run("--screenshot " + path + " " + args, &status);
  Image image;
  EXPECT_EQ(status, 0) << out;
  EXPECT_TRUE(ReadPng(path, image.rgba, image.width, image.height)) << "no picture at " << path << "\n" << out;
  fs::remove(path);
  return image;
}

/// Builds the demo in a headless engine of the given screen size and reads where things are.
struct DemoLayout {
  Vec3 button;  // screen point of the tap button's centre (origin bottom-left)
  float buttonHeight = 0;
};

DemoLayout MeasureDemo(int width, int height) {
  Device::SetScreenSize(width, height);
  Random::Seed(1);
  Engine engine;
  InstallEngineSystems(engine);
  RegisterDemoScenes(engine);
  engine.LoadScene("Demo");
  engine.RunFrame(1 / 60.0f);
  engine.RunFrame(1 / 60.0f);
  DemoLayout layout;
  Camera* ui = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
  GameObject* button = GameObject::Find("TapButton");
  layout.button = ui->WorldToScreenPoint(button->transform.Position());
  Vec3 top = ui->WorldToScreenPoint(button->transform.Position() + Vec3(0, button->transform.LossyScale().y * 0.5f, 0));
  layout.buttonHeight = 2 * (top.y - layout.button.y);
  return layout;
}

TEST(WindowedTest, ScreenshotShowsTheTownTheUiTheTextAndTheMiniMap) {
  REQUIRE_DISPLAY();
  Image image = TakeScreenshot("demo", "--at 2 --seed 1 --scene Demo");
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);

  // The button's own colour (unlit) above its label.
  DemoLayout layout = MeasureDemo(1280, 720);
  int bx = static_cast<int>(layout.button.x);
  int by = 720 - static_cast<int>(layout.button.y + layout.buttonHeight * 0.38f);
  EXPECT_TRUE(Near(image.At(bx, by), 0x1FA39A, 6)) << image.At(bx, by)[0] << "," << image.At(bx, by)[1];

  // White title letters in the top-left panel.
  int white = 0;
  for (int y = 25; y < 75; ++y) {
    for (int x = 30; x < 290; ++x) {
      auto p = image.At(x, y);
      if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++white;
    }
  }
  EXPECT_GT(white, 400) << "the title's letters are missing";

  // The player's red marker shows on the mini-map in the top-right corner, and only there.
  auto countRed = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x)
        n += Near(image.At(x, y), 0xE03C31, 10) ? 1 : 0;
    }
    return n;
  };
  EXPECT_GT(countRed(1050, 15, 1265, 230), 4) << "no player marker on the mini-map";

  // Not a blank frame: a lit town has many shades.
  std::vector<bool> seen(1 << 15, false);
  int distinct = 0;
  for (int y = 0; y < 720; y += 3) {
    for (int x = 0; x < 1280; x += 3) {
      auto p = image.At(x, y);
      int key = ((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3);
      if (!seen[static_cast<size_t>(key)]) {
        seen[static_cast<size_t>(key)] = true;
        ++distinct;
      }
    }
  }
  EXPECT_GT(distinct, 150);
}

TEST(WindowedTest, AWindowedRunThatLoggedErrorsExitsWithOne) {
  REQUIRE_DISPLAY();
  // A data folder whose map is damaged: the scene cannot start, in a window as headless.
  fs::path data = fs::temp_directory_path() / ("mirage-" + std::to_string(::getpid()) + "-bad-data");
  fs::remove_all(data);
  fs::copy(MIRAGE_DATA_DIR, data, fs::copy_options::recursive);
  std::ofstream(data / "DesertMap_01.csv") << "broken\n3,3\n2\n";
  std::string shot = Shot("errors");
  for (const std::string& args : {std::string("--seconds 1"), "--screenshot " + shot + " --at 0.5"}) {
    int status = -1;
    std::string out = ::mr::Run("--scene DriveTest --data-dir " + data.string() + " " + args, &status);
    EXPECT_EQ(status, 1) << args << "\n" << out;
    EXPECT_NE(out.find("errors=1"), std::string::npos) << args << "\n" << out;
  }
  fs::remove(shot);
  fs::remove_all(data);
}

TEST(WindowedTest, OpenGlEsDrawsTheSamePictureAsTheCoreContext) {
  REQUIRE_DISPLAY();
  Image core = TakeScreenshot("core", "--at 1.5 --seed 4 --scene Demo");
  Image es = TakeScreenshot("es", "--at 1.5 --seed 4 --gles --scene Demo");
  ASSERT_EQ(core.rgba.size(), es.rgba.size());
  ASSERT_FALSE(core.rgba.empty());
  double total = 0;
  size_t far = 0;
  for (size_t i = 0; i < core.rgba.size(); ++i) {
    int d = std::abs(static_cast<int>(core.rgba[i]) - static_cast<int>(es.rgba[i]));
    total += d;
    if (d > 24) ++far;
  }
  EXPECT_LT(total / static_cast<double>(core.rgba.size()), 1.0);
  EXPECT_LT(static_cast<double>(far) / static_cast<double>(core.rgba.size()), 0.005);
}

/// Hard edges in a block: neighbouring pixels (across or down) that differ sharply.
int HardEdges(const Image& image, int x0, int y0, int x1, int y1) {
  int edges = 0;
  for (int y = y0; y < y1 - 1; ++y) {
    for (int x = x0; x < x1 - 1; ++x) {
      auto a = image.At(x, y), right = image.At(x + 1, y), down = image.At(x, y + 1);
      auto diff = [](const std::array<int, 3>& p, const std::array<int, 3>& q) {
        return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
      };
      if (diff(a, right) > 60 || diff(a, down) > 60) ++edges;
    }
  }
  return edges;
}

TEST(WindowedTest, TheDialogSceneBlursTheRoadBehindItsCard) {
  REQUIRE_DISPLAY();
  Image sharp = TakeScreenshot("sharp", "--at 1 --scene Demo");
  Image blurred = TakeScreenshot("blurred", "--at 1 --scene DemoDialog");
  ASSERT_FALSE(sharp.rgba.empty());
  ASSERT_FALSE(blurred.rgba.empty());
  // Beside the card, where only the town shows.
  int before = HardEdges(sharp, 120, 250, 360, 520), after = HardEdges(blurred, 120, 250, 360, 520);
  EXPECT_GT(before, 200);
  EXPECT_LT(after, before / 10) << "sharp " << before << ", blurred " << after;
  // The card itself is drawn sharp on top, in its cream colour.
  EXPECT_TRUE(Near(blurred.At(640 - 150, 360 + 80), 0xFAF2E0, 12));
}

/// A window, the GL renderer and the demo, driven frame by frame as the runtime does.
class LiveWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "no display (scripts/test.sh runs these under xvfb-run -a)";
    std::string error;
    ASSERT_TRUE(window.Open("Mirage Run test", 1280, 720, false, true, &error)) << error;
    GlRenderBackend::Options options;
    options.offscreen = true;
    auto gl = GlRenderBackend::Create(options, &error);
    ASSERT_TRUE(gl) << error;
    Device::SetScreenSize(window.Width(), window.Height());
    Random::Seed(1);
    engine = std::make_unique<Engine>();
    InstallEngineSystems(*engine, std::move(gl));
    RegisterDemoScenes(*engine);
    engine->LoadScene("Demo");
    events = ConnectWindowEvents(*engine, running, minimised);
    Frames(3);
  }
  void TearDown() override { engine.reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      window.PumpEvents(events);
      engine->RunFrame(1 / 60.0f);
    }
  }
  std::string ButtonText() { return GameObject::Find("TapButtonLabelText")->GetComponent<TextLabel>()->Text(); }
  SdlWindow window;
  std::unique_ptr<Engine> engine;
  WindowEvents events;
  bool running = true, minimised = false;
};

TEST_F(LiveWindowTest, AClickPushedThroughSdlTapsTheButtonAndOnlyTheButton) {
  Camera* ui = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
  Vec3 button = ui->WorldToScreenPoint(GameObject::Find("TapButton")->transform.Position());
  EXPECT_EQ(ButtonText(), "Taps: 0");
  window.PushClick(button.x, button.y);
  Frames(3);
  EXPECT_EQ(ButtonText(), "Taps: 1");
  window.PushClick(640, 360);  // the road in the middle of the screen: nothing to tap
  Frames(3);
  EXPECT_EQ(ButtonText(), "Taps: 1");
  // The frame was drawn by the GL renderer with few draw calls.
  const RenderStats& stats = engine->GetSystem<RenderSystem>()->LastFrameStats();
  EXPECT_GT(stats.drawCalls, 3u);
  EXPECT_LE(stats.drawCalls, 40u);
}

TEST_F(LiveWindowTest, FocusChangesOfTheWindowReachTheApplication) {
  ASSERT_TRUE(Application::IsFocused());
  window.PushFocus(false);
  Frames(1);
  EXPECT_FALSE(Application::IsFocused());
  window.PushFocus(true);
  Frames(1);
  EXPECT_TRUE(Application::IsFocused());
}

/// The summary line's pairs, without the wall-clock time.
std::string SummaryWithoutWallTime(const std::string& out) {
  size_t at = out.rfind("summary: ");
  if (at == std::string::npos) return "";
  std::string line = out.substr(at, out.find('\n', at) - at);
  size_t wall = line.find(" wall_seconds=");
  if (wall != std::string::npos) line.erase(wall, line.find(' ', wall + 1) - wall);
  return line;
}

TEST(WindowedTest, ARecordedWindowedRunReplaysHeadlessAndInAWindowToTheSameSummaryLine) {
  REQUIRE_DISPLAY();
  // The start-up, the loading screen with its build slices timed by the wall clock, and Main.
  std::string record = (fs::temp_directory_path() / ("mirage-" + std::to_string(::getpid()) + ".rec")).string();
  int status = -1;
  std::string played = mr::Run("--seconds 3 --seed 6 --record " + record, &status);
  ASSERT_EQ(status, 0) << played;
  std::string expected = SummaryWithoutWallTime(played);
  ASSERT_NE(expected.find("scenes=Startup>Loading>Main"), std::string::npos) << played;
  std::string headless = mr::Run("--headless --seed 6 --input " + record, &status);
  EXPECT_EQ(status, 0) << headless;
  EXPECT_EQ(SummaryWithoutWallTime(headless), expected);
  std::string windowed = mr::Run("--seed 6 --input " + record, &status);
  EXPECT_EQ(SummaryWithoutWallTime(windowed), expected);
  fs::remove(record);
}

TEST(WindowedTest, ARealMouseClickFromXdotoolReachesTheButton) {
  ASSERT_EQ(std::system("command -v xdotool >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1"), 0)
      << "xdotool or Xvfb is missing (scripts/deps.sh test)";
  DemoLayout layout = MeasureDemo(1280, 720);
  test::PrivateDisplay display;
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  std::string env = "DISPLAY=" + display.name + " ";
  std::string cmd = env + "ASAN_OPTIONS=detect_leaks=0 " + Binary() +
                    " --scene Demo --seconds 8 --size 1280x720 --announce-window --save-dir " + SaveDir() + " 2>&1";
  FILE* game = popen(cmd.c_str(), "r");
  ASSERT_TRUE(game);
  // The game says when its first frame is on the screen and which window is its own: the clicks
  // wait for that, not for a guessed delay.
  std::string out;
  unsigned long long windowId = 0;
  std::array<char, 4096> line;
  while (windowId == 0 && std::fgets(line.data(), static_cast<int>(line.size()), game)) {
    out += line.data();
    if (std::sscanf(line.data(), "window: shown %llu", &windowId) == 1 && windowId == 0) break;
  }
  int clicked = -1;
  if (windowId != 0) {
    int x = static_cast<int>(layout.button.x), y = 720 - static_cast<int>(layout.button.y);
    std::string click = env + "xdotool mousemove --window " + std::to_string(windowId) + " " + std::to_string(x) + " " +
                        std::to_string(y) + " click --repeat 3 --delay 250 1 >/dev/null 2>&1";
    clicked = std::system(click.c_str());
  }
  while (size_t n = fread(line.data(), 1, line.size(), game))
    out.append(line.data(), n);
  pclose(game);
  ASSERT_NE(windowId, 0u) << "the game never announced its window\n" << out;
  ASSERT_EQ(clicked, 0) << out;
  size_t at = out.find("demo_taps=");
  ASSERT_NE(at, std::string::npos) << out;
  EXPECT_EQ(std::atoi(out.c_str() + at + 10), 3) << out;
}

}  // namespace
}  // namespace mr
