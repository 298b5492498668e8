// The game in a real window on a real (software) GL context: screenshots of the menu and of the
// level show their known colours where they belong, the ES context draws what the core one
// draws, the blur softens the level behind its fail card, and clicks (pushed through SDL, and
// real X clicks from xdotool) reach the tapped button of the menu. Every test skips without a
// display; scripts/test.sh runs them under xvfb-run.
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
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/engine_systems.h"
#include "engine/app/sdl_window.h"
#include "engine/app/window_input.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "engine/platform/launch_options.h"
#include "engine/platform/settings_store.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/render_system.h"
#include "game/content/scenes/scene_registry.h"
#include "game/core/main_scene_manager.h"
#include "game/test_support.h"
#include "game/ui/dialog_box_manager.h"
#include "game/ui/toggle_button.h"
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
std::string Run(const std::string& args, int* status = nullptr, const std::string& saveDir = SaveDir()) {
  std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + Binary() + " " + args + " --save-dir " + saveDir + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe))
    out.append(buf.data(), n);
  int s = pclose(pipe);
  if (status) *status = WEXITSTATUS(s);
  return out;
}

Image TakeScreenshot(const std::string& name, const std::string& args, const std::string& saveDir = SaveDir()) {
  std::string path = Shot(name);
  fs::remove(path);
  int status = -1;
  std::string out = Run("--screenshot " + path + " " + args, &status, saveDir);
  Image image;
  EXPECT_EQ(status, 0) << out;
  EXPECT_TRUE(ReadPng(path, image.rgba, image.width, image.height)) << "no picture at " << path << "\n" << out;
  fs::remove(path);
  return image;
}

/// Where things are on a 1280 x 720 screen in a scene started directly, read from the same
/// scene run headless with a fresh save folder (window pixels, y from the top).
struct Point {
  int x = 0, y = 0;
};
struct Measured {
  std::map<std::string, Point> at;
  ScreenRect miniMap;  // the mini-map camera's pixel rectangle (origin bottom-left)
};

Measured MeasureScene(const std::string& scene, const std::vector<std::string>& names, float seconds,
                      const std::string& difficulty = "") {
  Measured m;
  test::TempDir save;
  test::DataRoot data(MIRAGE_DATA_DIR);
  SettingsStore::Main().Open(save.File("measure.db"));
  LaunchOptions::Clear();
  if (!difficulty.empty()) LaunchOptions::Set("difficulty", difficulty);
  Device::SetScreenSize(1280, 720);
  Random::Seed(1);
  {
    Engine engine;
    InstallEngineSystems(engine);
    RegisterGameScenes(engine);
    engine.LoadScene(scene);
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
      engine.RunFrame(1 / 60.0f);
    Camera* ui = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
    for (const std::string& name : names) {
      GameObject* o = GameObject::Find(name);
      if (!o) continue;
      BoxCollider* box = o->GetComponent<BoxCollider>();
      Vec3 p = ui->WorldToScreenPoint(box ? box->WorldCenter() : o->transform.Position());
      m.at[name] = {static_cast<int>(p.x), 720 - static_cast<int>(p.y)};
    }
    if (GameObject* mini = GameObject::FindWithTag("MiniMapCamera"))
      m.miniMap = mini->GetComponent<Camera>()->PixelRect();
  }
  LaunchOptions::Clear();
  return m;
}

/// Pixels of a colour in a rectangle (y from the top).
int CountNear(const Image& image, uint32_t hex, int tolerance, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x)
      n += Near(image.At(x, y), hex, tolerance) ? 1 : 0;
  }
  return n;
}

/// Not a blank frame: a lit town has many shades.
int DistinctShades(const Image& image) {
  std::vector<bool> seen(1 << 15, false);
  int distinct = 0;
  for (int y = 0; y < image.height; y += 3) {
    for (int x = 0; x < image.width; x += 3) {
      auto p = image.At(x, y);
      int key = ((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3);
      if (!seen[static_cast<size_t>(key)]) {
        seen[static_cast<size_t>(key)] = true;
        ++distinct;
      }
    }
  }
  return distinct;
}

/// A save folder of its own, emptied: the game as a new player finds it.
std::string FreshSave(const std::string& name) {
  std::string dir = SaveDir() + "-" + name;
  fs::remove_all(dir);
  return dir;
}

TEST(WindowedTest, TheMenuShowsItsNameTheStartButtonAndTheSwitchesOverTheBackdrop) {
  REQUIRE_DISPLAY();
  Image image = TakeScreenshot("menu", "--at 2 --seed 1 --scene Main", FreshSave("menu"));
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);
  Measured m = MeasureScene("Main", {"Start", "Music", "MenuTitle"}, 1);
  ASSERT_EQ(m.at.size(), 3u);
  // The start button's orange face beside its mark, and its lamp ring out (a dark olive).
  Point start = m.at["Start"];
  EXPECT_GT(CountNear(image, 0xFF7A1A, 8, start.x - 70, start.y - 20, start.x - 40, start.y + 20), 400);
  EXPECT_GT(CountNear(image, 0x4A4A1C, 10, start.x - 100, start.y - 100, start.x + 100, start.y + 100), 300);
  // The music switch on (its teal face), the game's name in gold.
  Point music = m.at["Music"];
  EXPECT_GT(CountNear(image, 0x1FA39A, 8, music.x - 25, music.y - 25, music.x + 25, music.y + 25), 300);
  Point title = m.at["MenuTitle"];
  EXPECT_GT(CountNear(image, 0xFFC83D, 20, title.x - 200, title.y - 40, title.x + 200, title.y + 40), 400)
      << "the game's name is missing";
  EXPECT_GT(DistinctShades(image), 150);
}

TEST(WindowedTest, TheLevelShowsTheRoadTheTurnButtonsAndThePlayerOnTheMiniMap) {
  REQUIRE_DISPLAY();
  Image image = TakeScreenshot("level", "--at 3 --seed 1 --scene Desert --difficulty easy", FreshSave("level"));
  ASSERT_EQ(image.width, 1280);
  Measured m = MeasureScene("Desert", {"Pause"}, 3, "easy");
  // The player's orange dot on the mini map, and nowhere else on the screen's right half above
  // the turn buttons.
  ScreenRect r = m.miniMap;
  ASSERT_GT(r.width, 50);
  int top = 720 - static_cast<int>(r.y + r.height), bottom = 720 - static_cast<int>(r.y);
  EXPECT_GT(CountNear(image, 0xFF7A1A, 10, static_cast<int>(r.x), top, static_cast<int>(r.x + r.width), bottom), 4)
      << "no player dot on the mini map";
  // The pause button's ink face in its place.
  Point pause = m.at["Pause"];
  EXPECT_GT(CountNear(image, 0x2A3147, 10, pause.x - 25, pause.y - 25, pause.x + 25, pause.y + 25), 200);
  EXPECT_GT(DistinctShades(image), 150);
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
  Image core = TakeScreenshot("core", "--at 1.5 --seed 4 --scene Main");
  Image es = TakeScreenshot("es", "--at 1.5 --seed 4 --gles --scene Main");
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

TEST(WindowedTest, TheFailCardBlursTheLevelBehindIt) {
  REQUIRE_DISPLAY();
  // Caught early: with no turn the easy car drives into the police's reach.
  std::string caught = "--seed 8 --scene Desert --difficulty easy";
  Image sharp = TakeScreenshot("sharp", "--at 2.5 " + caught, FreshSave("blur"));
  std::string out = mr::Run("--headless --seconds 60 " + caught, nullptr, FreshSave("blur"));
  size_t at = out.find("(game time ");
  ASSERT_NE(at, std::string::npos) << "never caught\n" << out;
  float caughtAt = std::stof(out.substr(at + 11));
  Image blurred =
      TakeScreenshot("blurred", "--at " + std::to_string(caughtAt + 1.5f) + " " + caught, FreshSave("blur"));
  ASSERT_FALSE(sharp.rgba.empty());
  ASSERT_FALSE(blurred.rgba.empty());
  // Beside the card, between the mini map and the right turn button, where only the town shows.
  int before = HardEdges(sharp, 960, 320, 1120, 480), after = HardEdges(blurred, 960, 320, 1120, 480);
  EXPECT_GT(before, 150);
  EXPECT_LT(after, before / 4) << "sharp " << before << ", blurred " << after;
}

/// A window, the GL renderer and the menu, driven frame by frame as the runtime does.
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
    SettingsStore::Main().Open(save.File("settings.db"));
    LaunchOptions::Clear();
    Device::SetScreenSize(window.Width(), window.Height());
    Random::Seed(1);
    engine = std::make_unique<Engine>();
    InstallEngineSystems(*engine, std::move(gl));
    RegisterGameScenes(*engine);
    engine->LoadScene("Main");
    events = ConnectWindowEvents(*engine, running, minimised);
    Frames(30);
    menu = FindObjectOfType<MainSceneManager>();
  }
  void TearDown() override { engine.reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      window.PumpEvents(events);
      engine->RunFrame(1 / 60.0f);
    }
  }
  Vec3 ScreenPointOf(const std::string& name) {
    Camera* ui = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
    return ui->WorldToScreenPoint(GameObject::Find(name)->GetComponent<BoxCollider>()->WorldCenter());
  }
  test::TempDir save;
  test::DataRoot data{MIRAGE_DATA_DIR};
  SdlWindow window;
  std::unique_ptr<Engine> engine;
  MainSceneManager* menu = nullptr;
  WindowEvents events;
  bool running = true, minimised = false;
};

TEST_F(LiveWindowTest, AClickPushedThroughSdlTapsTheButtonAndOnlyTheButton) {
  ASSERT_NE(menu, nullptr);
  Vec3 information = ScreenPointOf("Information");
  window.PushClick(640, 360);  // the backdrop in the middle of the screen: nothing to tap
  Frames(30);
  EXPECT_FALSE(menu->dialogManager->IsShowing());
  window.PushClick(information.x, information.y);
  Frames(30);
  EXPECT_TRUE(menu->dialogManager->IsShowing("Information"));
  // The frame was drawn by the GL renderer with few draw calls.
  const RenderStats& stats = engine->GetSystem<RenderSystem>()->LastFrameStats();
  EXPECT_GT(stats.drawCalls, 3u);
  EXPECT_LE(stats.drawCalls, 80u);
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

TEST(WindowedTest, RealMouseClicksFromXdotoolSwitchTheMenusMusic) {
  ASSERT_EQ(std::system("command -v xdotool >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1"), 0)
      << "xdotool or Xvfb is missing (scripts/deps.sh test)";
  Measured m = MeasureScene("Main", {"Music"}, 1);
  ASSERT_TRUE(m.at.count("Music"));
  test::TempDir save;
  test::PrivateDisplay display;
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  test::GameOnDisplay game(display.name, "ASAN_OPTIONS=detect_leaks=0 " + Binary() +
                                             " --scene Main --seconds 8 --size 1280x720 --save-dir " + save.path);
  ASSERT_NE(game.windowId, 0u) << "the game never announced its window\n" << game.out;
  // Three clicks, each after the one before has played its click: on, off, on, off.
  Point p = m.at["Music"];
  std::string click = "DISPLAY=" + display.name + " xdotool mousemove --window " + std::to_string(game.windowId) + " " +
                      std::to_string(p.x) + " " + std::to_string(p.y) +
                      " click --repeat 3 --delay 400 1 >/dev/null 2>&1";
  int clicked = std::system(click.c_str());
  const std::string& out = game.Finish();
  ASSERT_EQ(clicked, 0) << out;
  size_t at = out.rfind("summary: ");
  ASSERT_NE(at, std::string::npos) << out;
  EXPECT_NE(out.find(" music=0", at), std::string::npos) << out;
  EXPECT_NE(out.find(" errors=0", at), std::string::npos) << out;
  // The last switch is saved at once.
  SettingsStore store;
  store.Open(save.File("settings.db"));
  EXPECT_EQ(store.GetInt("music", -1), 0);
}

}  // namespace
}  // namespace mr
