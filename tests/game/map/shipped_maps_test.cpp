// Every map the game ships must load, pass the layout checks and generate into a scene with the
// game's own templates; the tutorial map must suit the tutorial's script.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/platform/data_folder.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/level_map_checker.h"
#include "game/map/level_map_generator.h"
#include "game/map/level_map_loader.h"
#include "game/map/map_block.h"
#include "game/map/turn_zone_controller.h"
#include "map_test_support.h"

namespace mr {
namespace {

// Reads the data folder of the source tree while it lives.
struct ShippedData {
  // The member initialiser stores the old root before the body replaces it, so the destructor can
  // put it back even when a test stops early at an ASSERT.
  ShippedData() : saved(DataFolder::Root()) { DataFolder::SetRoot(MIRAGE_DATA_DIR); }
  ~ShippedData() { DataFolder::SetRoot(saved); }
  std::string saved;
};

class ShippedMapsTest : public ::testing::TestWithParam<std::string> {
 protected:
  // Built before each test body and destroyed after it, so the engine and map that a test creates
  // locally are gone before the root changes back.
  ShippedData data;
};

TEST_P(ShippedMapsTest, LoadsAndPassesEveryLayoutCheck) {
  LevelMapConfig config = LevelMapLoader::LoadLevelMapFile(DataFolder::PathOf(GetParam()));
  std::string report;
  // Problems are gathered into one string, so a failing map shows all its faulty cells at once
  // instead of only the first.
  for (const MapProblem& p : LevelMapChecker::Check(config)) report += p.cell.ToString() + " " + p.what + "\n";
  EXPECT_EQ("", report);
  EXPECT_FLOAT_EQ(2.0f, config.mapCellUnit);
  EXPECT_GE(config.size.x, 20);
  EXPECT_GE(config.size.y, 24);
  EXPECT_LE(config.size.x, 40);
  EXPECT_LE(config.size.y, 40);
}

TEST_P(ShippedMapsTest, GeneratesIntoASceneWithTheGameTemplates) {
  Engine engine;
  LevelMapLoader loader;
  LevelMapConfig config = loader.LoadLevelMap(GetParam());
  LevelMap* map = test::GameGenerator()->GenerateLevelMap(GetParam());
  engine.RunFrame(1.0f / 60);  // the blocks' first frame

  const int w = config.size.x, h = config.size.y;
  ASSERT_EQ(static_cast<size_t>(w * h), map->levelMapCells.size());
  size_t roads = 0, blocks = 0;
  // Filled row by row, left to right within a row. The comparison with roadCellList further down
  // depends on this order, not just on the same set of cells.
  std::vector<LevelMapCell*> expectedRoads;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const MapBlockInfo& info = config.At(x, y);
      LevelMapCell* cell = map->GetMapCell(x, y);
      ASSERT_NE(nullptr, cell);
      EXPECT_EQ(Vec2i(x, y), cell->mapCoords);
      EXPECT_EQ(info.HasTurningPoint(), cell->HasTurningPoint());
      // An empty entry still gets a cell, but that cell carries no block. The continue keeps it
      // out of the block count and away from the block checks below.
      if (info.IsEmptyBlockInfo()) {
        EXPECT_EQ(nullptr, cell->mapBlock.Get());
        continue;
      }
      ++blocks;
      MapBlock* block = cell->mapBlock.Get();
      ASSERT_NE(nullptr, block);
      const std::string& tag = block->GetGameObject()->Tag();
      switch (block->blockType) {
        case MapBlockType::Road: {
          ++roads;
          expectedRoads.push_back(cell);
          // The tag of a road block depends on its cell: a road with a turning point is tagged
          // TurningPoint instead of Road.
          EXPECT_EQ(cell->HasTurningPoint() ? "TurningPoint" : "Road", tag);
          TurnZoneController* zones = block->GetTurnZoneController();
          ASSERT_NE(nullptr, zones);
          // The zones are expected to be hidden here because a frame has run and nothing has
          // switched one on.
          for (const auto& zone : zones->turnZones) EXPECT_FALSE(zone->ActiveSelf());
          EXPECT_FALSE(zones->notTurnZone->ActiveSelf());
          break;
        }
        case MapBlockType::Block:
          EXPECT_EQ("Block", tag);
          // The footprint comes from the map entry, so a block larger than one cell must report
          // the size the file gave it.
          EXPECT_EQ(info.blockSize, block->FootprintSize());
          break;
        case MapBlockType::Wall:
          EXPECT_EQ("Wall", tag);
          EXPECT_EQ(info.wallCollisionSides, block->wallCollisionSides);
          break;
        case MapBlockType::Empty:
          ADD_FAILURE() << "no shipped map uses Empty blocks";
      }
    }
  }
  std::vector<LevelMapCell*> listed;
  for (const auto& c : map->roadCellList) listed.push_back(c.Get());
  // Compares pointers and order, so a missing, doubled or misplaced road cell fails.
  EXPECT_EQ(expectedRoads, listed);
  EXPECT_GT(roads, 100u);
  EXPECT_EQ(Vec2i(2, 2), map->GetWallBlockSize());
  // Without its border a map is two cells shorter: 24 rows give a height of 22.
  EXPECT_FLOAT_EQ(static_cast<float>(h - 2), map->GetMapHeight(false));
  // Every decoration stands in the scene, outside the map root.
  const std::set<std::string> decorations{"Cactus", "SaguaroCactus", "Rock", "Boulder", "Dune", "Palm"};
  const std::vector<GameObject*> roots = engine.ActiveScene().RootObjects();
  // Counts only root objects with one of the names above. A decoration with a new name, or one
  // parented below another object, makes the count fall short, so a new kind must be added to the
  // set.
  EXPECT_EQ(config.mapDecorations.size(),
            static_cast<size_t>(std::count_if(roots.begin(), roots.end(),
                                              [&](GameObject* o) { return decorations.count(o->Name()) > 0; })));
  // Roads are counted as blocks too, so this asks for at least one block that is not a road.
  EXPECT_GT(blocks, roads);
}

TEST_P(ShippedMapsTest, PositionLookupMatchesTheScanOnEveryEdgeAndCentre) {
  Engine engine;
  LevelMap* map = test::GameGenerator()->GenerateLevelMap(GetParam());
  const float u = map->mapCellUnit;
  // The map is centred on the origin, so it reaches half its size each way: 20 cells of 2 units
  // run from -20 to 20.
  const float halfW = static_cast<float>(map->mapSize.x) * u / 2, halfH = static_cast<float>(map->mapSize.y) * u / 2;
  int checked = 0;
  // Half-cell lattice: every cell centre, edge midpoint and corner, and a ring outside the map.
  for (float z = -halfH - u; z <= halfH + u; z += u / 2) {
    for (float x = -halfW - u; x <= halfW + u; x += u / 2) {
      Vec3 p{x, 0, z};
      Vec2i fast, scan;
      bool found = map->TryGetMapCoordinates(p, fast);
      // The two lookups report a point outside the map differently: the fast one returns false,
      // the scan throws Error. The flag brings both to the same form.
      bool scanned = true;
      try {
        scan = map->ScanMapCoordinates(p);
      } catch (const Error&) {
        scanned = false;
      }
      ASSERT_EQ(scanned, found) << Format::Vector(p, 2);
      if (found) {
        // Coordinates are compared only when both lookups found a cell. On an edge shared by two
        // cells this makes both choose the same one.
        ASSERT_EQ(scan, fast) << Format::Vector(p, 2);
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
}

TEST_P(ShippedMapsTest, StartPointsFaceDownARoad) {
  Engine engine;
  LevelMap* map = test::GameGenerator()->GenerateLevelMap(GetParam());
  for (const StartPoint& sp : map->startPoints) {
    EXPECT_EQ(MapBlockType::Road, map->GetMapCell(sp.mapCoords)->BlockType()) << sp.mapCoords.ToString();
    // A start needs more than a road cell: its block must allow the start direction, and a turning
    // point must lie ahead in that direction.
    EXPECT_TRUE(map->GetMapCell(sp.mapCoords)->mapBlock->CanMove(sp.direction)) << sp.mapCoords.ToString();
    EXPECT_NE(nullptr, map->GetTurningPointCellAhead(sp.direction, sp.mapCoords)) << sp.mapCoords.ToString();
  }
}

// The lambda names each test after its file up to the first dot, so DesertMap_01.csv becomes
// DesertMap_01. The dot has to go because GoogleTest accepts only letters, digits and underscores
// in these names.
INSTANTIATE_TEST_SUITE_P(Maps, ShippedMapsTest, ::testing::ValuesIn(test::ShippedMapFiles()),
                         [](const auto& info) { return info.param.substr(0, info.param.find('.')); });

TEST(ShippedMapsSetTest, TheDesertMapsDifferInShapeAndSize) {
  std::set<std::pair<int, int>> sizes;
  int largest = 0;
  for (int i = 1; i <= 6; ++i) {
    // The full path is built here, so this test needs no change of the data root. The fixed 0 in
    // the name holds for one-digit numbers only.
    std::string name = std::string(MIRAGE_DATA_DIR) + "/DesertMap_0" + std::to_string(i) + ".csv";
    Vec2i size = LevelMapLoader::LoadLevelMapFile(name).size;
    // The set drops duplicates, so six entries at the end prove that no two maps share both width
    // and height.
    sizes.insert({size.x, size.y});
    largest = std::max(largest, size.x * size.y);
  }
  EXPECT_EQ(6u, sizes.size());
  EXPECT_EQ(40 * 40, largest);
  EXPECT_TRUE(sizes.count({20, 24}));
}

TEST(ShippedMapsSetTest, TheTutorialMapSuitsTheTutorialScript) {
  // Declared before the engine and therefore destroyed after it, so the data root stays in place
  // for the scene's whole life.
  ShippedData data;
  Engine engine;
  LevelMap* map = test::GameGenerator()->GenerateLevelMap("TutorialMap.csv");
  ASSERT_EQ(1u, map->startPoints.size());
  const StartPoint start = map->startPoints[0];
  EXPECT_EQ(Vec2i(19, 29), start.mapCoords);
  EXPECT_EQ(Vec3::Forward(), start.direction);
  // Three police cars 2, 3 and 4 cells behind the start, on plain road.
  for (int k = 2; k <= 4; ++k) {
    LevelMapCell* cell = map->GetMapCell(start.mapCoords.x, start.mapCoords.y + k);
    EXPECT_EQ(MapBlockType::Road, cell->BlockType());
    EXPECT_FALSE(cell->HasTurningPoint());
  }
  // The first turning point ahead allows the one left turn onto row 17 ...
  LevelMapCell* turn = map->GetTurningPointCellAhead(start.direction, start.mapCoords);
  ASSERT_NE(nullptr, turn);
  EXPECT_EQ(Vec2i(19, 17), turn->mapCoords);
  EXPECT_TRUE(turn->mapBlock->CanTurn(Vec3::Forward(), Vec3::Left()));
  // ... which runs straight past the key (14, 17) to the end point (10, 17).
  for (int x = 18; x >= 10; --x) {
    LevelMapCell* cell = map->GetMapCell(x, 17);
    EXPECT_EQ(MapBlockType::Road, cell->BlockType()) << x;
    EXPECT_FALSE(cell->HasTurningPoint()) << x;
  }
  EXPECT_EQ(MapBlockType::Road, map->GetMapCell(14, 17)->BlockType());
  EXPECT_EQ(MapBlockType::Road, map->GetMapCell(10, 17)->BlockType());
}

TEST(ShippedMapsSetTest, ThePathFindingSceneCellOfTheFirstMapIsARoad) {
  ShippedData data;
  Engine engine;
  LevelMap* map = test::GameGenerator()->GenerateLevelMap("DesertMap_01.csv");
  EXPECT_EQ(MapBlockType::Road, map->GetMapCell(9, 5)->BlockType());
}

}  // namespace
}  // namespace mr
