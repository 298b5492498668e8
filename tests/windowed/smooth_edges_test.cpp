// Multisampling smooths the edges of what the cameras draw: a tilted dark box on white gets
// pixels between the two along its edges, counted by --stats; without it every pixel is one or
// the other.
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "windowed/gl_scene_test.h"

namespace mr {
namespace {

class SmoothEdgesTest : public GlSceneTest {
 protected:
  void SetUp() override {
    Open([](Scene&) {
      LookDownOnWhite();
      GameObject* box = GameObject::Create("Box");
      box->transform.SetEulerAngles({0, 30, 0});
      box->transform.SetLocalScale({2, 0.2f, 2});
      box->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Box(),
                                             Material::Create("Box", Color::Black(), Shader::Unlit));
    });
  }

  /// Draws a frame; how many pixels are neither the black box nor the white ground.
  int InBetweenPixels() {
    std::vector<uint8_t> pixels = DrawFrame();
    int count = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
      count += pixels[i] > 20 && pixels[i] < 235;
    return count;
  }
};

TEST_F(SmoothEdgesTest, MultisamplingBlendsTheEdgesAndIsCounted) {
  gl->SetMsaaSamples(0);
  EXPECT_EQ(InBetweenPixels(), 0);
  EXPECT_EQ(Stats().msaaSamples, 0u);
  gl->SetMsaaSamples(4);
  if (gl->MsaaSamples() == 0) GTEST_SKIP() << "this driver has no multisampled framebuffers";
  EXPECT_GT(InBetweenPixels(), 40);  // the box's outline is some 200 pixels long
  EXPECT_EQ(Stats().msaaSamples, 4u);
  gl->SetMsaaSamples(1);  // one sample is no smoothing
  EXPECT_EQ(gl->MsaaSamples(), 0);
  EXPECT_EQ(InBetweenPixels(), 0);
}

}  // namespace
}  // namespace mr
