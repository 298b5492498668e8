// A fixture for tests of what the GL backend draws: a hidden window, the backend drawing
// offscreen into it, an engine with its systems and one scene built by the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine_systems.h"
#include "engine/app/sdl_window.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"

namespace mr {

class GlSceneTest : public ::testing::Test {
 protected:
  static constexpr int W = 160, H = 120;

  /// Opens the window and loads a scene that build makes; skips without a display.
  void Open(std::function<void(Scene&)> build) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (scripts/test.sh runs these under xvfb-run -a)";
    std::string error;
    ASSERT_TRUE(window.Open("Mirage Run test", W, H, false, true, &error)) << error;
    GlRenderBackend::Options options;
    options.offscreen = true;
    auto made = GlRenderBackend::Create(options, &error);
    ASSERT_TRUE(made) << error;
    gl = made.get();
    Device::SetScreenSize(W, H);
    engine = std::make_unique<Engine>();
    InstallEngineSystems(*engine, std::move(made));
    engine->RegisterScene("Test", std::move(build));
    engine->LoadScene("Test");
  }
  void TearDown() override { engine.reset(); }

  /// For a scene's builder: no fog, and a camera 6 units up looking straight down on white.
  static void LookDownOnWhite() {
    RenderSettings::Current().fog = false;
    GameObject* eye = GameObject::Create("Camera");
    eye->transform.SetPosition({0, 6, 0});
    eye->transform.SetEulerAngles({90, 0, 0});
    auto* camera = eye->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::White());
  }

  /// Draws a frame and reads its picture back (RGBA, top row first).
  std::vector<uint8_t> DrawFrame() {
    engine->RunFrame(1 / 60.0f);
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(engine->GetSystem<RenderSystem>()->Backend().CaptureFrame(pixels, w, h));
    return pixels;
  }
  const RenderStats& Stats() { return engine->GetSystem<RenderSystem>()->LastFrameStats(); }

  SdlWindow window;
  std::unique_ptr<Engine> engine;
  GlRenderBackend* gl = nullptr;
};

}  // namespace mr
