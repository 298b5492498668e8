#include "game/content/art/desert_environment.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "game/content/art/art_materials.h"
#include "game/content/art/paved_ground.h"
#include "game/content/templates/map_templates.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"
#include "sky_faces.h"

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

// The town's roads, pads and walls hide the ground under them, so the sand is cut away there
// (a rasteriser would still draw it under them in every frame): it stays everywhere else, with
// no hole anywhere in the town, and it reaches in under the paving's edges.
TEST_F(DesertEnvironmentTest, TheSandIsCutUnderThePavedGroundAndOnlyThere) {
  engine.RunFrame(1.0f / 60);  // the roads take their shapes
  GameObject* root = DesertEnvironment::Create(*map);
  MeshRenderer* ground = nullptr;
  for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
    if (r->SharedMaterial() == ArtMaterials::Sand()) ground = r;
  }
  ASSERT_NE(nullptr, ground);
  std::vector<PavedGround::Area> areas = PavedGround::In(*map->GetGameObject()->GetScene());
  ASSERT_GT(areas.size(), 500u);  // roads, lots and the wall round the map
  const Mat4& world = ground->GetTransform().LocalToWorld();
  EXPECT_FLOAT_EQ(1, world.MultiplyVector({1, 0, 0}).Magnitude());  // the mesh is in world units
  SkyFaces sand(*ground->GetMesh(), {1, 1, 1}, -1);
  auto paved = [&](float x, float z) {
    for (const PavedGround::Area& a : areas) {
      if (x > a.x0 && x < a.x1 && z > a.z0 && z < a.z1) return true;
    }
    return false;
  };
  // Paved at this point and all round it this far along the axes.
  auto pavedAround = [&](float x, float z, float by) {
    return paved(x, z) && paved(x + by, z) && paved(x - by, z) && paved(x, z + by) && paved(x, z - by);
  };
  int holes = 0, deep = 0, sandUnderPaving = 0, edge = 0, sandAtEdge = 0;
  const float halfW = 18 * MAP_CELL_UNIT, halfD = 14 * MAP_CELL_UNIT;
  for (float x = -halfW - 3.03f; x < halfW + 3; x += 0.37f) {
    for (float z = -halfD - 3.07f; z < halfD + 3; z += 0.37f) {
      bool onSand = sand.Over(x, z) > 0;
      if (!onSand && !paved(x, z)) ++holes;
      if (pavedAround(x, z, 0.3f)) {
        ++deep;
        sandUnderPaving += onSand ? 1 : 0;
      } else if (paved(x, z) && !pavedAround(x, z, 0.08f)) {
        ++edge;  // just inside the paving's outer edge: the sand reaches in under it
        sandAtEdge += onSand ? 1 : 0;
      }
    }
  }
  EXPECT_EQ(0, holes);
  EXPECT_EQ(edge, sandAtEdge);
  ASSERT_GT(deep, 1000);
  EXPECT_LT(sandUnderPaving * 10, deep) << sandUnderPaving << " of " << deep << " points deep under the paving";
}

// A paved look counts where it lies in the world: turned by quarter turns its rectangle turns
// with it; leaning or turned by other angles it is left out rather than claim too much.
TEST_F(DesertEnvironmentTest, PavedGroundIsTheLooksRectangleInTheWorld) {
  struct Case {
    float yaw, roll;
    bool counted;
  } cases[] = {{0, 0, true}, {90, 0, true}, {270, 0, true}, {30, 0, false}, {0, 5, false}};
  engine.RunFrame(1.0f / 60);  // the roads take their shapes
  const Scene& scene = *map->GetGameObject()->GetScene();
  const size_t before = PavedGround::In(scene).size();  // the map's own
  for (const Case& c : cases) {
    GameObject* parent = GameObject::Create("Lot");
    parent->transform.SetPosition({10, 0, -4});
    GameObject* look = GameObject::Create("Look", &parent->transform);
    look->transform.SetLocalEulerAngles({0, c.yaw, c.roll});
    auto* paved = look->AddComponent<PavedGround>();
    paved->width = 6;
    paved->depth = 2;
    std::vector<PavedGround::Area> areas = PavedGround::In(scene);
    SCOPED_TRACE(c.yaw);
    ASSERT_EQ(before + (c.counted ? 1 : 0), areas.size());
    Destroy(parent);
    engine.RunFrame(1.0f / 60);
    if (!c.counted) continue;
    const PavedGround::Area& a = areas.back();  // the newest object's
    bool turned = std::fmod(c.yaw, 180.0f) != 0;
    EXPECT_NEAR(turned ? 2 : 6, a.x1 - a.x0, 1e-4f);
    EXPECT_NEAR(turned ? 6 : 2, a.z1 - a.z0, 1e-4f);
    EXPECT_NEAR(10, (a.x0 + a.x1) / 2, 1e-4f);
    EXPECT_NEAR(-4, (a.z0 + a.z1) / 2, 1e-4f);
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
