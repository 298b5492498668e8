/*
 * Checks what a generated LevelMap and its blocks answer about the grid: where a car may drive or
 * turn, which cell a world position belongs to, which cells and start points are far away, and how
 * force fields blink after a hit. The tests draw a small map as rows of characters, adjust the
 * config before generation where needed, and compare the answers with coordinates worked out by
 * hand. Cells are written (column, row), with row 0 the first string. The fixture's engine must be
 * alive while the map is built and used, and the blink tests also drive it frame by frame.
 */
#include "game/map/level_map.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/map/level_map_cell.h"
#include "game/map/level_map_generator.h"
#include "game/map/map_block.h"
#include "game/map/map_block_holder.h"
#include "map_test_support.h"

namespace mr {
namespace {

using test::AsciiMap;
using test::SetTurningPoint;

// On the grid F leads to the previous row and B to the next, because rows run toward negative z: B
// from (0, 0) is (0, 1), and F from any cell in row 0 leaves the map.
const Vec3 F = Vec3::Forward(), B = Vec3::Back(), L = Vec3::Left(), R = Vec3::Right();

// Turns a thrown Error into its text so that a message can be compared with EXPECT_EQ. A call that
// does not throw yields the marker "(no error)", which then shows up in the failed comparison;
// exceptions of other types pass through to the test runner.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

class LevelMapTest : public ::testing::Test {
 protected:
  // The edit runs on the finished config but before generation, so turning points, start points
  // and large blocks set there are built into the map. Several maps may be made in one test, and
  // they then share the fixture's engine.
  LevelMap* Make(const std::vector<std::string>& rows, const std::function<void(LevelMapConfig&)>& edit = {}) {
    LevelMapConfig config = AsciiMap(rows);
    if (edit) edit(config);
    return test::Generate(config);
  }
  // GoogleTest builds a new fixture for each test, so routines and objects from one test do not
  // carry over into the next.
  Engine engine;
};

// The order matters as well as the content, since vectors are compared element by element:
// Forward, Back, Left, Right. The building at (0, 0) has only buildings beside it and so has no
// directions at all.
TEST_F(LevelMapTest, PossibleMoveDirectionsFollowRoadNeighboursInFixedOrder) {
  LevelMap* map = Make({"BBBBB", "BBBBB", "B...B", "BBBBB", "BBBBB"});
  EXPECT_EQ((std::vector<Vec3>{L, R}), map->GetPossibleMoveDirections(Vec2i(2, 2)));
  EXPECT_EQ((std::vector<Vec3>{R}), map->GetPossibleMoveDirections(Vec2i(1, 2)));
  EXPECT_TRUE(map->GetPossibleMoveDirections(Vec2i(0, 0)).empty());

  LevelMap* corner = Make({"..B", ".B.", "B.."});
  EXPECT_EQ((std::vector<Vec3>{B, R}), corner->GetPossibleMoveDirections(Vec2i(0, 0)));  // never off the map
  LevelMap* cross = Make({"B.B", "...", "B.B"});
  EXPECT_EQ((std::vector<Vec3>{F, B, L, R}), cross->GetPossibleMoveDirections(Vec2i(1, 1)));
  EXPECT_EQ((std::vector<Vec3>{F, B, L, R}), cross->GetMapCell(1, 1)->GetPossibleMoveDirections());
}

// A side of a turning point counts as a wall when it is not listed or when it leads off the map.
// At (2, 1) only Left is listed, so Right is closed even though (3, 1) is a road.
TEST_F(LevelMapTest, WallCellsAreTheClosedSidesOfTurningPoints) {
  LevelMap* map = Make({"B.B.B", "B...B"}, [](LevelMapConfig& c) {
    SetTurningPoint(c, {1, 0}, {F, B});
    SetTurningPoint(c, {2, 1}, {L});
  });
  struct Case {
    Vec3 direction;
    Vec2i coords;
    bool wall;
  };
  const Case cases[] = {
      {F, {1, 0}, true},   // leaves the map, though listed
      {B, {1, 0}, false},  // listed
      {F, {3, 0}, false},  // no turning point, even at the edge
      {L, {2, 1}, false}, {R, {2, 1}, true}, {F, {2, 1}, true}, {B, {2, 1}, true},
  };
  // The map and the block standing on the cell must give the same answer, so a change to one rule
  // has to be made in both.
  for (const auto& c : cases) {
    EXPECT_EQ(c.wall, map->IsWallCell(c.direction, c.coords)) << c.coords.ToString();
    EXPECT_EQ(c.wall, map->GetMapCell(c.coords)->mapBlock->IsWallBlock(c.direction)) << c.coords.ToString();
  }
  // The direction is validated only at a turning point: the same half-length vector throws at (2,
  // 1), while at (3, 0), which has none, the answer is simply false.
  EXPECT_EQ("invalid direction:(0.5000000, 0.0000000, 0.0000000)", ErrorOf([&] {
              map->IsWallCell(Vec3(0.5f, 0, 0), {2, 1});
            }));
  EXPECT_FALSE(map->IsWallCell(Vec3(0.5f, 0, 0), {3, 0}));
}

// The turn is relative to the heading and must be converted to a map direction before it is looked
// up. Heading Back and turning Left means driving Right, which is listed, so the answer is true;
// heading Left and turning Right means driving Forward, which is not.
TEST_F(LevelMapTest, CanTurnAsksTheTurningPointForTheTurnedHeading) {
  LevelMap* map = Make({"...", "B.B"}, [](LevelMapConfig& c) { SetTurningPoint(c, {1, 0}, {R}); });
  MapBlock* tp = map->GetMapCell(1, 0)->mapBlock.Get();
  struct Case {
    Vec3 dir, turn;
    bool can;
  };
  const Case cases[] = {
      {F, R, true}, {F, F, false}, {F, L, false}, {B, L, true}, {L, R, false}, {B, Vec3(0, 1, 0), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.can, tp->CanTurn(c.dir, c.turn));
  EXPECT_FALSE(map->GetMapCell(0, 0)->mapBlock->CanTurn(F, R));  // no turning point
}

// The walk starts one cell beyond the given one and ends at the first turning point. From (0, 0)
// going Right it passes the road at (1, 0), the wall at (2, 0) and the road at (3, 0), then
// returns (4, 0). Reaching the edge, a building or open sand gives null rather than an error.
TEST_F(LevelMapTest, TurningPointAheadWalksThroughWallsAndStopsAtBuildingsAndSand) {
  LevelMap* map = Make({"..#..B.", ". .BBBB"}, [](LevelMapConfig& c) {
    SetTurningPoint(c, {0, 0}, {R});
    SetTurningPoint(c, {4, 0}, {L, R});
    SetTurningPoint(c, {6, 0}, {L});
    SetTurningPoint(c, {2, 1}, {L});
  });
  struct Case {
    Vec3 direction;
    Vec2i from;
    LevelMapCell* expected;
  };
  const Case cases[] = {
      {R, {0, 0}, map->GetMapCell(4, 0)},  // through the wall, never the start cell
      {R, {4, 0}, nullptr},                // a building stops the walk before (6, 0)
      {R, {6, 0}, nullptr},                // the map edge
      {R, {0, 1}, nullptr},                // open sand stops it before (2, 1)
      {L, {6, 0}, nullptr},
      {L, {3, 0}, map->GetMapCell(0, 0)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, map->GetTurningPointCellAhead(c.direction, c.from)) << c.from.ToString();
  // Only a direction outside the four grid directions is an error here. The message prints one
  // decimal, unlike the seven printed by IsWallCell.
  EXPECT_EQ("invalid direction :(0.0, 1.0, 0.0)", ErrorOf([&] { map->GetTurningPointCellAhead(Vec3::Up(), {0, 0}); }));
}

// A cell with a block of type Empty differs from open sand, which has no block, yet it must stop a
// car in the same way. This test adds its own holder and template for that type, so it keeps hold
// of one generator instead of calling Make.
TEST_F(LevelMapTest, EmptyTypedBlocksStopTheWalkAndAreNoRoad) {
  LevelMapGenerator* generator = test::GameGenerator();
  GameObject* extra = GameObject::Create("EmptyLots", &generator->GetTransform());
  auto* holder = extra->AddComponent<MapBlockHolder>();
  holder->blockType = MapBlockType::Empty;
  holder->blockSizes = {{2, 2}};
  holder->blockTemplates = {Prefab("Lot", [] {
    GameObject* lot = GameObject::Create("Lot");
    auto* block = lot->AddComponent<MapBlock>();
    block->blockType = MapBlockType::Empty;
    block->blockSize = {2, 2};
    return lot;
  })};
  // Has to follow the holder's setup and precede generation, so that the generator can find a
  // template for the Empty:2x2 cell below.
  generator->InitializeBlockDictionary();
  LevelMapConfig config = AsciiMap({"...."});
  config.mapRawData[0][2] = {"Empty:2x2", "Empty", {2, 2}, {}, {}};
  SetTurningPoint(config, {3, 0}, {L});
  LevelMap* map = generator->GenerateLevelMap(config);
  EXPECT_EQ(MapBlockType::Empty, map->GetMapCell(2, 0)->BlockType());
  // The turning point at (3, 0) lies straight ahead, so null here can only come from the Empty
  // block at (2, 0) ending the walk.
  EXPECT_EQ(nullptr, map->GetTurningPointCellAhead(R, {0, 0}));
  EXPECT_EQ((std::vector<Vec3>{L}), map->GetPossibleMoveDirections(Vec2i(1, 0)));
  // Four cells less the Empty one leave (0, 0), (1, 0) and (3, 0) as road.
  EXPECT_EQ(3u, map->roadCellList.size());
}

// Cell bounds include their edges, so a point on a shared edge lies in two or four cells and needs
// a fixed winner. Just outside the bounds, at x = 2.1 on a map that ends at 2, both lookups throw
// the same message.
TEST_F(LevelMapTest, PositionsOnSharedEdgesBelongToTheFirstCellInIndexOrder) {
  LevelMap* map = Make({"..", ".."});
  // Cell (0, 0) spans x -2..0 and z 0..2; (1, 0) spans x 0..2.
  struct Case {
    Vec3 position;
    Vec2i coords;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 0}},    // edge between (0, 0) and (1, 0)
      {{0, 0, 0}, {0, 0}},    // corner of all four
      {{1, 0, 0}, {1, 0}},    // edge between (1, 0) and (1, 1)
      {{-1, 7, -1}, {0, 1}},  // height is ignored
      {{2, 0, -2}, {1, 1}},   // outer corner, inclusive
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.coords, map->GetMapCoordinates(c.position)) << Format::Vector(c.position);
    EXPECT_EQ(c.coords, map->ScanMapCoordinates(c.position));
    EXPECT_EQ(map->GetMapCell(c.coords), map->GetMapCell(c.position));
  }
  EXPECT_EQ("invalid position.:(2.1, 0.0, 0.0)", ErrorOf([&] { map->GetMapCoordinates({2.1f, 0, 0}); }));
  EXPECT_EQ("invalid position.:(2.1, 0.0, 0.0)", ErrorOf([&] { map->ScanMapCoordinates({2.1f, 0, 0}); }));
}

// A 4x4 block on 2-unit cells covers two by two cells from its anchor (1, 1) to (2, 2). A position
// over any covered cell resolves to the anchor, the only one of them that holds the block, so
// callers must not expect the cell whose centre they passed in.
TEST_F(LevelMapTest, LargeBuildingsAnswerForTheCellsTheyCoverAndSandNever) {
  LevelMap* map = Make({"...", ".  ", ".  "}, [](LevelMapConfig& c) {
    c.mapRawData[1][1] = {"Block:4x4", "Block", {4, 4}, {}, {}};
  });
  Vec3 coveredCentre = map->GetMapCellPosition({2, 2});
  EXPECT_EQ(Vec2i(1, 1), map->GetMapCoordinates(coveredCentre));
  EXPECT_EQ(nullptr, map->GetMapCell(2, 2)->mapBlock.Get());
  // The block reports its anchor cell's centre, not its own.
  EXPECT_EQ(map->GetMapCellPosition({1, 1}), map->GetMapCell(1, 1)->mapBlock->GetPosition());

  LevelMap* sand = Make({". ."});
  // Open sand belongs to no block, so a position inside the map can still fail. GetMapCoordinates
  // throws there, while TryGetMapCoordinates reports the same case by returning false.
  EXPECT_NE("(no error)", ErrorOf([&] { sand->GetMapCoordinates(sand->GetMapCellPosition({1, 0})); }));
  Vec2i coords;
  EXPECT_FALSE(sand->TryGetMapCoordinates(sand->GetMapCellPosition({1, 0}), coords));
}

// ScanMapCoordinates serves as the reference for the faster-path answer of GetMapCoordinates. The
// map spans -5 to 5 on both axes and mixes walls, roads, sand and a 4x2 block over (2, 3) and (3,
// 3), so that shared edges, covered cells and failures all come up. The fixed seed makes a failing
// point repeatable.
TEST_F(LevelMapTest, TheLookupAgreesWithTheScanEverywhere) {
  LevelMap* map = Make({"#####", "#...#", "#. .#", "#.B #", "#####"}, [](LevelMapConfig& c) {
    c.mapRawData[3][2] = {"Block:4x2", "Block", {4, 2}, {}, {}};
  });
  Random::Seed(7);
  for (int i = 0; i < 4000; ++i) {
    // Half the points on the cell lattice (edges and centres), half anywhere, some off the map.
    Vec3 p = i % 2 ? Vec3(Random::Range(-12, 13) * 0.5f, 0, Random::Range(-12, 13) * 0.5f)
                   : Vec3(Random::Range(-6.0f, 6.0f), 0, Random::Range(-6.0f, 6.0f));
    // A found cell is thrown as an Error too, so success and failure both end up as one string:
    // either the coordinates or the message of the failed call. Comparing the strings then checks
    // both outcomes at once.
    std::string scan = ErrorOf([&] { throw Error(map->ScanMapCoordinates(p).ToString()); });
    std::string lookup = ErrorOf([&] { throw Error(map->GetMapCoordinates(p).ToString()); });
    ASSERT_EQ(scan, lookup) << Format::Vector(p, 3);
  }
}

// With four columns of 2 units the map spans x -4 to 4, so the centre of column 0 is at -3; with
// two rows, row 0 is centred at z = 1 and row 1 at z = -1.
TEST_F(LevelMapTest, CellPositionsCentreTheGridOnTheOrigin) {
  LevelMap* map = Make({"....", "...."});
  EXPECT_EQ(Vec3(-3, 0, 1), map->GetMapCellPosition({0, 0}));
  EXPECT_EQ(Vec3(3, 0, -1), map->GetMapCellPosition({3, 1}));
  EXPECT_EQ(map->GetMapCellPosition({2, 1}), map->GetMapCell(2, 1)->GetTransform().Position());
  EXPECT_EQ("invalid map coordinates :(4, 0)", ErrorOf([&] { map->GetMapCell(4, 0); }));
  EXPECT_EQ("invalid map coordinates :(0, -1)", ErrorOf([&] { map->GetMapCell(Vec2i(0, -1)); }));
}

// The argument's type selects the rule: a float or double is a fraction of the map size that must
// be exceeded on both axes, an int is a Manhattan distance. Changing 4 to 4.0 would therefore ask
// a different question.
TEST_F(LevelMapTest, DistantCellsMustBeFarOnBothAxes) {
  std::vector<std::string> rows(10, std::string(10, 'B'));
  for (Vec2i c : {Vec2i(0, 0), Vec2i(6, 6), Vec2i(9, 3), Vec2i(5, 9), Vec2i(2, 2), Vec2i(3, 2)}) {
    rows[static_cast<size_t>(c.y)][static_cast<size_t>(c.x)] = '.';
  }
  LevelMap* map = Make(rows);
  auto coordsOf = [](const std::vector<LevelMapCell*>& cells) {
    std::vector<Vec2i> out;
    for (LevelMapCell* c : cells) out.push_back(c->mapCoords);
    return out;
  };
  // Farther than 5 columns and 5 rows: (6, 6) only; (9, 3) is far on one axis, (5, 9) exactly at 5.
  EXPECT_EQ((std::vector<Vec2i>{{6, 6}}), coordsOf(map->GetDistantCellList(Vec2i(0, 0), 0.5f)));
  EXPECT_EQ((std::vector<Vec2i>{{6, 6}}), coordsOf(map->GetDistantCellList(Vec2i(0, 0), 0.5)));
  EXPECT_EQ((std::vector<Vec2i>{{0, 0}, {2, 2}, {3, 2}}), coordsOf(map->GetDistantCellList(Vec2i(9, 9), 0.5f)));
  // Manhattan distance greater than 4, in road list order.
  EXPECT_EQ((std::vector<Vec2i>{{3, 2}, {9, 3}, {6, 6}, {5, 9}}), coordsOf(map->GetDistantCellList(Vec2i(0, 0), 4)));
  // The limit itself is excluded: (3, 2) is 3 + 2 = 5 away, so it passes with 4 and drops out with
  // 5.
  EXPECT_EQ((std::vector<Vec2i>{{9, 3}, {6, 6}, {5, 9}}), coordsOf(map->GetDistantCellList(Vec2i(0, 0), 5)));
}

TEST_F(LevelMapTest, FarStartPointPrefersTheFirstOnATie) {
  LevelMap* map = Make({"......"}, [](LevelMapConfig& c) { c.startPoints = {{{1, 0}, R}, {{4, 0}, L}, {{0, 0}, R}}; });
  struct Case {
    Vec2i end;
    Vec2i far;
  };
  // From (2, 0) both (4, 0) and (0, 0) are 2 away: the earlier one wins.
  const Case cases[] = {{{2, 0}, {4, 0}}, {{0, 0}, {4, 0}}, {{4, 0}, {0, 0}}, {{1, 0}, {4, 0}}};
  for (const auto& c : cases) EXPECT_EQ(c.far, map->GetFarStartPoint(c.end)->mapCoords) << c.end.ToString();
  // The only start point is the end itself, so there is no far one to offer and the optional comes
  // back empty.
  LevelMap* single = Make({"..."}, [](LevelMapConfig& c) { c.startPoints = {{{1, 0}, R}}; });
  EXPECT_FALSE(single->GetFarStartPoint({1, 0}).has_value());
}

// Reseeding with the same number must repeat the same sixty picks, which holds only while
// GetRandomStartPoint draws from Random alone. The second check makes sure that none of the three
// start points is left out.
TEST_F(LevelMapTest, RandomStartPointsComeFromTheSeededSource) {
  LevelMap* map = Make({"...."}, [](LevelMapConfig& c) { c.startPoints = {{{0, 0}, R}, {{1, 0}, R}, {{3, 0}, L}}; });
  Random::Seed(3);
  std::vector<Vec2i> first, seen;
  for (int i = 0; i < 60; ++i) first.push_back(map->GetRandomStartPoint().mapCoords);
  Random::Seed(3);
  for (int i = 0; i < 60; ++i) seen.push_back(map->GetRandomStartPoint().mapCoords);
  EXPECT_EQ(first, seen);
  for (Vec2i c : {Vec2i(0, 0), Vec2i(1, 0), Vec2i(3, 0)}) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), c), seen.end()) << c.ToString();
  }
}

// Heights are counted in cells, while the wall block size is in units. The walled map has 5 rows;
// its 2-unit walls take one cell at the top and one at the bottom, which leaves 3. Without walls
// the size is (0, 0) and nothing is subtracted.
TEST_F(LevelMapTest, MapHeightLeavesOutTheBorderWalls) {
  LevelMap* walled = Make({"######", "#....#", "#....#", "#....#", "######"});
  EXPECT_EQ(Vec2i(2, 2), walled->GetWallBlockSize());
  EXPECT_FLOAT_EQ(5, walled->GetMapHeight(true));
  EXPECT_FLOAT_EQ(3, walled->GetMapHeight(false));
  LevelMap* open = Make({"...", "..."});
  EXPECT_EQ(Vec2i(0, 0), open->GetWallBlockSize());
  EXPECT_FLOAT_EQ(2, open->GetMapHeight(false));
}

// CanMove remembers its directions, whereas GetPossibleMoveDirections works them out anew. After
// (1, 1) becomes a building the map no longer lists Back, but the block still allows it, so
// neighbouring block types must be final before the first CanMove.
TEST_F(LevelMapTest, CanMoveKeepsTheDirectionsOfItsFirstCall) {
  LevelMap* map = Make({"...", "B.B"});
  MapBlock* block = map->GetMapCell(1, 0)->mapBlock.Get();
  EXPECT_TRUE(block->CanMove(B));
  EXPECT_FALSE(block->CanMove(F));
  map->GetMapCell(1, 1)->mapBlock->blockType = MapBlockType::Block;
  EXPECT_TRUE(block->CanMove(B));  // cached for the block's lifetime
  EXPECT_EQ((std::vector<Vec3>{L, R}), map->GetPossibleMoveDirections(Vec2i(1, 0)));
}

class ForceFieldTest : public LevelMapTest {
 protected:
  // Reads the active flags in the order of forceFields: front, back, left, right.
  std::vector<bool> FieldStates(MapBlock* block) {
    std::vector<bool> out;
    for (const auto& f : block->forceFields) out.push_back(f->ActiveSelf());
    return out;
  }
};

// A building lights the side nearest to the normal, so (0.2, 0, -0.9) counts as its back. A wall
// responds only on its listed collision sides and only to a normal exactly along that axis, which
// is why the same vector lights nothing on the back wall.
TEST_F(ForceFieldTest, TheFieldOfTheSideThatWasHitBlinks) {
  LevelMap* map = Make({"#B#"}, [](LevelMapConfig& c) {
    c.mapRawData[0][0].wallCollisionSides = {L};
    c.mapRawData[0][2].wallCollisionSides = {B};
  });
  MapBlock* building = map->GetMapCell(1, 0)->mapBlock.Get();
  MapBlock* leftWall = map->GetMapCell(0, 0)->mapBlock.Get();
  MapBlock* backWall = map->GetMapCell(2, 0)->mapBlock.Get();
  building->GetTransform().SetLocalRotation(Quat::Identity());
  struct Case {
    MapBlock* block;
    Vec3 normal;
    std::vector<bool> states;  // front, back, left, right
  };
  const Case cases[] = {
      {building, {0.2f, 0, -0.9f}, {false, true, false, false}},
      {building, {-0.9f, 0, 0.2f}, {false, false, true, false}},
      {building, {0, 0, 1}, {true, false, false, false}},
      {leftWall, {0.2f, 0, -0.9f}, {false, false, false, false}},  // Left is not hit
      {leftWall, {-1, 0, 0}, {false, false, true, false}},
      {backWall, {0.2f, 0, -0.9f}, {false, false, false, false}},  // not a unit normal
      {backWall, {0, 0, -1}, {false, true, false, false}},
  };
  // A blink from the previous case would still be running and its field still lit, so routines are
  // stopped first and the fields cleared after that. No frame is run before the states are read:
  // the hit side must light up at once.
  for (const auto& c : cases) {
    c.block->StopAllRoutines();
    for (const auto& f : c.block->forceFields) f->SetActive(false);
    c.block->TurnOnForceFields(c.normal);
    EXPECT_EQ(c.states, FieldStates(c.block)) << c.block->blockName << " " << Format::Vector(c.normal);
  }
}

// The normal is given in world space, but fields belong to the block's own sides, so the rotation
// has to be taken into account: a hit along +x lights the front here, not the right.
TEST_F(ForceFieldTest, AQuarterTurnedBlockBlinksTheSideFacingTheHit) {
  LevelMap* map = Make({"B"});
  MapBlock* block = map->GetMapCell(0, 0)->mapBlock.Get();
  block->GetTransform().SetLocalRotation(Quat::Euler(0, 90, 0));  // its front now faces +x
  block->TurnOnForceFields({1, 0, 0});
  EXPECT_EQ((std::vector<bool>{true, false, false, false}), FieldStates(block));
}

// The pattern is three flashes, a dark pause of two states, then a final flash; after 0.8 s the
// field stays off. The last two samples, at 0.85 s and 0.95 s, confirm that it does not light
// again.
TEST_F(ForceFieldTest, ABlinkRunsItsEightStatesAndEndsOff) {
  LevelMap* map = Make({"B"});
  MapBlock* block = map->GetMapCell(0, 0)->mapBlock.Get();
  block->GetTransform().SetLocalRotation(Quat::Identity());  // undo the generator's random turn
  GameObject* back = block->forceFields[1].Get();
  block->TurnOnForceFields({0, 0, -1});
  const bool expected[] = {true, false, true, false, true, false, false, true, false, false};
  float t = 0;
  for (int step = 0; step < 10; ++step) {
    // Sample in the middle of each 0.1 s state.
    float sampleAt = 0.05f + 0.1f * static_cast<float>(step);
    // Small 1 ms frames keep each sample about 0.05 s from the nearest state change, so rounding
    // in the summed time cannot move it into the neighbouring state.
    while (t < sampleAt) {
      engine.RunFrame(0.001f);
      t += 0.001f;
    }
    EXPECT_EQ(expected[step], back->ActiveSelf()) << "at " << sampleAt;
  }
  EXPECT_EQ(0u, engine.Routines().RunningCount());
}

// The second hit comes 0.05 s into a 0.8 s blink and must neither replace nor cancel the first.
// The block's random turn can stay, because only the number of running routines is checked, not
// which side lights up.
TEST_F(ForceFieldTest, EachHitStartsItsOwnBlink) {
  LevelMap* map = Make({"B"});
  MapBlock* block = map->GetMapCell(0, 0)->mapBlock.Get();
  block->TurnOnForceFields({0, 0, -1});
  engine.RunFrame(0.05f);
  block->TurnOnForceFields({0.7f, 0, -0.8f});
  EXPECT_EQ(2u, engine.Routines().RunningCount());
}

}  // namespace
}  // namespace mr
