/*
 * Tests how the path finding scene picks its cells: the nearest road to a drawn cell, a random
 * road cell and a random open direction there. The functions are static and take a map, so the
 * tests need only an engine and a generated chase fixture, not a running scene.
 */
#include "game/level_play/path_find_scene_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "chase_test_support.h"
#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/random.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"

namespace mr {
namespace {

// Returns the message of an Error thrown by f, or a fixed text if nothing was thrown, so one
// comparison covers both outcomes. Exceptions of other types pass through.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

class PathFindCellsTest : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(PathFindCellsTest, ADrawnBuildingGivesTheFirstRoadOfTheGrowingSquaresRowByRow) {
  LevelMap* town = test::LoadChaseMap("town");
  struct Case {
    Vec2i drawn;
    Vec2i road;
    const char* why;
  };
  const Case cases[] = {
      {{5, 7}, {5, 7}, "a road is taken as drawn"},
      {{3, 3}, {1, 1}, "nothing in the first square; the second's top-left corner"},
      {{7, 6}, {6, 5}, "the first square's top row"},
      {{11, 7}, {9, 5}, "the top row of the second square comes before (13, 7) further down"},
      {{7, 11}, {5, 9}, "the second square's top-left corner"},
      {{12, 7}, {13, 6}, "the first square's right column, before any larger square"},
  };
  // For (12, 7) the first square spans (11, 6) to (13, 8), and its top row holds the road (13, 6).
  // For (11, 7) the second square spans (9, 5) to (13, 9), so row 5 is scanned before row 7.
  for (const Case& c : cases)
    EXPECT_EQ(c.road, PathFindSceneManager::FindRoadCellAround(*town, c.drawn)) << c.why;
}

TEST_F(PathFindCellsTest, TheSearchSkipsCellsOffTheMapAndGivesUpOnAMapWithoutRoads) {
  // Drawn in the top-left corner, the squares reach past the map's edges until row 4.
  LevelMap* t = test::LoadChaseMap("t_junction");
  EXPECT_EQ(Vec2i(0, 4), PathFindSceneManager::FindRoadCellAround(*t, {0, 0}));
  // The edit runs before the map is generated, so the finished map has no road at all and the
  // growing squares must end in an error.
  LevelMap* noRoads = test::LoadChaseMap("ring", [](LevelMapConfig& config) {
    for (auto& row : config.mapRawData) {
      for (MapBlockInfo& b : row) {
        b.blockType = "Block";
        b.rawBlockString = "Block:2x2";
        b.turningPoint.reset();
      }
    }
  });
  EXPECT_EQ("no road cell.", ErrorOf([&] { PathFindSceneManager::FindRoadCellAround(*noRoads, {2, 2}); }));
}

TEST_F(PathFindCellsTest, RandomCellsAreRoadsWithAnOpenDirectionAndFollowTheSeed) {
  LevelMap* town = test::LoadChaseMap("town");
  Random::Seed(5);
  std::vector<Vec2i> first;
  for (int i = 0; i < 40; ++i) {
    Vec2i cell = PathFindSceneManager::GetRandomRoadCell(*town);
    EXPECT_EQ(MapBlockType::Road, town->GetMapCell(cell)->BlockType()) << cell.ToString();
    Vec3 d = PathFindSceneManager::GetRandomDirection(*town, cell);
    std::vector<Vec3> open = town->GetPossibleMoveDirections(cell);
    EXPECT_NE(open.end(), std::find(open.begin(), open.end(), d));
    first.push_back(cell);
  }
  Random::Seed(5);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(first[static_cast<size_t>(i)], PathFindSceneManager::GetRandomRoadCell(*town));
    // The result is dropped, but the call has to stay: both loops must make the same calls in the
    // same order after seeding for the cells to repeat.
    PathFindSceneManager::GetRandomDirection(*town, first[static_cast<size_t>(i)]);
  }
  // Cell (3, 3) is not a road, as the first test shows, and has no direction to choose from.
  EXPECT_EQ("no possible directions", ErrorOf([&] { PathFindSceneManager::GetRandomDirection(*town, {3, 3}); }));
}

}  // namespace
}  // namespace mr
