// Multisampling smooths the edges of what the cameras draw: a tilted dark box on white gets
// pixels between the two along its edges, counted by --stats; without it every pixel is one or
// the other.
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
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"

namespace mr {
namespace {

constexpr int W = 160, H = 120;

class SmoothEdgesTest : public ::testing::Test {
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
    engine->RegisterScene("Edges", [](Scene&) {
      RenderSettings::Current().fog = false;
      GameObject* eye = GameObject::Create("Camera");
      eye->transform.SetPosition({0, 6, 0});
      eye->transform.SetEulerAngles({90, 0, 0});  // straight down
      auto* camera = eye->AddComponent<Camera>();
      camera->SetClearFlags(CameraClearFlags::SolidColor);
      camera->SetBackgroundColor(Color::White());
      GameObject* box = GameObject::Create("Box");
      box->transform.SetEulerAngles({0, 30, 0});
      box->transform.SetLocalScale({2, 0.2f, 2});
      box->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Box(),
                                             Material::Create("Box", Color::Black(), Shader::Unlit));
    });
    engine->LoadScene("Edges");
  }
  void TearDown() override { engine.reset(); }

  /// Draws a frame; how many pixels are neither the black box nor the white ground.
  int InBetweenPixels() {
    engine->RunFrame(1 / 60.0f);
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(engine->GetSystem<RenderSystem>()->Backend().CaptureFrame(pixels, w, h));
    int count = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
      count += pixels[i] > 20 && pixels[i] < 235;
    return count;
  }
  uint32_t Samples() const { return engine->GetSystem<RenderSystem>()->LastFrameStats().msaaSamples; }

  SdlWindow window;
  std::unique_ptr<Engine> engine;
  GlRenderBackend* gl = nullptr;
};

TEST_F(SmoothEdgesTest, MultisamplingBlendsTheEdgesAndIsCounted) {
  gl->SetMsaaSamples(0);
  EXPECT_EQ(InBetweenPixels(), 0);
  EXPECT_EQ(Samples(), 0u);
  gl->SetMsaaSamples(4);
  if (gl->MsaaSamples() == 0) GTEST_SKIP() << "this driver has no multisampled framebuffers";
  EXPECT_GT(InBetweenPixels(), 40);  // the box's outline is some 200 pixels long
  EXPECT_EQ(Samples(), 4u);
  gl->SetMsaaSamples(1);  // one sample is no smoothing
  EXPECT_EQ(gl->MsaaSamples(), 0);
  EXPECT_EQ(InBetweenPixels(), 0);
}

}  // namespace
}  // namespace mr
