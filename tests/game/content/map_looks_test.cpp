#include "game/content/art/map_looks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "game/content/art/art_materials.h"
#include "game/content/art/building_meshes.h"
#include "game/content/art/look_variation.h"
#include "game/content/art/road_crossing_aligner.h"
#include "game/content/art/road_meshes.h"
#include "game/content/art/shape_kit.h"
#include "game/content/templates/item_templates.h"
#include "game/content/templates/map_templates.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/level_map_generator.h"
#include "game/map/map_block.h"
#include "game/map/map_block_holder.h"
#include "game/map/road_piece.h"
#include "game/map/turn_zone_controller.h"
#include "sky_faces.h"

namespace mr {
namespace {

constexpr float FRAME = 1.0f / 60;

class MapLooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Device::SetScreenSize(1280, 720);
    render = engine.AddSystem(std::make_unique<RenderSystem>());
    TurnZoneController::turnZoneShowUpCount = 0;
  }

  // A map of 2-unit cells drawn row by row: '#' wall, '.' road, 'B' one-cell building.
  static LevelMapConfig AsciiMap(const std::vector<std::string>& rows) {
    LevelMapConfig config;
    config.target = "test";
    config.size = {static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size())};
    config.mapCellUnit = MAP_CELL_UNIT;
    config.mapRawData.resize(rows.size());
    for (size_t y = 0; y < rows.size(); ++y) {
      for (size_t x = 0; x < rows[y].size(); ++x) {
        MapBlockInfo info;
        const char c = rows[y][x];
        info.blockType = c == '#' ? "Wall" : (c == '.' ? "Road" : (c == 'B' ? "Block" : ""));
        if (!info.blockType.empty()) {
          info.blockSize = {2, 2};
          info.rawBlockString = info.blockType + ":2x2";
        }
        if (c == '.' && config.startPoints.empty()) {
          config.startPoints.push_back({{static_cast<int32_t>(x), static_cast<int32_t>(y)}, Vec3::Forward()});
        }
        config.mapRawData[y].push_back(info);
      }
    }
    return config;
  }

  LevelMap* Generate(const LevelMapConfig& config) {
    auto* generator = CreateMapGenerator()->GetComponent<LevelMapGenerator>();
    LevelMap* map = generator->GenerateLevelMap(config);
    engine.RunFrame(FRAME);  // road pieces read their shape and lay their look
    return map;
  }

  static std::vector<MeshRenderer*> Renderers(GameObject& root) {
    return root.GetComponentsInChildren<MeshRenderer>(true);
  }

  Engine engine;
  RenderSystem* render = nullptr;
};

// Copies of one template must share their meshes and materials, or a full map would cost one
// draw per block instead of one per look.
TEST_F(MapLooksTest, EveryTemplateDrawsSharedMeshesWithSharedMaterials) {
  GameObject* generatorObject = CreateMapGenerator();
  std::vector<Prefab> templates;
  for (MapBlockHolder* holder : generatorObject->GetComponentsInChildren<MapBlockHolder>()) {
    for (const Prefab& p : holder->blockTemplates) {
      templates.push_back(p);
    }
  }
  for (const TemplateInfo& info : ItemTemplateInfos()) {
    templates.push_back(info.templateObject);
  }
  for (const TemplateInfo& info : DecorationTemplateInfos()) {
    templates.push_back(info.templateObject);
  }
  ASSERT_GT(templates.size(), 25u);

  std::set<const Mesh*> buildingMeshes;
  for (const Prefab& prefab : templates) {
    GameObject* a = Instantiate(prefab);
    GameObject* b = Instantiate(prefab);
    std::vector<MeshRenderer*> ra = Renderers(*a), rb = Renderers(*b);
    ASSERT_FALSE(ra.empty()) << prefab.Name() << " has no look";
    ASSERT_EQ(ra.size(), rb.size()) << prefab.Name();
    for (size_t i = 0; i < ra.size(); ++i) {
      ASSERT_TRUE(ra[i]->GetMesh()) << prefab.Name() << " " << ra[i]->GetGameObject()->Name();
      EXPECT_EQ(ra[i]->GetMesh(), rb[i]->GetMesh()) << prefab.Name() << " " << ra[i]->GetGameObject()->Name();
      EXPECT_EQ(ra[i]->SharedMaterials(), rb[i]->SharedMaterials()) << prefab.Name();
      EXPECT_FALSE(ra[i]->HasMaterialInstances()) << prefab.Name();
      // One material per sub-mesh: nothing drawn twice, nothing left out.
      EXPECT_EQ(ra[i]->GetMesh()->SubMeshCount(), ra[i]->SharedMaterials().size()) << prefab.Name();
      for (const MaterialPtr& m : ra[i]->SharedMaterials()) {
        EXPECT_TRUE(m) << prefab.Name();
      }
    }
    if (a->CompareTag("Block")) {
      for (MeshRenderer* r : ra) {
        if (r->GetGameObject()->Name() == "BuildingLook") buildingMeshes.insert(r->GetMesh().get());
      }
    }
  }
  // Each style is its own look, and the stretchable ones are shared between footprints.
  EXPECT_GE(buildingMeshes.size(), 12u);
  EXPECT_LE(buildingMeshes.size(), 16u);
}

TEST_F(MapLooksTest, EachRoadLaysTheLookOfItsShapeTurnedOntoItsExits) {
  LevelMap* map = Generate(AsciiMap({
      "#######",
      "#.....#",
      "#.B.B.#",
      "#.....#",
      "#.B.B.#",
      "#.....#",
      "###.###",
      "###.###",
      "#######",
  }));
  std::set<RoadShape> seen;
  for (const Ref<LevelMapCell>& cellRef : map->roadCellList) {
    LevelMapCell* cell = cellRef.Get();
    GameObject* block = cell->mapBlock->GetGameObject();
    auto* piece = block->GetComponent<RoadPiece>();
    ASSERT_NE(nullptr, piece);
    seen.insert(piece->shape);
    MeshRenderer* look = nullptr;
    for (MeshRenderer* r : Renderers(*block)) {
      if (r->GetGameObject()->Name() == "RoadLook") look = r;
    }
    ASSERT_NE(nullptr, look) << cell->mapCoords.ToString();
    EXPECT_EQ(RoadMeshes::Shape(piece->shape), look->GetMesh());
    // The shape's canonical exits, turned as the look is turned, are the cell's own exits.
    std::vector<Vec3> canonical;
    switch (piece->shape) {
      case RoadShape::Straight:
        canonical = {Vec3::Forward(), Vec3::Back()};
        break;
      case RoadShape::Corner:
        canonical = {Vec3::Forward(), Vec3::Right()};
        break;
      case RoadShape::TJunction:
        canonical = {Vec3::Back(), Vec3::Left(), Vec3::Right()};
        break;
      case RoadShape::Crossing:
        canonical = {Vec3::Forward(), Vec3::Back(), Vec3::Left(), Vec3::Right()};
        break;
      case RoadShape::DeadEnd:
        canonical = {Vec3::Forward()};
        break;
      default:
        break;
    }
    std::vector<Vec3> exits = map->GetPossibleMoveDirections(cell->mapCoords);
    ASSERT_EQ(exits.size(), canonical.size()) << cell->mapCoords.ToString();
    Quat turn = look->GetTransform().Rotation();
    for (const Vec3& c : canonical) {
      Vec3 turned = turn * c;
      bool found = false;
      for (const Vec3& e : exits) {
        found = found || (turned - e).SqrMagnitude() < 1e-6f;
      }
      EXPECT_TRUE(found) << cell->mapCoords.ToString() << " canonical exit " << c.x << "," << c.z;
    }
    // Every road shows on the mini map, nowhere else.
    bool tile = false;
    for (MeshRenderer* r : Renderers(*block)) {
      if (r->GetGameObject()->Layer() == Layers::MINI_MAP) tile = true;
    }
    EXPECT_TRUE(tile);
  }
  EXPECT_EQ((std::set<RoadShape>{RoadShape::Straight, RoadShape::Corner, RoadShape::TJunction, RoadShape::Crossing,
                                 RoadShape::DeadEnd}),
            seen);
}

TEST_F(MapLooksTest, TurnZonesAreTranslucentInTheControllersColourAndVanishWhenItMakesThemTransparent) {
  GameObject* roadA = Instantiate(RoadTemplate("Road_Asphalt"));
  GameObject* roadB = Instantiate(RoadTemplate("Road_Worn"));
  roadB->transform.SetPosition({2, 0, 0});
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform.SetPosition({1, 8, -6});
  cameraObject->transform.SetRotation(Quat::LookRotation(Vec3(1, 0, 0) - Vec3(1, 8, -6)));
  cameraObject->AddComponent<Camera>();
  engine.RunFrame(FRAME);

  TurnZoneController* a = roadA->GetComponent<MapBlock>()->GetTurnZoneController();
  TurnZoneController* b = roadB->GetComponent<MapBlock>()->GetTurnZoneController();
  auto zoneLook = [](TurnZoneController* c, size_t i) {
    return c->turnZones[i]->GetComponentInChildren<MeshRenderer>(true);
  };
  auto zoneBatches = [&]() {
    int n = 0;
    for (const DrawBatch& batch : render->LastFrame().batches) {
      if (batch.mesh == zoneLook(a, 1)->GetMesh().get() || batch.mesh == zoneLook(a, 2)->GetMesh().get()) ++n;
    }
    return n;
  };
  // Hidden zones draw nothing.
  EXPECT_EQ(0, zoneBatches());

  a->SwitchOnTurnZone(Vec3::Forward());
  b->SwitchOnTurnZone(Vec3::Forward());
  engine.RunFrame(FRAME);
  MeshRenderer* lookA = zoneLook(a, 1);
  Color shown = lookA->SharedMaterial()->GetColor();
  EXPECT_FLOAT_EQ(a->zoneColor.r, shown.r);
  EXPECT_FLOAT_EQ(a->zoneColor.g, shown.g);
  EXPECT_FLOAT_EQ(a->zoneColor.a, shown.a);
  EXPECT_GT(shown.a, 0.2f);
  EXPECT_LT(shown.a, 1.0f);
  EXPECT_TRUE(lookA->SharedMaterial()->IsTransparent());
  // Two intersections showing their zones share one material.
  EXPECT_EQ(lookA->SharedMaterial(), zoneLook(b, 1)->SharedMaterial());
  EXPECT_GE(zoneBatches(), 1);

  // The sixth zone of the scene is transparent: its look follows at once and stops drawing,
  // while the zone stays active as a trigger.
  for (int i = 0; i < 3; ++i) {
    b->SwitchOnTurnZone(Vec3::Left());
  }
  EXPECT_TRUE(b->isVisible);
  b->SwitchOnTurnZone(Vec3::Left());
  ASSERT_FALSE(b->isVisible);
  MeshRenderer* lookB = zoneLook(b, 2);
  EXPECT_FLOAT_EQ(0.0f, lookB->SharedMaterial()->GetColor().a);
  EXPECT_FLOAT_EQ(b->orgColor.r, lookB->SharedMaterial()->GetColor().r);
  EXPECT_FALSE(lookB->Enabled());
  EXPECT_TRUE(b->turnZones[2]->ActiveSelf());
  MeshRenderer* notTurn = b->notTurnZone->GetComponentInChildren<MeshRenderer>(true);
  ASSERT_NE(nullptr, notTurn);
  EXPECT_FALSE(notTurn->Enabled());
  // The first controller keeps its visible zones.
  EXPECT_TRUE(zoneLook(a, 1)->Enabled());
  EXPECT_GT(zoneLook(a, 1)->SharedMaterial()->GetColor().a, 0.2f);
  a->SwitchOffTurnZone();
  engine.RunFrame(FRAME);
  for (const DrawBatch& batch : render->LastFrame().batches) {
    EXPECT_NE(batch.mesh, lookB->GetMesh().get()) << "a transparent zone is still drawn";
  }
}

TEST_F(MapLooksTest, BuildingsStayOnTheirLotsOnEveryShippedMapIncludingTurnedOnes) {
  std::vector<std::string> maps;
  for (const auto& entry : std::filesystem::directory_iterator(MIRAGE_DATA_DIR)) {
    std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".csv" && (name.rfind("DesertMap_", 0) == 0 || name == "TutorialMap.csv")) {
      maps.push_back(name);
    }
  }
  ASSERT_GE(maps.size(), 7u);
  auto* generator = CreateMapGenerator()->GetComponent<LevelMapGenerator>();
  for (const std::string& file : maps) {
    LevelMap* map = generator->GenerateLevelMap(file);
    engine.RunFrame(FRAME);
    int buildings = 0, turned = 0;
    for (const Ref<LevelMapCell>& cell : map->levelMapCells) {
      MapBlock* block = cell->mapBlock.Get();
      if (!block || (block->blockType != MapBlockType::Block && block->blockType != MapBlockType::Wall)) continue;
      buildings += block->blockType == MapBlockType::Block ? 1 : 0;
      // The lot in the world: the declared size, turned with the block.
      Vec3 side = block->GetTransform().Rotation() *
                  Vec3(static_cast<float>(block->blockSize.x), 0, static_cast<float>(block->blockSize.y));
      float lotX = std::fabs(side.x), lotZ = std::fabs(side.z);
      if (std::fabs(lotX - static_cast<float>(block->blockSize.x)) > 0.01f) ++turned;
      Vec3 centre = block->GetTransform().Position();
      for (MeshRenderer* r : Renderers(*block->GetGameObject())) {
        if (!r->GetGameObject()->ActiveInHierarchy()) continue;  // force fields at rest
        Bounds b = r->WorldBounds();
        const float slack = 0.01f;
        EXPECT_GE(b.Min().x, centre.x - lotX / 2 - slack) << file << " " << block->blockName;
        EXPECT_LE(b.Max().x, centre.x + lotX / 2 + slack) << file << " " << block->blockName;
        EXPECT_GE(b.Min().z, centre.z - lotZ / 2 - slack) << file << " " << block->blockName;
        EXPECT_LE(b.Max().z, centre.z + lotZ / 2 + slack) << file << " " << block->blockName;
        if (r->GetGameObject()->Layer() != Layers::MINI_MAP) {
          EXPECT_GT(b.size.y, 0.5f) << file << " " << block->blockName;
        }
      }
    }
    EXPECT_GT(buildings, 20) << file;
    EXPECT_GT(turned, 0) << file << ": no transposed or quarter-turned block to check";
    for (GameObject* root : engine.ActiveScene().RootObjects()) {
      if (root != generator->GetGameObject()) Destroy(root);
    }
    engine.RunFrame(FRAME);
  }
}

TEST_F(MapLooksTest, TheFinishGateStandsAcrossTheRoadWhicheverWayItRuns) {
  LevelMap* map = Generate(AsciiMap({
      "#####",
      "#...#",
      "#.B.#",
      "#...#",
      "#####",
  }));
  Prefab endPoint;
  for (const TemplateInfo& info : ItemTemplateInfos()) {
    if (info.templateName == "EndPoint2x2") endPoint = info.templateObject;
  }
  // (2, 1) is on a road running along x; (1, 2) on one running along z.
  GameObject* acrossX = Instantiate(endPoint, map->GetMapCellPosition({2, 1}), Quat::Identity());
  GameObject* acrossZ = Instantiate(endPoint, map->GetMapCellPosition({1, 2}), Quat::Identity());
  engine.RunFrame(FRAME);
  auto gateOf = [](GameObject* root) { return root->GetComponentInChildren<RoadCrossingAligner>(true); };
  ASSERT_NE(nullptr, gateOf(acrossX));
  EXPECT_TRUE(gateOf(acrossX)->Turned());
  EXPECT_FALSE(gateOf(acrossZ)->Turned());
  // The gate's posts stand at the road's sides: its span lies across the road.
  Bounds span = gateOf(acrossX)->GetGameObject()->GetComponentInChildren<MeshRenderer>()->WorldBounds();
  EXPECT_GT(span.size.z, 1.6f);
  EXPECT_LT(span.size.x, 1.0f);
}

TEST_F(MapLooksTest, RepeatedSceneryTurnsByItsPlaceTheSameWayEveryTime) {
  LookVariation quarter;
  quarter.step = 90;
  std::set<float> turns;
  for (int i = 0; i < 40; ++i) {
    Vec3 p{static_cast<float>(i) * 2 - 40, 0, 37};
    float t = quarter.TurnAt(p);
    EXPECT_FLOAT_EQ(t, quarter.TurnAt(p));
    EXPECT_FLOAT_EQ(0.0f, std::fmod(t, 90.0f));
    EXPECT_GE(t, 0.0f);
    EXPECT_LT(t, 360.0f);
    turns.insert(t);
  }
  EXPECT_EQ(4u, turns.size());  // a row of wall pieces does not repeat one turn
}

// Seen from above, a lot is one surface: a body's top, a parapet's or a band's top hidden under
// the tar, the pad's top under the bodies standing on it, a mesa's band under the band above are
// layers a software rasteriser still pays for in every frame of the town, and so is the tar of a
// roof under the storey above. And the lot has no hole.
TEST_F(MapLooksTest, LotsAreOneLayerSeenFromAbove) {
  const float aboveGround = 0.05f;  // under the pad's top
  for (const char* style :
       {"AdobeHouse", "Cottage", "Shop", "GasStation", "Motel", "RowHouses", "Saloon", "Hotel", "Mesa"}) {
    BuildingMeshes::Look look = BuildingMeshes::Get(style, {4, 4}, 3.0f);
    ASSERT_TRUE(look.mesh) << style;
    bool paved = std::string(style) != "Mesa";
    SkyFaces up(*look.mesh, look.scale, aboveGround);
    std::vector<int> layers;
    int holes = 0;
    for (float x = -1.95f; x < 2; x += 0.1f) {
      for (float z = -1.95f; z < 2; z += 0.1f) {
        int n = up.Over(x, z);
        if (n > 0) layers.push_back(n);
        holes += n == 0 ? 1 : 0;
      }
    }
    ASSERT_FALSE(layers.empty()) << style;
    if (paved) {
      EXPECT_EQ(0, holes) << style << ": the pad has holes";
    }
    std::sort(layers.begin(), layers.end());
    std::map<int, int> histogram;
    for (int n : layers)
      ++histogram[n];
    std::string seen;
    for (auto [n, count] : histogram)
      seen += " " + std::to_string(n) + ":" + std::to_string(count);
    // Porches, awnings, signs and roof-top boxes stand over what is under them; whole layers do not.
    size_t twice = static_cast<size_t>(std::count_if(layers.begin(), layers.end(), [](int n) { return n > 1; }));
    EXPECT_LE(twice * 10, layers.size() * 3)
        << style << ": over three tenths of the lot is drawn more than once (layers:" << seen << ")";
  }
}

// A road piece's asphalt lies between its kerb stones, not under them, and with the stones it
// covers the whole cell: nowhere does the sand show through.
TEST_F(MapLooksTest, RoadAsphaltLiesOnlyBetweenTheKerbs) {
  for (RoadShape shape : {RoadShape::Isolated, RoadShape::DeadEnd, RoadShape::Straight, RoadShape::Corner,
                          RoadShape::TJunction, RoadShape::Crossing}) {
    MeshPtr mesh = RoadMeshes::Shape(shape);
    ASSERT_TRUE(mesh);
    SCOPED_TRACE(static_cast<int>(shape));
    SkyFaces all(*mesh, {1, 1, 1}, 0.005f);
    SkyFaces kerbs(*mesh, {1, 1, 1}, RoadMeshes::KERB_HEIGHT - 0.005f);
    SkyFaces asphalt(*mesh, {1, 1, 1}, RoadMeshes::ASPHALT_Y - 0.005f);
    asphalt.faces.erase(std::remove_if(asphalt.faces.begin(), asphalt.faces.end(),
                                       [](const SkyFaces::Face& f) {
                                         return std::max({f.a.y, f.b.y, f.c.y}) > RoadMeshes::ASPHALT_Y + 0.005f;
                                       }),
                        asphalt.faces.end());
    int underKerb = 0, holes = 0, kerbed = 0;
    const float half = MAP_CELL_UNIT / 2;
    for (float x = -half + 0.013f; x < half; x += 0.05f) {
      for (float z = -half + 0.017f; z < half; z += 0.05f) {
        bool onKerb = kerbs.Over(x, z) > 0;
        kerbed += onKerb ? 1 : 0;
        underKerb += onKerb && asphalt.Over(x, z) > 0 ? 1 : 0;
        holes += all.Over(x, z) == 0 ? 1 : 0;
      }
    }
    EXPECT_GT(kerbed, 0);
    EXPECT_EQ(0, underKerb) << "asphalt drawn under the kerb stones";
    EXPECT_EQ(0, holes);
  }
}

// A ledge is the top less the feet of what stands on it: every point of the top outside the
// feet is covered (a hole would show what lies behind the rock), none well inside it, and it
// faces the sky, however the outlines wind and wherever the feet stand.
TEST_F(MapLooksTest, LedgesShowTheTopExceptWhereTheTierAboveStands) {
  auto square = [](float cx, float cz, float half, bool clockwise) {
    std::vector<Vec3> s{{cx - half, 0, cz - half}, {cx + half, 0, cz - half}, {cx + half, 0, cz + half},
                        {cx - half, 0, cz + half}};
    if (clockwise) std::reverse(s.begin(), s.end());
    return s;
  };
  struct Case {
    const char* name;
    float footX, footZ, footHalf;
    bool clockwise;
    float tuck;
    float secondX = 0, secondZ = 0, secondHalf = 0;  // a second foot (none when 0)
  } cases[] = {
      {"foot in the middle", 0, 0, 0.5f, false, 0},
      {"foot wound the other way", 0, 0, 0.5f, true, 0},
      {"foot over the edge", 0.8f, 0.3f, 0.5f, false, 0},
      {"foot beside the top", 3, 0, 0.5f, false, 0},
      {"foot covering the top", 0, 0, 2, false, 0},
      {"lid a little above", 0.2f, -0.1f, 0.6f, false, 0.1f},
      {"two feet that touch", -0.3f, 0, 0.4f, false, 0, 0.4f, 0.2f, 0.3f},
      {"two feet apart", -0.6f, -0.5f, 0.3f, false, 0, 0.5f, 0.5f, 0.3f},
  };
  for (const Case& c : cases) {
    for (bool topClockwise : {false, true}) {
      ShapeKit kit;
      std::vector<std::vector<Vec3>> feet{square(c.footX, c.footZ, c.footHalf, c.clockwise)};
      if (c.secondHalf > 0) feet.push_back(square(c.secondX, c.secondZ, c.secondHalf, false));
      kit.Ledge(square(0, 0, 1, topClockwise), feet, Color::White(), c.tuck);
      MeshPtr mesh = kit.Build("Ledge");
      SCOPED_TRACE(std::string(c.name) + (topClockwise ? ", top wound clockwise" : ""));
      const auto& v = mesh->Vertices();
      const auto& idx = mesh->Indices();
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec3 n = Vec3::Cross(v[idx[i + 1]].position - v[idx[i]].position, v[idx[i + 2]].position - v[idx[i]].position);
        EXPECT_GT(n.y, 0) << "a ledge triangle faces down: it would not be drawn";
      }
      SkyFaces up(*mesh, {1, 1, 1}, -1);
      int checked = 0;
      for (float x = -1.23f; x < 1.3f; x += 0.05f) {
        for (float z = -1.27f; z < 1.3f; z += 0.05f) {
          // Outside the feet, or inside one by more than the tuck (a hair left for rounding).
          auto beyond = [&](float fx, float fz, float half) {
            return std::max(std::fabs(x - fx), std::fabs(z - fz)) - half;  // < 0 inside
          };
          float first = beyond(c.footX, c.footZ, c.footHalf);
          float second = c.secondHalf > 0 ? beyond(c.secondX, c.secondZ, c.secondHalf) : 1e9f;
          bool inTop = std::max(std::fabs(x), std::fabs(z)) < 1 - 0.01f;
          bool outsideFoot = first > 0.01f && second > 0.01f;
          bool deepInFoot = std::min(first, second) < -c.tuck - 0.01f;
          if (!inTop) continue;
          if (outsideFoot) {
            EXPECT_GE(up.Over(x, z), 1) << "a hole at " << x << ", " << z;
            ++checked;
          } else if (deepInFoot) {
            EXPECT_EQ(up.Over(x, z), 0) << "drawn under the foot at " << x << ", " << z;
            ++checked;
          }
        }
      }
      EXPECT_GT(checked, 100);
    }
  }
}

}  // namespace
}  // namespace mr
