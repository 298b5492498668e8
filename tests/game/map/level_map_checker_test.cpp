// The layout checks on maps that ask for absurd blocks: each problem is reported once per block,
// the list is capped, and the work follows the number of cells.
#include "game/map/level_map_checker.h"

#include <gtest/gtest.h>

#include <string>

#include "map_test_support.h"

namespace mr {
namespace {

size_t CountOf(const std::vector<MapProblem>& problems, const std::string& what) {
  size_t n = 0;
  for (const MapProblem& p : problems)
    n += p.what == what ? 1 : 0;
  return n;
}

TEST(LevelMapCheckerTest, ABlockLargerThanTheMapIsReportedOnce) {
  LevelMapConfig config = test::AsciiMap({
      "#####",
      "#...#",
      "#.B.#",
      "#...#",
      "#####",
  });
  MapBlockInfo& huge = config.mapRawData[2][2];
  huge.blockSize = {2147483646, 2147483646};
  huge.rawBlockString = "Block:2147483646x2147483646";
  std::vector<MapProblem> problems = LevelMapChecker::Check(config);
  EXPECT_EQ(CountOf(problems, "the block reaches beyond the map"), 1u);
  EXPECT_EQ(CountOf(problems, "block size 2147483646x2147483646 is not a whole number of cells"), 0u);
  // It lies over the roads and walls to its right and below, up to the map's edge: each once.
  EXPECT_EQ(CountOf(problems, "this cell has its own block but lies under the block at (2, 2)"), 8u);
}

TEST(LevelMapCheckerTest, AMapOfOverlappingBlocksGivesACappedList) {
  // Every cell of a 100 x 100 map anchors a block of the whole map's size: the checks must not
  // walk each block's cells, and the list must stay readable.
  std::vector<std::string> rows(100, std::string(100, 'B'));
  LevelMapConfig config = test::AsciiMap(rows);
  for (auto& row : config.mapRawData) {
    for (MapBlockInfo& info : row) {
      info.blockSize = {200, 200};
      info.rawBlockString = "Block:200x200";
    }
  }
  std::vector<MapProblem> problems = LevelMapChecker::Check(config);
  ASSERT_EQ(problems.size(), LevelMapChecker::MAX_PROBLEMS + 1);
  const MapProblem& last = problems.back();
  EXPECT_FALSE(last.hasCell);
  EXPECT_EQ(last.what.rfind("... and ", 0), 0u) << last.what;
  EXPECT_NE(last.what.find(" more problems"), std::string::npos) << last.what;
}

}  // namespace
}  // namespace mr
