// A blur that keeps its picture (the game standing still behind a results dialog) is drawn once:
// while it stays on, the camera shows that same picture whatever moves in front of it, and its
// world is not drawn again; switched off and on, it takes a new picture of what is there now.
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
#include "engine/render/render_system.h"

namespace mr {
namespace {

class KeptBlurTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (scripts/test.sh runs these under xvfb-run -a)";
    std::string error;
    ASSERT_TRUE(window.Open("Mirage Run test", 320, 180, false, true, &error)) << error;
    GlRenderBackend::Options options;
    options.offscreen = true;
    auto gl = GlRenderBackend::Create(options, &error);
    ASSERT_TRUE(gl) << error;
    Device::SetScreenSize(320, 180);
    engine = std::make_unique<Engine>();
    InstallEngineSystems(*engine, std::move(gl));
    engine->RegisterScene("Blur", [this](Scene&) {
      GameObject* eye = GameObject::Create("Camera");
      eye->transform.SetPosition({0, 0, -5});
      camera = eye->AddComponent<Camera>();
      camera->SetClearFlags(CameraClearFlags::SolidColor);
      camera->SetBackgroundColor(Color::FromHex(0x204060));
      blur = eye->AddComponent<BlurEffect>();
      blur->keepPicture = true;
      box = GameObject::Create("Box");
      box->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Box(),
                                             Material::Create("Box", Color::FromHex(0xF0D020), Shader::Unlit));
    });
    engine->LoadScene("Blur");
  }
  void TearDown() override { engine.reset(); }
  std::vector<uint8_t> Frame() {
    engine->RunFrame(1 / 60.0f);
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(engine->GetSystem<RenderSystem>()->Backend().CaptureFrame(pixels, w, h));
    return pixels;
  }
  SdlWindow window;
  std::unique_ptr<Engine> engine;
  Camera* camera = nullptr;
  BlurEffect* blur = nullptr;
  GameObject* box = nullptr;
};

TEST_F(KeptBlurTest, TheBlurredPictureIsKeptWhileTheBlurStaysOnAndRetakenWhenItComesBackOn) {
  std::vector<uint8_t> first = Frame();
  ASSERT_FALSE(first.empty());
  // The box moves away: the kept picture still shows it where it was.
  box->transform.SetPosition({3, 0, 0});
  EXPECT_EQ(Frame(), first);
  EXPECT_EQ(Frame(), first);
  // A new picture when the blur comes on again, and one without keeping is drawn every frame.
  blur->SetEnabled(false);
  std::vector<uint8_t> sharp = Frame();
  EXPECT_NE(sharp, first);
  blur->SetEnabled(true);
  std::vector<uint8_t> retaken = Frame();
  EXPECT_NE(retaken, first);
  blur->keepPicture = false;
  box->transform.SetPosition({-3, 0, 0});
  EXPECT_NE(Frame(), retaken);
}

}  // namespace
}  // namespace mr
