#include "game/content/art/desert_environment.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "game/content/art/art_materials.h"
#include "game/content/templates/map_templates.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"

namespace mr {
namespace {

class DesertEnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Device::SetScreenSize(1280, 720);
    render = engine.AddSystem(std::make_unique<RenderSystem>());
    map = CreateMapGenerator()->GetComponent<LevelMapGenerator>()->GenerateLevelMap("DesertMap_05.csv");
  }
  Engine engine;
  RenderSystem* render = nullptr;
  LevelMap* map = nullptr;
};

TEST_F(DesertEnvironmentTest, AWarmSunOverSandThatReachesPastTheFog) {
  RenderSettings::Reset();
  GameObject* root = DesertEnvironment::Create(*map);
  ASSERT_EQ(1u, Light::AllLights().size());
  Light* sun = Light::AllLights()[0];
  EXPECT_EQ(LightType::Directional, sun->type);
  EXPECT_GT(sun->color.r, sun->color.b);              // warm
  EXPECT_LT(sun->GetTransform().Forward().y, -0.5f);  // high in the sky, shining down
  EXPECT_GT(sun->ambientColor.r, 0.2f);

  const RenderSettings& settings = RenderSettings::Current();
  EXPECT_TRUE(settings.fog);
  EXPECT_EQ(DesertEnvironment::HAZE_COLOR, settings.fogColor);
  float reach = 18 * MAP_CELL_UNIT;     // half the 36-cell width
  EXPECT_GT(settings.fogStart, reach);  // the town itself stays clear from its middle

  MeshRenderer* ground = nullptr;
  for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
    if (r->SharedMaterial() == ArtMaterials::Sand()) ground = r;
  }
  ASSERT_NE(nullptr, ground);
  Bounds b = ground->WorldBounds();
  EXPECT_LE(b.Max().y, 0.001f);              // the roads and lots lie on it, never under it
  EXPECT_GT(b.size.x / 2, settings.fogEnd);  // no edge to see before everything is haze
  EXPECT_GT(b.size.z / 2, settings.fogEnd);

  // Nothing of the surrounding scenery stands on the town.
  float halfW = 18 * MAP_CELL_UNIT, halfD = 14 * MAP_CELL_UNIT;
  for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
    if (r == ground) continue;
    Vec3 p = r->GetTransform().Position();
    EXPECT_TRUE(std::fabs(p.x) > halfW || std::fabs(p.z) > halfD) << r->GetGameObject()->Name();
  }
}

TEST_F(DesertEnvironmentTest, TheMiniMapCameraSeesTheWholeMapAndOnlyTheMiniMapLayer) {
  DesertEnvironment::Create(*map);
  GameObject* worldObject = GameObject::Create("Main Camera");
  worldObject->SetTag("MainCamera");
  worldObject->transform.SetPosition({0, 60, -60});
  worldObject->transform.SetEulerAngles({45, 0, 0});
  Camera* world = worldObject->AddComponent<Camera>();
  DesertEnvironment::SetUpWorldCamera(*world);
  EXPECT_FALSE(world->DrawsLayer(Layers::MINI_MAP));
  EXPECT_FALSE(world->DrawsLayer(Layers::UI));
  EXPECT_TRUE(world->DrawsLayer(Layers::DEFAULT));
  EXPECT_GT(world->FarClipPlane(), RenderSettings::Current().fogEnd);

  Camera* mini = DesertEnvironment::CreateMiniMapCamera(*map, {0.75f, 0.02f, 0.2f, 0.3f});
  EXPECT_TRUE(mini->Orthographic());
  float w = 36 * MAP_CELL_UNIT, d = 28 * MAP_CELL_UNIT;
  for (float sx : {-0.5f, 0.5f}) {
    for (float sz : {-0.5f, 0.5f}) {
      Vec3 v = mini->WorldToViewportPoint({sx * w, 0, sz * d});
      EXPECT_GE(v.x, 0.0f);
      EXPECT_LE(v.x, 1.0f);
      EXPECT_GE(v.y, 0.0f);
      EXPECT_LE(v.y, 1.0f);
      EXPECT_GT(v.z, 0.0f);
    }
  }
  // Up on the mini map is the map's far (+z) edge.
  EXPECT_GT(mini->WorldToViewportPoint({0, 0, d / 2}).y, mini->WorldToViewportPoint({0, 0, -d / 2}).y);

  engine.RunFrame(1.0f / 60);
  const RenderFrame& frame = render->LastFrame();
  ASSERT_EQ(2u, frame.cameras.size());
  for (const CameraView& view : frame.cameras) {
    bool isMini = view.camera == mini;
    size_t meshes = 0;
    for (const DrawCommand& c : view.commands) {
      if (c.kind != DrawKind::Mesh) continue;
      ++meshes;
      bool miniMaterial = frame.batches[c.index].material == ArtMaterials::MiniMap().get();
      EXPECT_EQ(isMini, miniMaterial) << (isMini ? "the mini map draws world art" : "the world shows mini-map tiles");
    }
    EXPECT_GT(meshes, 0u);
  }
}

}  // namespace
}  // namespace mr
