/*
 * Checks the camera, measuring and material helpers of Utility against numbers worked out by hand.
 * Camera tests place a camera on the z axis through MakeCamera, measuring tests build small
 * hierarchies of known scale, and material tests read back what a helper found or set. Each test
 * creates an Engine before its objects. The screen size is set through static Device calls rather
 * than on the Engine, so tests that change it set 1280 x 720 again at their end.
 */
#include "game/ui/utility.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"
#include "support/vec_expect.h"
#include "ui_fixture.h"

namespace mr::ui {
namespace {

using test::ExpectRect;

Camera* MakeCamera(float fov, float z) {
  GameObject* o = GameObject::Create("Camera");
  o->transform.SetPosition({0, 0, z});
  auto* camera = o->AddComponent<Camera>();
  camera->SetFieldOfView(fov);
  return camera;
}

TEST(UiUtility, FieldOfViewAndDistanceConvertBackAndForth) {
  Engine engine;
  // Height 2 at distance 1 gives a half height of 1, and atan(1) is 45 degrees, doubled to 90.
  EXPECT_NEAR(Utility::GetFieldOfView(2, 1), 90, 1e-4);
  Camera* camera = MakeCamera(90, -10);
  EXPECT_NEAR(Utility::GetDistanceUsingFrustumHeight(*camera, 2), 1, 1e-5);
  camera->SetAspect(2);
  // At aspect 2 a width of 4 means a height of 2, which 90 degrees sees at distance 1.
  EXPECT_NEAR(Utility::GetDistanceUsingFrustumWidth(*camera, 4), 1, 1e-5);
}

TEST(UiUtility, FrustumRectanglesAreCentredWithTheTopEdgeAsY) {
  Engine engine;
  Camera* camera = MakeCamera(90, -10);
  camera->SetAspect(0.5f);
  // At 90 degrees and distance 10 the view is 2 * 10 * tan(45) = 20 high, and aspect 0.5 makes it
  // 10 wide. Centred, that puts the left edge at -5 and the top at 10. No distance is passed; the
  // expected 10 is the camera's own distance from z = 0.
  ExpectRect(Utility::GetCameraFrustumRect(*camera), {-5, 10, 10, 20});
  ExpectRect(Utility::GetCameraFrustumRect(*camera, 5), {-2.5f, 5, 5, 10});
  // 2 * 10 * tan(30) = 11.5470 for the height, times 16/9 = 20.5280 for the width.
  ExpectRect(Utility::GetCameraFrustumRect(60, 16.0f / 9.0f, 10), {-10.2640f, 5.7735f, 20.5280f, 11.5470f});
  // The orthographic size is half the height: 5 gives a height of 10, and aspect 2 a width of 20.
  ExpectRect(Utility::GetOrthographicFrustumRect(5, 2), {-10, 5, 20, 10});
  // An orthographic camera sees its own rectangle whatever the distance.
  camera->SetOrthographic(true);
  // Size 3 gives a height of 6, and the aspect of 0.5 set above a width of 3.
  camera->SetOrthographicSize(3);
  ExpectRect(Utility::GetCameraFrustumRect(*camera, 50), {-1.5f, 3, 3, 6});
}

TEST(UiUtility, PixelsBecomeWorldLengthsOnThePlane) {
  Device::SetScreenSize(1920, 1080);
  Engine engine;
  // The whole screen height at 60 degrees and distance 10.
  EXPECT_NEAR(Utility::ConvertPixelToSize(1920, 1080, 60, 10, 1080), 11.5470f, 1e-3);
  // One pixel is the full height shared among its rows: 11.5470 / 1080 = 0.010692.
  EXPECT_NEAR(Utility::ConvertPixelToSize(1920, 1080, 60, 10, 1), 0.010692f, 1e-6);
  Camera* camera = MakeCamera(60, -10);
  // 540 pixels are half the screen height, so the result is half of 11.5470.
  EXPECT_NEAR(Utility::ConvertPixelsToSize(*camera, 540), 5.7735f, 1e-3);
  Device::SetScreenSize(1280, 720);
}

TEST(UiUtility, ProperScaleFitsTheObjectToAShareOfTheView) {
  // A square screen makes the view as wide as it is high, so both calls below work from the same
  // 20 units.
  Device::SetScreenSize(1000, 1000);
  Engine engine;
  Camera* camera = MakeCamera(90, -10);  // sees 20 x 20 at distance 10
  GameObject* target = GameObject::Create("Target");
  target->transform.SetPosition({0, 0, 0});
  target->transform.SetLocalScale({2, 2, 1});
  target->AddComponent<MeshRenderer>()->SetMesh(MeshPrimitives::Quad());
  // 2 units wide now; half the view's 20 asks for 10, so the scale grows five times.
  ExpectNear(Utility::GetProperScaleUsingWidth(*camera, 10, *target, 0.5f), {10, 10, 5});
  // A tenth of the view's 20 is 2, the height the quad already has, so the scale comes back
  // unchanged.
  ExpectNear(Utility::GetProperScaleUsingHeight(*camera, *target, 0.1f), {2, 2, 1});
  Device::SetScreenSize(1280, 720);
}

TEST(UiUtility, RealSizeMultipliesScalesDownTheHierarchyAndCountsEveryPosition) {
  Engine engine;
  // Scale 3 without a mesh, holding a cube of scale 2: 6 on every axis.
  GameObject* top = GameObject::Create("Top");
  top->transform.SetLocalScale({3, 3, 3});
  GameObject* cube = GameObject::Create("Cube", &top->transform);
  cube->transform.SetLocalScale({2, 2, 2});
  cube->AddComponent<MeshRenderer>()->SetMesh(MeshPrimitives::Box());
  ExpectNear(Utility::GetRealSize(*top).size, {6, 6, 6});

  // A child with neither mesh nor children still widens its parent to its own position.
  GameObject* marker = GameObject::Create("Marker", &top->transform);
  marker->transform.SetLocalPosition({2, 0, 0});  // world x = 6
  Bounds b = Utility::GetRealSize(*top);
  // The cube is 6 wide around the origin, from -3 to 3, and the marker stretches only the right
  // side to 6. The centre moves to (-3 + 6) / 2 = 1.5.
  EXPECT_NEAR(b.Min().x, -3, 1e-4);
  EXPECT_NEAR(b.Max().x, 6, 1e-4);
  EXPECT_NEAR(b.center.x, 1.5f, 1e-4);

  // The parents' scales do not count; an empty top object measures zero at the origin.
  GameObject* parent = GameObject::Create("Parent");
  parent->transform.SetLocalScale({10, 10, 10});
  GameObject* inner = GameObject::Create("Inner", &parent->transform);
  inner->transform.SetPosition({4, 5, 6});
  inner->AddComponent<MeshRenderer>()->SetMesh(MeshPrimitives::Box());
  ExpectNear(Utility::GetRealSize(*inner).size, {1, 1, 1});
  Bounds empty = Utility::GetRealSize(*GameObject::Create("Empty"));
  ExpectNear(empty.center, Vec3::Zero());
  ExpectNear(empty.size, Vec3::Zero());
}

TEST(UiUtility, ATextLabelMeasuresAsItsTextBlock) {
  Engine engine;
  GameObject* o = GameObject::Create("Label");
  o->transform.SetLocalScale({2, 2, 2});
  auto* label = o->AddComponent<TextLabel>();
  label->SetText("Score 1,200");
  label->SetFontSize(0.5f);
  Vec3 size = Utility::GetRealSize(*o).size;
  // The label's rendered size leaves out the object's scale, so the scale of 2 has to be
  // multiplied in here.
  EXPECT_NEAR(size.x, 2 * label->RenderedWidth(), 1e-4);
  EXPECT_NEAR(size.y, 2 * label->RenderedHeight(), 1e-4);
  EXPECT_EQ(size.z, 0);
  // Eleven characters on one line are wider than high, which would expose swapped axes.
  EXPECT_GT(size.x, size.y);
}

TEST(UiUtility, FindMaterialTakesTheLastNameThatStartsWithTheOneAskedFor) {
  Engine engine;
  auto* renderer = GameObject::Create("Button")->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterials({Material::Create("FaceOld"), Material::Create("Rim"), Material::Create("Face")});
  MaterialPtr found = Utility::FindMaterial(*renderer, "Face");
  ASSERT_TRUE(found);
  // Compares pointers: the result must be the very material the renderer hands out, so that a
  // change to it shows on that renderer.
  EXPECT_EQ(found, renderer->Materials()[2]);
  EXPECT_EQ(Utility::FindMaterial(*renderer, "Glass"), nullptr);
}

TEST(UiUtility, RenderModesSetBlendingDepthKeywordsAndQueue) {
  struct Row {
    Utility::BlendMode mode;
    int src, dst, zwrite;
    bool alphaTest, alphaBlend, premultiply;
    int queue;
  };
  // Only Opaque and Cutout write depth, and each mode but Opaque turns on exactly one of the three
  // keywords.
  const Row rows[] = {{Utility::BlendMode::Opaque, 1, 0, 1, false, false, false, -1},
                      {Utility::BlendMode::Cutout, 1, 0, 1, true, false, false, 2450},
                      {Utility::BlendMode::Fade, 5, 10, 0, false, true, false, 3000},
                      {Utility::BlendMode::Transparent, 1, 10, 0, false, false, true, 3000}};
  // The Fade row starts from Cutout and the others from Fade, so a keyword the first mode turned
  // on must be turned off by the second. _ALPHABLEND_ON left over from Fade, for example, would
  // fail the Opaque row.
  for (const Row& row : rows) {
    Material m("Glass");
    // Start from another mode, so that every column has to change.
    Utility::ChangeRenderMode(
        m, row.mode == Utility::BlendMode::Fade ? Utility::BlendMode::Cutout : Utility::BlendMode::Fade);
    Utility::ChangeRenderMode(m, row.mode);
    SCOPED_TRACE(static_cast<int>(row.mode));
    EXPECT_EQ(m.GetInt("_SrcBlend"), row.src);
    EXPECT_EQ(m.GetInt("_DstBlend"), row.dst);
    EXPECT_EQ(m.GetInt("_ZWrite"), row.zwrite);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), row.alphaTest);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), row.alphaBlend);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), row.premultiply);
    EXPECT_EQ(m.GetRenderQueue(), row.queue);
  }
  Material m("Glass");
  Utility::ChangeRenderMode(m, Utility::BlendMode::Fade);
  // A value that is none of the four modes above must leave the material alone, so Fade's 5 and
  // 3000 are still there.
  Utility::ChangeRenderMode(m, static_cast<Utility::BlendMode>(7));
  EXPECT_EQ(m.GetInt("_SrcBlend"), 5);
  EXPECT_EQ(m.GetRenderQueue(), 3000);
}

}  // namespace
}  // namespace mr::ui
