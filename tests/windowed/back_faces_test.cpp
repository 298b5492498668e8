// Merged static meshes leave out the faces that turn away from the camera, unless a pass (the
// sun's shadow map) draws them: the picture is the same to the pixel with fewer triangles.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "windowed/gl_scene_test.h"

namespace mr {
namespace {

class BackFacesTest : public GlSceneTest {
 protected:
  void SetUp() override {
    Open([](Scene&) {
      // The shadow setting on, but no sun: no shadow map is drawn either way.
      RenderSettings::Current().fog = false;
      RenderSettings::Current().shadows = true;
      GameObject* eye = GameObject::Create("Camera");
      eye->transform.SetPosition({0.3f, 2.5f, -3});
      eye->transform.SetEulerAngles({20, 10, 0});
      auto* camera = eye->AddComponent<Camera>();
      camera->SetClearFlags(CameraClearFlags::SolidColor);
      camera->SetBackgroundColor(Color::White());
      const Color colours[] = {Color::Red(), Color::Green(), Color::Blue(), Color::Gray(), Color(1, 0.5f, 0)};
      std::vector<MaterialPtr> materials;
      for (const Color& c : colours)
        materials.push_back(Material::Create("Paint", c));
      // A field of boxes round the camera, turned by quarter turns and by odd angles, some
      // over its head so that their undersides show.
      const float yaws[] = {0, 90, 180, 270, 30, 0, 45};
      int n = 0;
      for (int row = 0; row < 7; ++row) {
        for (int column = -3; column <= 3; ++column, ++n) {
          GameObject* box = GameObject::Create("Box");
          float height = n % 3 == 0 ? 4.0f : 0.5f;
          box->transform.SetPosition({1.8f * static_cast<float>(column), height, 1.8f * static_cast<float>(row) - 2});
          box->transform.SetEulerAngles({n % 5 == 4 ? 15.0f : 0.0f, yaws[n % 7], 0});
          box->transform.SetLocalScale({1, 0.6f + 0.2f * static_cast<float>(n % 4), 0.7f});
          auto* r = box->AddComponent<MeshRenderer>();
          r->Set(MeshPrimitives::Box(), materials[static_cast<size_t>(n) % materials.size()]);
          r->SetStatic(true);
        }
      }
    });
  }
};

TEST_F(BackFacesTest, LeavingOutTheFacesTurnedAwayChangesNoPixel) {
  gl->SetShadowsAllowed(true);  // the shadow map's pass would draw back faces: all are kept
  ASSERT_TRUE(gl->DrawsBackFaces());
  DrawFrame();
  std::vector<uint8_t> whole = DrawFrame();
  uint32_t wholeTriangles = Stats().triangles;
  EXPECT_FALSE(gl->ShadowsDrawn());
  gl->SetShadowsAllowed(false);
  std::vector<uint8_t> culled = DrawFrame();
  uint32_t culledTriangles = Stats().triangles;
  ASSERT_EQ(whole.size(), culled.size());
  size_t differ = 0;
  for (size_t i = 0; i < whole.size(); i += 4)
    differ += std::equal(whole.begin() + static_cast<long>(i), whole.begin() + static_cast<long>(i) + 3,
                         culled.begin() + static_cast<long>(i))
                  ? 0
                  : 1;
  EXPECT_EQ(differ, 0u);
  // Not a picture of nothing: a good part of it is boxes.
  size_t white = 0;
  for (size_t i = 0; i < culled.size(); i += 4)
    white += culled[i] == 255 && culled[i + 1] == 255 && culled[i + 2] == 255 ? 1 : 0;
  EXPECT_LT(white, culled.size() / 4 * 3 / 4);
  EXPECT_LT(culledTriangles, wholeTriangles * 3 / 4);
}

}  // namespace
}  // namespace mr
