// A shadow stand-in (a dark shape on the ground) is drawn, and counted as the frame's shadow
// caster, only where the sun's shadow map is not: with the map it would shadow twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine_systems.h"
#include "engine/app/sdl_window.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"

namespace mr {
namespace {

constexpr int W = 160, H = 120;

class GroundShadowTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
    engine->RegisterScene("Shadow", [](Scene&) {
      RenderSettings::Current().fog = false;
      RenderSettings::Current().shadows = true;
      GameObject* sun = GameObject::Create("Sun");
      sun->transform.SetEulerAngles({60, 30, 0});
      sun->AddComponent<Light>()->type = LightType::Directional;
      GameObject* eye = GameObject::Create("Camera");
      eye->transform.SetPosition({0, 6, 0});
      eye->transform.SetEulerAngles({90, 0, 0});  // straight down
      auto* camera = eye->AddComponent<Camera>();
      camera->SetClearFlags(CameraClearFlags::SolidColor);
      camera->SetBackgroundColor(Color::White());
      // A small lit box, and under it a wide stand-in that shows round it.
      GameObject* box = GameObject::Create("Box");
      box->transform.SetPosition({0, 0.5f, 0});
      box->transform.SetLocalScale({0.4f, 1, 0.4f});
      box->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Box(), Material::Create("Box", Color::White()));
      MaterialPtr dark = Material::Create("Stand-in", Color(0, 0, 0, 0.5f), Shader::Unlit);
      dark->SetBlendMode(BlendMode::Fade);
      dark->EnableKeyword(Material::SHADOW_STAND_IN);
      GameObject* shadow = GameObject::Create("Shadow");
      shadow->transform.SetPosition({0, 0.01f, 0});
      shadow->transform.SetEulerAngles({90, 0, 0});
      shadow->transform.SetLocalScale({3, 3, 1});
      shadow->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Disc(16), dark);
    });
    engine->LoadScene("Shadow");
  }
  void TearDown() override { engine.reset(); }

  /// Draws a frame; the red of the pixel a quarter of the way in from the left, over the
  /// stand-in but beside the box.
  int BesideTheBox() {
    engine->RunFrame(1 / 60.0f);
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(engine->GetSystem<RenderSystem>()->Backend().CaptureFrame(pixels, w, h));
    if (pixels.empty()) return -1;
    return pixels[(static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w * 3 / 8)) * 4];
  }
  uint32_t Casters() const { return engine->GetSystem<RenderSystem>()->LastFrameStats().shadowCasters; }

  SdlWindow window;
  std::unique_ptr<Engine> engine;
  GlRenderBackend* gl = nullptr;
};

TEST_F(GroundShadowTest, TheStandInIsDrawnOnlyWithoutTheSunsShadowMap) {
  gl->SetShadowsAllowed(false);
  EXPECT_LT(BesideTheBox(), 200);  // the dark stand-in over the white ground
  EXPECT_EQ(1u, Casters());
  gl->SetShadowsAllowed(true);
  EXPECT_GT(BesideTheBox(), 230);  // the map's shadow falls elsewhere; the stand-in is left out
  EXPECT_TRUE(gl->ShadowsDrawn());
  EXPECT_EQ(1u, Casters());  // the box, into the shadow map
}

}  // namespace
}  // namespace mr
