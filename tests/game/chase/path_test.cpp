/*
 * Tests the plan a chasing car follows, a list of way points in travel order. Synchronizing drops
 * the points before the car's cell, consuming takes them from the front one by one, and cost is
 * the number still left. The path also remembers exits already taken, and way points snap their
 * direction to the grid when they are built.
 */
#include "game/chase/path.h"

#include <gtest/gtest.h>

#include "engine/core/error.h"
#include "game/chase/turn_info.h"
#include "game/chase/way_point.h"
#include "game/map/grid_direction.h"

namespace mr {
namespace {

const Vec3 F = Vec3::Forward(), B = Vec3::Back(), L = Vec3::Left(), R = Vec3::Right();

// All points share one direction and need no turn, which is enough for tests that look only at the
// cells.
Path PathThrough(std::initializer_list<Vec2i> cells, const Vec3& direction) {
  Path path;
  for (Vec2i c : cells)
    path.AddWayPoint(WayPoint(c, direction));
  return path;
}

std::vector<Vec2i> Cells(const Path& path) {
  std::vector<Vec2i> cells;
  for (const WayPoint& w : path.wayPointList)
    cells.push_back(w.mapCoords);
  return cells;
}

// Rotating Right by -90 degrees leaves a tiny x besides the z of 1. The results are compared
// exactly, so a constructor that merely copied the direction would fail.
TEST(WayPointTest, BothConstructorsSnapARotatedDirectionExactlyOntoTheGrid) {
  Vec3 rotated = GridDirection::Rotate(R, -90.0f);  // Forward, up to float rounding
  ASSERT_NE(rotated.x, 0.0f);                       // the fixture really is off the grid
  WayPoint plain({1, 2}, rotated);
  WayPoint turning({1, 2}, true, rotated);
  for (const WayPoint& w : {plain, turning}) {
    EXPECT_EQ(0.0f, w.direction.x);
    EXPECT_EQ(0.0f, w.direction.y);
    EXPECT_EQ(1.0f, w.direction.z);
  }
  EXPECT_FALSE(plain.turnRequired);
  EXPECT_TRUE(turning.turnRequired);
  EXPECT_EQ(Vec2i(1, 2), turning.mapCoords);
  EXPECT_EQ("WP(1, 2)DIR:(0.0, 0.0, 1.0)", plain.ToString());
}

// The car's own cell stays at the front: of three points only (3, 5) goes, which leaves a cost of
// 2.
TEST(PathTest, SynchronizingDropsTheWayPointsBeforeTheCarsCell) {
  Path path = PathThrough({{3, 5}, {3, 4}, {3, 3}}, F);
  EXPECT_TRUE(path.SynchronizeWayPoints({3, 4}));
  EXPECT_TRUE(path.IsSynchronized);
  EXPECT_EQ((std::vector<Vec2i>{{3, 4}, {3, 3}}), Cells(path));
  EXPECT_EQ(2, path.cost());
}

TEST(PathTest, SynchronizingOnACellOffThePlanChangesNothing) {
  Path path = PathThrough({{3, 5}, {3, 4}, {3, 3}}, F);
  EXPECT_FALSE(path.SynchronizeWayPoints({7, 7}));
  EXPECT_FALSE(path.IsSynchronized);
  EXPECT_EQ((std::vector<Vec2i>{{3, 5}, {3, 4}, {3, 3}}), Cells(path));
}

// Cell (2, 2) is second and sixth of seven points. Stopping at the first visit leaves 6; matching
// the last one would leave 2 and cut out the way round the block.
TEST(PathTest, SynchronizingOnACellThePlanCrossesTwiceKeepsTheFirstVisit) {
  // A plan round a block passes (2, 2) twice; the car is at the first visit.
  Path path = PathThrough({{2, 3}, {2, 2}, {3, 2}, {3, 3}, {2, 3}, {2, 2}, {1, 2}}, F);
  EXPECT_TRUE(path.SynchronizeWayPoints({2, 2}));
  EXPECT_EQ(6, path.cost());
  EXPECT_EQ(Vec2i(2, 2), path.wayPointList.front().mapCoords);
}

// The exit counts as taken at distance 9 as well as 3.5, and also when its direction is Left only
// up to rounding.
TEST(PathTest, ATakenExitIsKnownByDirectionAndCellNotByDistance) {
  Path path;
  path.AddTurnInfo(TurnInfo(L, {2, 4}, 3.5f));
  struct Case {
    TurnInfo candidate;
    bool taken;
  };
  const Case cases[] = {
      {TurnInfo(L, {2, 4}, 9.0f), true},
      {TurnInfo(GridDirection::Rotate(F, -90.0f), {2, 4}, 0.0f), true},  // Left up to rounding
      {TurnInfo(L, {2, 5}, 3.5f), false},
      {TurnInfo(R, {2, 4}, 3.5f), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.taken, path.IsAlreadyTurnedDirection(c.candidate))
        << c.candidate.coords.ToString() << " " << Format::Vector(c.candidate.direction);
  }
}

TEST(PathTest, WayPointsAreConsumedInTravelOrderUntilNoneIsLeft) {
  Path path = PathThrough({{0, 3}, {0, 2}}, F);
  path.AddWayPoint(WayPoint({0, 1}, true, R));
  EXPECT_EQ(Vec2i(0, 1), path.lastPoint().mapCoords);
  EXPECT_EQ(Vec2i(0, 3), path.ConsumeWayPoint()->mapCoords);
  EXPECT_EQ(Vec2i(0, 2), path.ConsumeWayPoint()->mapCoords);
  std::optional<WayPoint> last = path.ConsumeWayPoint();
  ASSERT_TRUE(last);
  EXPECT_TRUE(last->turnRequired);
  EXPECT_EQ(R, last->direction);
  // An empty path yields an empty optional here, whereas lastPoint throws, so a caller can consume
  // until nothing comes back.
  EXPECT_FALSE(path.ConsumeWayPoint().has_value());
  EXPECT_EQ(0, path.cost());
}

TEST(PathTest, TheLastPointOfAnEmptyPathIsAnErrorNotAStrayRead) {
  Path path;
  EXPECT_THROW(path.lastPoint(), Error);
}

}  // namespace
}  // namespace mr
