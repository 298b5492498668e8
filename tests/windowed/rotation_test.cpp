// A running DriveTest in a real window, turned from wide to upright and back by resizing the
// window as a desktop user (or a phone's rotation) would: the turn buttons and the mini map are
// in their new places as soon as the resize arrives, and the mini-map camera draws inside its
// frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "engine/app/engine_systems.h"
#include "engine/app/sdl_window.h"
#include "engine/app/window_input.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/render_system.h"
#include "game/content/scenes/scene_registry.h"
#include "game/map/level_map.h"

namespace mr {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

class RotationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (scripts/test.sh runs these under xvfb-run -a)";
    std::string error;
    ASSERT_TRUE(window.Open("Mirage Run rotation test", 1280, 720, false, true, &error)) << error;
    GlRenderBackend::Options options;
    options.offscreen = true;
    auto gl = GlRenderBackend::Create(options, &error);
    ASSERT_TRUE(gl) << error;
    savedRoot = DataFolder::Root();
    DataFolder::SetRoot(MIRAGE_DATA_DIR);
    Device::SetScreenSize(window.Width(), window.Height());
    Random::Seed(4);
    engine = std::make_unique<Engine>();
    InstallEngineSystems(*engine, std::move(gl));
    RegisterGameScenes(*engine);
    engine->LoadScene("DriveTest");
    events = ConnectWindowEvents(*engine, running, minimised);
    Frames(30);
  }
  void TearDown() override {
    engine.reset();
    if (!savedRoot.empty()) DataFolder::SetRoot(savedRoot);
    Device::SetScreenSize(1280, 720);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      window.PumpEvents(events);
      engine->RunFrame(FRAME);
    }
  }
  /// Resizes the window and pumps its events until the new size has arrived (no frame runs).
  bool Resize(int width, int height) {
    window.SetSize(width, height);
    for (int i = 0; i < 200; ++i) {
      window.PumpEvents(events);
      if (Device::ScreenWidth() == width && Device::ScreenHeight() == height) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  /// Where the UI shows things now, in pixels from the bottom left.
  struct Places {
    Vec3 left, right;
    ScreenRect miniMap;  // the mini-map camera's rectangle
  };
  Places Measure() const {
    Camera* ui = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
    Places p;
    p.left = ui->WorldToScreenPoint(GameObject::Find("LeftTurnButton")->transform.Position());
    p.right = ui->WorldToScreenPoint(GameObject::Find("RightTurnButton")->transform.Position());
    p.miniMap = GameObject::Find("MiniMapCamera")->GetComponent<Camera>()->PixelRect();
    return p;
  }
  /// The share of the mini map's rectangle that the last frame painted in the mini map's colours.
  double MiniMapCoverage(const ScreenRect& r) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!engine->GetSystem<RenderSystem>()->Backend().CaptureFrame(rgba, w, h)) return 0;
    int inside = 0, total = 0;
    for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.y + r.height) - 2; y += 2) {
      for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.x + r.width) - 2; x += 2) {
        size_t i = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        int red = rgba[i], green = rgba[i + 1], blue = rgba[i + 2];
        // The blocks' brown (0x7A5A44) and the roads' pale plan.
        bool ground = std::abs(red - 0x7A) < 14 && std::abs(green - 0x5A) < 14 && std::abs(blue - 0x44) < 14;
        bool road = red > 200 && green > 190 && blue > 150;
        inside += ground || road ? 1 : 0;
        ++total;
      }
    }
    return total ? static_cast<double>(inside) / total : 0;
  }
  void ExpectPlaced(const Places& p, int width, int height) {
    // Turn buttons in the bottom corners, level with each other.
    EXPECT_LT(p.left.x, 0.2f * width);
    EXPECT_GT(p.right.x, 0.8f * width);
    EXPECT_LT(p.left.y, 0.2f * height);
    EXPECT_NEAR(p.left.y, p.right.y, 1);
    // The mini map near the top right, wholly on the screen, shaped like the map.
    EXPECT_GT(p.miniMap.x + p.miniMap.width, 0.9f * width);
    EXPECT_LE(p.miniMap.x + p.miniMap.width, width);
    EXPECT_GT(p.miniMap.y, 0.55f * height);
    EXPECT_LE(p.miniMap.y + p.miniMap.height, height);
    const LevelMap* map = FindObjectOfType<LevelMap>();
    ASSERT_NE(map, nullptr);
    float mapShape = static_cast<float>(map->mapSize.x) / static_cast<float>(map->mapSize.y);
    EXPECT_NEAR(p.miniMap.width / p.miniMap.height, mapShape, 0.06f);
  }

  SdlWindow window;
  std::unique_ptr<Engine> engine;
  WindowEvents events;
  bool running = true, minimised = false;
  std::string savedRoot;
};

TEST_F(RotationTest, TurningTheWindowMovesTheButtonsAndTheMiniMapAtOnceAndBack) {
  Places wide = Measure();
  ExpectPlaced(wide, 1280, 720);
  EXPECT_GT(MiniMapCoverage(wide.miniMap), 0.8);

  ASSERT_TRUE(Resize(720, 1280)) << "the window never took its new size";
  // In place before any frame has run with the new size.
  Places upright = Measure();
  ExpectPlaced(upright, 720, 1280);
  Frames(1);
  EXPECT_GT(MiniMapCoverage(upright.miniMap), 0.8);
  // Under the hint: the mini map no longer reaches the top edge.
  EXPECT_LT(upright.miniMap.y + upright.miniMap.height, 1280 - 60);

  ASSERT_TRUE(Resize(1280, 720));
  Places back = Measure();
  EXPECT_NEAR(back.left.x, wide.left.x, 0.5f);
  EXPECT_NEAR(back.left.y, wide.left.y, 0.5f);
  EXPECT_NEAR(back.right.x, wide.right.x, 0.5f);
  EXPECT_NEAR(back.miniMap.x, wide.miniMap.x, 0.5f);
  EXPECT_NEAR(back.miniMap.height, wide.miniMap.height, 0.5f);
  Frames(2);
  EXPECT_EQ(engine->CallbackErrors(), 0);
}

}  // namespace
}  // namespace mr
