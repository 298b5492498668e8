/*
 * Builds small map generators in code and checks the maps they make: the dictionary of block
 * holders, the placing and turning of blocks, the decorations and the errors that stop generation.
 * UnitTwentySetup() describes holders and templates, GeneratorPrefab() turns the description into
 * a prefab and Make() instantiates it. Config() writes a map as the lines of a map file and parses
 * them with LevelMapLoader, so the loader's rules apply to these maps as well. A test with special
 * needs changes its copy of the setup before it calls Make(), since the prefab keeps a copy of its
 * own.
 */
#include "game/map/level_map_generator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/data_folder.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/level_map_loader.h"
#include "game/map/map_block.h"
#include "game/map/map_block_holder.h"
#include "game/map/template_holder.h"
#include "game/map/turn_zone_controller.h"
#include "map_test_support.h"

namespace mr {
namespace {

// The result "(no error)" turns a missing exception into a readable mismatch. Exceptions other
// than Error pass through and fail the test.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

// A block template of the test generator; roads get a turn zone controller whose zones start
// switched on, so that generation must switch them off.
Prefab TestBlock(const std::string& name, MapBlockType type, Vec2i declared, const std::string& tag) {
  // The builder runs later, whenever the prefab is instantiated, so it captures the arguments by
  // value; references would dangle once this function has returned.
  return Prefab(name, [=] {
    GameObject* object = GameObject::Create(name);
    object->SetTag(tag);
    auto* block = object->AddComponent<MapBlock>();
    block->blockType = type;
    block->blockName = name;
    block->blockSize = declared;
    if (type == MapBlockType::Road) {
      GameObject* zones = GameObject::Create("TurnZones", &object->transform);
      auto* controller = zones->AddComponent<TurnZoneController>();
      for (size_t i = 0; i < 4; ++i) controller->turnZones[i] = GameObject::Create("TurnZone", &zones->transform);
      controller->notTurnZone = GameObject::Create("NotTurnZone", &zones->transform);
    }
    return object;
  });
}

// The sizes are the footprints the holder answers for. They may differ from the size a template
// declares, which is how the tests reach turned templates and refused ones.
struct HolderSetup {
  MapBlockType type;
  std::vector<Prefab> templates;
  std::vector<Vec2i> sizes;
};

struct GeneratorSetup {
  std::vector<HolderSetup> holders;
  std::vector<TemplateInfo> templates;
};

// The Hall template declares 20 x 40, but its holder also serves 40 x 20, so that second size
// needs a quarter turn. "Nothing" is a known template name with an empty prefab, which differs
// from a name that is not known.
GeneratorSetup UnitTwentySetup() {
  return {{
              {MapBlockType::Road, {TestBlock("Road", MapBlockType::Road, {20, 20}, "Road")}, {{20, 20}}},
              {MapBlockType::Wall, {TestBlock("Wall", MapBlockType::Wall, {20, 20}, "Wall")}, {{20, 20}}},
              {MapBlockType::Block, {TestBlock("House", MapBlockType::Block, {20, 20}, "Block")}, {{20, 20}}},
              {MapBlockType::Block, {TestBlock("Hall", MapBlockType::Block, {20, 40}, "Block")}, {{20, 40}, {40, 20}}},
              {MapBlockType::Empty, {TestBlock("Lot", MapBlockType::Empty, {20, 20}, "Untagged")}, {{20, 20}}},
          },
          {{ItemType::Decoration, "Cactus", Prefab("Cactus", [] { return GameObject::Create("Cactus"); })},
           {ItemType::Decoration, "Nothing", Prefab()}}};
}

// The setup is captured by value, so the prefab stays valid when the caller's setup is a
// temporary, such as the default argument of Make().
Prefab GeneratorPrefab(const GeneratorSetup& setup) {
  return Prefab("Generator", [setup] {
    GameObject* root = GameObject::Create("Generator");
    root->AddComponent<LevelMapLoader>();
    auto* generator = root->AddComponent<LevelMapGenerator>();
    generator->levelMapTemplate = Prefab("Map", [] {
      GameObject* map = GameObject::Create("Map");
      map->AddComponent<LevelMap>();
      return map;
    });
    generator->levelMapCellTemplate = Prefab("Cell", [] {
      GameObject* cell = GameObject::Create("Cell");
      cell->AddComponent<LevelMapCell>();
      return cell;
    });
    // Holders and templates hang on children of the generator's object, one child for each holder
    // and one for the template list.
    for (const HolderSetup& h : setup.holders) {
      auto* holder = GameObject::Create("Holder", &root->transform)->AddComponent<MapBlockHolder>();
      holder->blockType = h.type;
      holder->blockTemplates = h.templates;
      holder->blockSizes = h.sizes;
    }
    GameObject::Create("Templates", &root->transform)->AddComponent<TemplateHolder>()->templates = setup.templates;
    return root;
  });
}

// Rows of comma-separated block fields and turning points; unit 20.
LevelMapConfig Config(const std::vector<std::string>& rows, const std::vector<std::string>& tps = {},
                      const std::string& starts = "StartPoint:0x0:Back", const std::string& decos = "") {
  // The lines follow the order of a map file: name, size, unit, start points, decorations, an
  // unread line, the block rows, another unread line and the turning points. The width is the
  // commas of the first row plus one, so "Road:20x20,,Road:20x20" is 3 cells wide, and the other
  // rows must have as many fields.
  std::vector<std::string> lines{
      "Test", std::to_string(std::count(rows[0].begin(), rows[0].end(), ',') + 1) + "," + std::to_string(rows.size()),
      "20",   starts,
      decos,  ""};
  lines.insert(lines.end(), rows.begin(), rows.end());
  lines.push_back("");
  for (size_t y = 0; y < rows.size(); ++y) {
    // Turning point rows that a test leaves out are filled with blank fields: a map 3 cells wide
    // gets ",,".
    lines.push_back(y < tps.size()
                        ? tps[y]
                        : std::string(static_cast<size_t>(std::count(rows[0].begin(), rows[0].end(), ',')), ','));
  }
  return LevelMapLoader::ParseLevelMap("test.csv", lines);
}

class LevelMapGeneratorTest : public ::testing::Test {
 protected:
  LevelMapGenerator* Make(const GeneratorSetup& setup = UnitTwentySetup()) {
    return Instantiate(GeneratorPrefab(setup))->GetComponent<LevelMapGenerator>();
  }
  // Templates are turned about the vertical axis, so the local y angle alone tells the turn.
  static float TurnOf(const MapBlock* block) { return block->GetTransform().LocalEulerAngles().y; }
  Engine engine;
};

TEST_F(LevelMapGeneratorTest, ABlockKeyServedTwiceStopsTheDictionary) {
  GeneratorSetup setup = UnitTwentySetup();
  setup.holders.push_back({MapBlockType::Road, {TestBlock("Road2", MapBlockType::Road, {20, 20}, "Road")}, {{20, 20}}});
  // The capture has to exist before Make(), because the error is logged while the generator is
  // being created. It does not leave Make() as an exception; the direct call at the end shows that
  // the dictionary itself throws.
  LogCapture capture(LogLevel::Error);
  LevelMapGenerator* generator = Make(setup);  // its creation callback reports the error
  EXPECT_TRUE(capture.Contains("key[Road(20x20)] is already exists."));
  EXPECT_EQ("key[Road(20x20)] is already exists.", ErrorOf([&] { generator->InitializeBlockDictionary(); }));
}

TEST_F(LevelMapGeneratorTest, ATemplateNameGivenTwiceStopsTheDictionary) {
  GeneratorSetup setup = UnitTwentySetup();
  // The item type differs from that of the first Cactus, so the name alone decides that the entry
  // is a duplicate.
  setup.templates.push_back({ItemType::Coin, "Cactus", Prefab()});
  LogCapture capture(LogLevel::Error);
  LevelMapGenerator* generator = Make(setup);
  EXPECT_EQ("template[Cactus] is already exists.", ErrorOf([&] { generator->InitializeBlockDictionary(); }));
}

TEST_F(LevelMapGeneratorTest, KeysAreTypeAndSize) {
  EXPECT_EQ("Road(20x20)", LevelMapGenerator::BlockKey("Road", {20, 20}));
  EXPECT_EQ("Block(40x20)", LevelMapGenerator::BlockKey("Block", {40, 20}));
  LevelMapGenerator* generator = Make();
  // A holder is entered under each size it serves, so the two Hall keys lead to the same holder.
  // The type word is compared with its case, and a key that is not served gives null. The template
  // count of 2 includes the entry with the empty prefab.
  EXPECT_NE(nullptr, generator->FindBlockHolder("Block(40x20)"));
  EXPECT_EQ(generator->FindBlockHolder("Block(40x20)"), generator->FindBlockHolder("Block(20x40)"));
  EXPECT_EQ(nullptr, generator->FindBlockHolder("block(20x20)"));
  EXPECT_EQ(2u, generator->templateDictionary.size());
}

TEST_F(LevelMapGeneratorTest, CellsAndBlocksArePlacedOnTheGrid) {
  LevelMapGenerator* generator = Make();
  LevelMap* map = generator->GenerateLevelMap(
      Config({"Road:20x20,Road:20x20,Block:20x20,Wall:20x20:Left", "Empty:20x20,,Road:20x20,Road:20x20"},
             {"TP:Back:Right,,,", ",,,"}));
  EXPECT_EQ(Vec2i(4, 2), map->mapSize);
  ASSERT_EQ(8u, map->levelMapCells.size());
  // The map is centred on the origin: 4 cells of 20 span x from -40 to 40, so the first centre is
  // at -30. Two rows span z from 20 to -20, and row 0 is the far one with its centre at 10.
  EXPECT_EQ(Vec3(-30, 0, 10), map->GetMapCell(0, 0)->GetTransform().Position());
  EXPECT_EQ(Vec3(30, 0, -10), map->GetMapCell(3, 1)->GetTransform().Position());
  for (int i = 0; i < 8; ++i) {
    // Cells are stored row by row: index 5 on this map of width 4 is cell (1, 1).
    EXPECT_EQ(Vec2i(i % 4, i / 4), map->levelMapCells[static_cast<size_t>(i)]->mapCoords);
    EXPECT_EQ(map, map->levelMapCells[static_cast<size_t>(i)]->levelMap.Get());
  }
  // Tags, the road list and the links between block and cell.
  LevelMapCell* tp = map->GetMapCell(0, 0);
  // The turning point changes the tag that the road template set, yet the cell still counts as a
  // road in the list below.
  EXPECT_EQ("TurningPoint", tp->mapBlock->GetGameObject()->Tag());
  EXPECT_EQ("Road", map->GetMapCell(1, 0)->mapBlock->GetGameObject()->Tag());
  EXPECT_EQ(tp, tp->mapBlock->levelMapCell.Get());
  EXPECT_EQ(&tp->GetTransform(), tp->mapBlock->GetTransform().Parent());
  std::vector<Vec2i> roads;
  for (const auto& cell : map->roadCellList) roads.push_back(cell->mapCoords);
  EXPECT_EQ((std::vector<Vec2i>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}), roads);
  // A blank field gives a cell without a block, while "Empty:20x20" gives a real block whose type
  // is Empty.
  EXPECT_EQ(nullptr, map->GetMapCell(1, 1)->mapBlock.Get());
  EXPECT_EQ(MapBlockType::Empty, map->GetMapCell(0, 1)->BlockType());
  EXPECT_EQ((std::vector<Vec3>{Vec3::Left()}), map->GetMapCell(3, 0)->mapBlock->wallCollisionSides);
  // The turn zones the road templates come with are off.
  for (const auto& cell : map->roadCellList) {
    auto* controller = cell->mapBlock->GetTurnZoneController();
    ASSERT_NE(nullptr, controller);
    for (const auto& zone : controller->turnZones) EXPECT_FALSE(zone->ActiveSelf());
    EXPECT_FALSE(controller->notTurnZone->ActiveSelf());
  }
}

TEST_F(LevelMapGeneratorTest, BlocksAreAnchoredAtTheFarLeftCornerOfTheirCell) {
  struct Case {
    Vec2i size;
    float unit;
    Vec3 local;
  };
  // The offset is half of what the block has beyond one cell, to the right in x and towards the
  // viewer in negative z. For 6 x 4 at unit 2 that is (6 - 2) / 2 = 2 and -(4 - 2) / 2 = -1.
  const Case cases[] = {{{20, 20}, 20, {0, 0, 0}}, {{40, 20}, 20, {10, 0, 0}}, {{40, 40}, 20, {10, 0, -10}},
                        {{2, 2}, 2, {0, 0, 0}},    {{6, 4}, 2, {2, 0, -1}},    {{2, 6}, 2, {0, 0, -2}}};
  for (const auto& c : cases) EXPECT_EQ(c.local, LevelMapGenerator::CalculateBlockLocalPosition(c.size, c.unit));
}

TEST_F(LevelMapGeneratorTest, ATransposedTemplateIsTurnedAQuarterAndCoversTheAskedFootprint) {
  LevelMapGenerator* generator = Make();
  std::set<int> turns;
  // The turn is drawn at random, so many seeds are tried until both possible turns have been seen.
  // The set at the end also proves that 0 and 180 never came up in these rounds, as they would
  // leave the hall 20 x 40.
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    Random::Seed(seed);
    // The hall covers cells (0, 0) and (1, 0), so the field after it is left blank. The map spans
    // x from -30 to 30 and z from 20 to -20: the point (5, 10) falls in column 1 of row 0 and is
    // answered with the hall's anchor (0, 0), while z = -5 falls in row 1 with its own roads.
    LevelMap* map = generator->GenerateLevelMap(
        Config({"Block:40x20,,Road:20x20", "Road:20x20,Road:20x20,Road:20x20"}, {}, "StartPoint:0x1:Right"));
    MapBlock* hall = map->GetMapCell(0, 0)->mapBlock.Get();
    ASSERT_EQ("Hall", hall->blockName);
    turns.insert(static_cast<int>(std::lround(TurnOf(hall))));
    EXPECT_EQ(Vec2i(20, 40), hall->blockSize);  // the declared size is kept
    EXPECT_EQ(Vec2i(40, 20), hall->FootprintSize());
    // Its footprint is the one asked for, so the road below it stays a road.
    EXPECT_EQ(Vec2i(0, 0), map->GetMapCoordinates({5, 0, 10}));
    EXPECT_EQ(Vec2i(0, 1), map->GetMapCoordinates({-15, 0, -5}));
    EXPECT_EQ(Vec2i(1, 1), map->GetMapCoordinates({5, 0, -5}));
  }
  EXPECT_EQ((std::set<int>{90, 270}), turns);
}

TEST_F(LevelMapGeneratorTest, BuildingsOfTheirOwnSizeTurnForVarietyRoadsAndWallsNever) {
  GeneratorSetup setup = UnitTwentySetup();
  setup.holders[0].sizes.push_back({40, 40});  // a road template serving a size it does not declare
  // The road serves 40 x 40 although its template declares 20 x 20. It is neither refused nor
  // turned, unlike a building of the wrong size.
  LevelMapGenerator* generator = Make(setup);
  std::set<int> square, wide, road, wall;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Random::Seed(seed);
    LevelMap* map = generator->GenerateLevelMap(
        Config({"Block:20x20,Block:20x40,Road:40x40,Wall:20x20", ",,,"}, {}, "StartPoint:2x0:Back"));
    // A square building fits after any quarter turn, so the four angles must appear within the 40
    // seeds.
    square.insert(static_cast<int>(std::lround(TurnOf(map->GetMapCell(0, 0)->mapBlock.Get()))));
    // A 20 x 40 building asked for at its own size may only turn by half, or its footprint would
    // change. An angle that rounds to 360 is folded back to 0.
    wide.insert(static_cast<int>(std::lround(TurnOf(map->GetMapCell(1, 0)->mapBlock.Get()))) % 360);
    road.insert(static_cast<int>(std::lround(TurnOf(map->GetMapCell(2, 0)->mapBlock.Get()))));
    wall.insert(static_cast<int>(std::lround(TurnOf(map->GetMapCell(3, 0)->mapBlock.Get()))));
  }
  EXPECT_EQ((std::set<int>{0, 90, 180, 270}), square);
  EXPECT_EQ((std::set<int>{0, 180}), wide);
  EXPECT_EQ((std::set<int>{0}), road);
  EXPECT_EQ((std::set<int>{0}), wall);
}

TEST_F(LevelMapGeneratorTest, ATemplateOfAnotherSizeIsRefused) {
  GeneratorSetup setup = UnitTwentySetup();
  setup.holders.push_back(
      {MapBlockType::Block, {TestBlock("Tower", MapBlockType::Block, {40, 40}, "Block")}, {{60, 20}}});
  // The key Block(60x20) is served, so the lookup succeeds and the refusal comes from the
  // template: 40 x 40 fits 60 x 20 neither as declared nor turned.
  LevelMapGenerator* generator = Make(setup);
  EXPECT_EQ("invalid requested block size :(60, 20):Block:Tower", ErrorOf([&] {
              generator->GenerateLevelMap(Config({"Block:60x20,,,Road:20x20"}, {}, "StartPoint:3x0:Back"));
            }));
}

TEST_F(LevelMapGeneratorTest, AnUnservedKeyIsLoggedAndStopsGeneration) {
  LevelMapGenerator* generator = Make();
  LogCapture capture(LogLevel::Warning);
  // The first road is served, so generation is already under way when the second field asks for a
  // key that no holder has. The key is both logged and thrown.
  EXPECT_EQ("no blockHolder found.:Road(30x30)",
            ErrorOf([&] { generator->GenerateLevelMap(Config({"Road:20x20,Road:30x30"})); }));
  EXPECT_TRUE(capture.Contains("Road(30x30)"));
  // The loader keeps type words as written, so the lower-case word gets through parsing and fails
  // only at the lookup.
  EXPECT_EQ("no blockHolder found.:road(20x20)",
            ErrorOf([&] { generator->GenerateLevelMap(Config({"Road:20x20,road:20x20"})); }));
}

TEST_F(LevelMapGeneratorTest, AMapWithoutStartPointsFailsAfterLoadingAndKeepsWhatItBuilt) {
  LevelMapGenerator* generator = Make();
  // The first start point has two parts and the second begins with another word, so the loader
  // skips both and reports no error. The generator is the one that refuses the empty list.
  EXPECT_EQ("invalid startPoint configuration.",
            ErrorOf([&] { generator->GenerateLevelMap(Config({"Road:20x20"}, {}, "StartPoint:0x0,Begin:0x0:Back")); }));
  // The map object is still there after the error: generation does not take back what it has
  // created, and the caller is left with it.
  EXPECT_NE(nullptr, FindObjectOfType<LevelMap>());
}

TEST_F(LevelMapGeneratorTest, DecorationsArePlacedAtTheTopLevel) {
  LevelMapGenerator* generator = Make();
  generator->GenerateLevelMap(Config({"Road:20x20"}, {}, "StartPoint:0x0:Back",
                                     "MapDeco:Cactus:10x0x-35.5:1x1.5x1,MapDeco:Nothing:0x0x0:1x1x1"));
  // The known name with the empty prefab must not disturb the Cactus placed before it. The
  // position and the scale are taken from the file text as they are, without a parent to shift
  // them.
  GameObject* cactus = GameObject::Find("Cactus");
  ASSERT_NE(nullptr, cactus);
  EXPECT_EQ(nullptr, cactus->transform.Parent());
  EXPECT_EQ(Vec3(10, 0, -35.5f), cactus->transform.Position());
  EXPECT_EQ(Vec3(1, 1.5f, 1), cactus->transform.LocalScale());
  // Template names are compared with their case, so "cactus" is unknown, and an unknown name stops
  // generation where an empty prefab does not.
  EXPECT_EQ(
      "no decoration template found.:cactus", ErrorOf([&] {
        generator->GenerateLevelMap(Config({"Road:20x20"}, {}, "StartPoint:0x0:Back", "MapDeco:cactus:0x0x0:1x1x1"));
      }));
}

TEST_F(LevelMapGeneratorTest, GeneratesWhileItsSceneIsStillBeingBuilt) {
  LevelMap* built = nullptr;
  Instantiate(Prefab("Scene", [&] {
    // The generator's own creation callback has not run at this point, so generation cannot count
    // on a dictionary filled by it.
    GameObject* object = Instantiate(GeneratorPrefab(UnitTwentySetup()));
    // Creation callbacks are held back until this builder returns.
    built = object->GetComponent<LevelMapGenerator>()->GenerateLevelMap(Config({"Road:20x20,Road:20x20"}));
    return object;
  }));
  ASSERT_NE(nullptr, built);
  EXPECT_EQ(2u, built->roadCellList.size());
}

TEST_F(LevelMapGeneratorTest, GeneratesAMapFileOfTheDataFolder) {
  // The data root is shared by the whole process, so it is put back before the test ends.
  std::string saved = DataFolder::Root();
  // The process id keeps test processes that run at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("mirage_generator_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // The stream lives in a block of its own, so the file is flushed and closed before the
    // generator reads it.
    std::ofstream out(dir / "Small.csv");
    for (const std::string& line : test::MapFileLines(test::AsciiMap({"..", ".."}))) out << line << "\n";
  }
  DataFolder::SetRoot(dir.string());
  LevelMap* map = test::GameGenerator()->GenerateLevelMap("Small.csv");
  // Both calls need the temporary root. The results are compared after the clean-up, which
  // therefore runs even when a comparison fails.
  std::string missing = ErrorOf([] { test::GameGenerator()->GenerateLevelMap("Missing.csv"); });
  DataFolder::SetRoot(saved);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(4u, map->roadCellList.size());
  EXPECT_EQ((dir / "Missing.csv").string() + " not found.", missing);
}

}  // namespace
}  // namespace mr
