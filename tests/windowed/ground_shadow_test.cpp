// A shadow stand-in (a dark shape on the ground) is drawn, and counted as the frame's shadow
// caster, only where the sun's shadow map is not: with the map it would shadow twice.
#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "windowed/gl_scene_test.h"

namespace mr {
namespace {

class GroundShadowTest : public GlSceneTest {
 protected:
  void SetUp() override {
    Open([](Scene&) {
      RenderSettings::Current().shadows = true;
      GameObject* sun = GameObject::Create("Sun");
      sun->transform.SetEulerAngles({60, 30, 0});
      sun->AddComponent<Light>()->type = LightType::Directional;
      LookDownOnWhite();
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
  }

  /// Draws a frame; the red of the pixel a quarter of the way in from the left, over the
  /// stand-in but beside the box.
  int BesideTheBox() {
    std::vector<uint8_t> pixels = DrawFrame();
    if (pixels.size() < static_cast<size_t>(W * H * 4)) return -1;
    return pixels[(static_cast<size_t>(H / 2) * static_cast<size_t>(W) + static_cast<size_t>(W * 3 / 8)) * 4];
  }
  uint32_t Casters() { return Stats().shadowCasters; }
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
