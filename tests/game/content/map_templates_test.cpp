/*
 * Instantiates the templates that level maps are built from and checks their tags, colliders and
 * child objects, then checks that the map generator finds its templates by name. Road and building
 * checks work on positions in the parent's frame, with the crossing or the building's middle as
 * the origin. Array order carries meaning: entry i of the turn zones belongs to heading i, and
 * entry i of the force fields to side i, so reordering either array breaks the match with the
 * tables in these tests.
 */
#include "game/content/templates/map_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/content/templates/item_templates.h"
#include "game/map/level_map_generator.h"
#include "game/map/map_block.h"
#include "game/map/map_block_holder.h"
#include "game/map/road_piece.h"
#include "game/map/turn_zone_controller.h"

namespace mr {
namespace {

// Extent of a box collider along x and z in its object's parent frame, around the object's spot.
struct Extent {
  float minX, maxX, minZ, maxZ;
};
// Adds the collider's centre to the local position, then half the size each way: position z -1,
// centre 0 and size 6 give -4 to 2. Rotation and scale are left out, so the result holds for
// objects that have neither, and the object must carry a BoxCollider.
Extent ExtentOf(GameObject& object) {
  auto* box = object.GetComponent<BoxCollider>();
  Vec3 c = object.transform.LocalPosition() + box->Center();
  Vec3 s = box->Size();
  return {c.x - s.x / 2, c.x + s.x / 2, c.z - s.z / 2, c.z + s.z / 2};
}

class MapTemplatesTest : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(MapTemplatesTest, RoadsCarryTheirCellTriggerAndTurnZonesOnTheApproach) {
  for (const char* name : {"Road_Asphalt", "Road_Worn", "Road_Dusty"}) {
    GameObject* road = Instantiate(RoadTemplate(name));
    EXPECT_EQ("Road", road->Tag());
    auto* block = road->GetComponent<MapBlock>();
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(MapBlockType::Road, block->blockType);
    EXPECT_EQ(Vec2i(2, 2), block->blockSize);
    EXPECT_NE(nullptr, road->GetComponent<RoadPiece>());
    auto* trigger = road->GetComponent<BoxCollider>();
    ASSERT_NE(nullptr, trigger);
    EXPECT_TRUE(trigger->IsTrigger());
    EXPECT_FLOAT_EQ(MAP_CELL_UNIT, trigger->Size().x);
    EXPECT_FLOAT_EQ(MAP_CELL_UNIT, trigger->Size().z);

    TurnZoneController* controller = block->GetTurnZoneController();
    ASSERT_NE(nullptr, controller);
    // This order must match turnZones. Swapping two opposite zones would flip the sign of the
    // distance along the heading and fail the first check below.
    const Vec3 headings[4] = {Vec3::Back(), Vec3::Forward(), Vec3::Left(), Vec3::Right()};
    for (size_t i = 0; i < 4; ++i) {
      GameObject* zone = controller->turnZones[i].Get();
      ASSERT_NE(nullptr, zone);
      EXPECT_EQ("TurnZone", zone->Tag());
      EXPECT_TRUE(zone->GetComponent<BoxCollider>()->IsTrigger());
      // A car heading h reaches the zone before the crossing's centre: the zone's reference point
      // lies behind the centre, and the area covers the centre and the approach half of the cell.
      float along = Vec3::Dot(zone->transform.LocalPosition(), headings[i]);
      // Negative means behind the centre as the car sees it: a zone at z -1 gives -1 for Forward,
      // and one at z +1 gives -1 for Back.
      EXPECT_LT(along, 0) << zone->Name();
      Extent e = ExtentOf(*zone);
      EXPECT_LE(e.minX, 0);
      EXPECT_GE(e.maxX, 0);
      EXPECT_LE(e.minZ, 0);
      EXPECT_GE(e.maxZ, 0);
      // Its rear edge, measured along the heading, lies at or before the cell's entry edge.
      float rear = std::min({Vec3::Dot({e.minX, 0, e.minZ}, headings[i]), Vec3::Dot({e.maxX, 0, e.maxZ}, headings[i])});
      // With a heading along one axis, the smaller of the two corner products is the rear edge.
      // For z from -4 to 2, Forward gives -4 and 2, so the rear is -4; Back gives 4 and -2, so it
      // is -2.
      EXPECT_LE(rear, -MAP_CELL_UNIT / 2) << zone->Name();
      // It stays in the lane: narrower than the road.
      float across = headings[i].z != 0 ? e.maxX - e.minX : e.maxZ - e.minZ;
      // Forward and Back run along z, so their width is the x extent; Left and Right are measured
      // on z.
      EXPECT_LT(across, MAP_CELL_UNIT);
    }
    GameObject* notTurn = controller->notTurnZone.Get();
    ASSERT_NE(nullptr, notTurn);
    EXPECT_EQ("NotTurnZone", notTurn->Tag());
    Extent n = ExtentOf(*notTurn);
    EXPECT_FLOAT_EQ(0, (n.minX + n.maxX) / 2);  // on the crossing's centre, small
    EXPECT_FLOAT_EQ(0, (n.minZ + n.maxZ) / 2);
    EXPECT_LT(n.maxX - n.minX, MAP_CELL_UNIT / 2);
  }
}

TEST_F(MapTemplatesTest, BuildingsFillTheirFootprintAndHaveAForceFieldOnEachSide) {
  for (Vec2i cells : BuildingCellSizes()) {
    GameObject* building = Instantiate(BuildingTemplate("Test", cells, 3));
    auto* block = building->GetComponent<MapBlock>();
    // Each listed cell counts as 2 block units, so 3 by 1 cells become a block of 6 by 2. The y of
    // this size is depth, which the collider holds as z.
    Vec2i size{cells.x * 2, cells.y * 2};
    EXPECT_EQ("Block", building->Tag());
    EXPECT_EQ(MapBlockType::Block, block->blockType);
    EXPECT_EQ(size, block->blockSize);
    auto* box = building->GetComponent<BoxCollider>();
    EXPECT_FALSE(box->IsTrigger());
    EXPECT_FLOAT_EQ(static_cast<float>(size.x), box->Size().x);
    EXPECT_FLOAT_EQ(static_cast<float>(size.y), box->Size().z);
    const Vec3 sides[4] = {
        {0, 0, size.y / 2.0f}, {0, 0, -size.y / 2.0f}, {-size.x / 2.0f, 0, 0}, {size.x / 2.0f, 0, 0}};
    for (size_t i = 0; i < 4; ++i) {
      GameObject* field = block->forceFields[i].Get();
      ASSERT_NE(nullptr, field);
      EXPECT_FALSE(field->ActiveSelf());
      Vec3 p = field->transform.LocalPosition();
      // Height is dropped from the comparison. The rest must match exactly at half the footprint:
      // for a 6 by 2 block the fields stand at z 1, z -1, x -3 and x 3.
      EXPECT_EQ(sides[i], Vec3(p.x, 0, p.z)) << field->Name();
    }
  }
  GameObject* wall = Instantiate(BorderWallTemplate());
  EXPECT_EQ("Wall", wall->Tag());
  EXPECT_EQ(MapBlockType::Wall, wall->GetComponent<MapBlock>()->blockType);
  for (const auto& f : wall->GetComponent<MapBlock>()->forceFields)
    EXPECT_FALSE(f->ActiveSelf());
}

TEST_F(MapTemplatesTest, TheGeneratorServesEveryBlockAndTemplateTheMapsName) {
  auto* generator = CreateMapGenerator()->GetComponent<LevelMapGenerator>();
  for (const char* key : {"Road(2x2)", "Wall(2x2)", "Block(2x2)", "Block(4x2)", "Block(2x4)", "Block(6x2)",
                          "Block(2x6)", "Block(4x4)", "Block(6x4)", "Block(4x6)", "Block(6x6)"}) {
    MapBlockHolder* holder = generator->FindBlockHolder(key);
    ASSERT_NE(nullptr, holder) << key;
    EXPECT_FALSE(holder->blockTemplates.empty()) << key;
  }
  // A size that has no holder must give null, not the nearest match.
  EXPECT_EQ(nullptr, generator->FindBlockHolder("Block(8x8)"));
  for (const char* name : {"Key", "Diamond", "Gold", "Coin", "Banana", "EndPoint2x2"}) {
    EXPECT_EQ(1u, generator->templateDictionary.count(name)) << name;
  }
  for (const std::string& name : DecorationTemplateNames()) {
    // The count is asserted before the name is used as an index, because indexing a standard map
    // with an unknown name would add an empty entry.
    ASSERT_EQ(1u, generator->templateDictionary.count(name)) << name;
    GameObject* deco = Instantiate(generator->templateDictionary[name]);
    EXPECT_EQ(name, deco->Name());
    EXPECT_EQ(nullptr, deco->GetComponentInChildren<BoxCollider>(true)) << name;  // scenery only
  }
}

}  // namespace
}  // namespace mr
