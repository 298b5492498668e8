/*
 * Steps the police cars' route planner over small fixture maps and checks the way points, recorded
 * exits and end flag it leaves in a Path. The planning tests start from a single way point made by
 * NewPath, step it with FindNextPath or Finish and compare the list, while the others call the
 * grid helpers directly. A way point carries the heading out of its cell, not the one into it.
 * foundPath means that the plan is over, not that it reached the target: used-up exits, the end of
 * the road and the length limit set it too.
 */
#include "game/chase/shortest_path_finder.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "chase_test_support.h"
#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/format.h"
#include "game/chase/path.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"

namespace mr {
namespace {

// Forward is one row up the grid, so F lowers y by one and B raises it, while L and R lower and
// raise x.
const Vec3 F = Vec3::Forward(), B = Vec3::Back(), L = Vec3::Left(), R = Vec3::Right();

// A call that does not throw gives a fixed text, so a missing error shows up as a failed
// comparison of messages.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

/// A way point as the tests expect it: cell, turn flag, direction.
struct Expected {
  Vec2i cell;
  bool turn;
  Vec3 direction;
};

class ShortestPathFinderTest : public ::testing::Test {
 protected:
  /// A plan that starts at `first` heading `heading`, towards target, for a player at player
  /// heading playerHeading (the plan's target direction is its opposite).
  static Path NewPath(Vec2i first, const Vec3& heading, Vec2i target, Vec2i player, const Vec3& playerHeading = F) {
    Path path;
    path.targetCoords = target;
    path.targetDirection = -playerHeading;
    path.playerCoords = player;
    path.AddWayPoint(WayPoint(first, heading));
    return path;
  }
  /// Steps the planner until the plan is over; fails the test if it never ends.
  static void Finish(const LevelMap& map, Path& path) {
    for (int i = 0; i < 1000 && !path.foundPath; ++i)
      ShortestPathFinder::FindNextPath(map, path);
    // A fatal assertion leaves only this helper, so the calling test still runs its own checks on
    // the unfinished path.
    ASSERT_TRUE(path.foundPath) << "the plan never ended";
  }
  static void ExpectWayPoints(const Path& path, const std::vector<Expected>& expected) {
    ASSERT_EQ(expected.size(), path.wayPointList.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      const WayPoint& w = path.wayPointList[i];
      EXPECT_EQ(expected[i].cell, w.mapCoords) << "way point " << i;
      EXPECT_EQ(expected[i].turn, w.turnRequired) << "way point " << i << " at " << w.mapCoords.ToString();
      EXPECT_EQ(expected[i].direction, w.direction) << "way point " << i << " at " << w.mapCoords.ToString();
    }
  }

  Engine engine;
};

TEST_F(ShortestPathFinderTest, APlanStartingOnItsTargetEndsAtOnceWithOneWayPoint) {
  LevelMap* map = test::LoadChaseMap("cross");
  Path path = NewPath({3, 3}, F, {3, 3}, {6, 6});
  ShortestPathFinder::FindNextPath(*map, path);
  EXPECT_TRUE(path.foundPath);
  EXPECT_EQ(1, path.cost());
}

TEST_F(ShortestPathFinderTest, WalksStraightUpTheRoadAndTurnsAtTheCrossingTowardsTheTarget) {
  LevelMap* map = test::LoadChaseMap("t_junction");
  Path path = NewPath({2, 8}, F, {0, 4}, {1, 0});
  // From (2, 8) the steps reach y = 7, 6, 5 and 4. The fourth lands on the junction and picks the
  // exit in the same step, which is why (2, 4) already holds L and the turn flag.
  for (int i = 0; i < 4; ++i)
    ShortestPathFinder::FindNextPath(*map, path);
  EXPECT_FALSE(path.foundPath);
  ExpectWayPoints(path,
                  {{{2, 8}, false, F}, {{2, 7}, false, F}, {{2, 6}, false, F}, {{2, 5}, false, F}, {{2, 4}, true, L}});
  EXPECT_EQ(1u, path.turnList.size());
  // An exit is recorded by the cell it leads into, (1, 4), not by the junction at (2, 4). Its
  // distance is measured from that cell, one step from the target (0, 4).
  EXPECT_EQ(TurnInfo(L, {1, 4}), path.turnList[0]);
  EXPECT_FLOAT_EQ(1.0f, path.turnList[0].distance);
  // The dead end at (0, 4) offers no way on, so the plan ends one cell short of it.
  Finish(*map, path);
  EXPECT_EQ(Vec2i(1, 4), path.lastPoint().mapCoords);
  EXPECT_FALSE(path.hasDetoured);
}

TEST_F(ShortestPathFinderTest, TheNearestExitWinsLeftBeforeRightAndSidesBeforeStraight) {
  LevelMap* map = test::LoadChaseMap("cross");
  struct Case {
    Vec2i target;
    Vec3 exit;
    const char* why;
  };
  // The car reaches the crossing (3, 3) heading F, so its exits lead to (2, 3), (4, 3) and (3, 2).
  // Each is rated by how near that cell is to the target: for (4, 2) both (4, 3) and (3, 2) are
  // one cell away, and the side exit wins the tie.
  const Case cases[] = {
      {{3, 6}, L, "left and right equally near: left"},
      {{4, 2}, R, "right and straight equally near: the side exit"},
      {{2, 2}, L, "left and straight equally near: the side exit"},
      {{3, 0}, F, "straight strictly nearest"},
      {{6, 3}, R, "right strictly nearest"},
  };
  for (const Case& c : cases) {
    Path path = NewPath({3, 5}, F, c.target, {6, 6});
    for (int i = 0; i < 2; ++i)
      ShortestPathFinder::FindNextPath(*map, path);
    ASSERT_EQ(3, path.cost()) << c.why;
    EXPECT_EQ(Vec2i(3, 3), path.lastPoint().mapCoords) << c.why;
    EXPECT_EQ(c.exit, path.lastPoint().direction) << c.why;
    EXPECT_EQ(c.exit != F, path.lastPoint().turnRequired) << c.why;
  }
}

TEST_F(ShortestPathFinderTest, AnExitThePlanHasTakenIsNeverTakenAgain) {
  LevelMap* map = test::LoadChaseMap("cross");
  struct Case {
    std::vector<TurnInfo> taken;
    std::optional<Vec3> exit;  // none: the plan ends at the crossing
  };
  // With the target (3, 6) behind the car, left would win if nothing were taken. The 99 in the
  // second row shows that an exit is recognised by direction and cell, whatever distance was
  // stored with it.
  const Case cases[] = {
      {{TurnInfo(L, {2, 3})}, R},
      {{TurnInfo(L, {2, 3}, 99.0f), TurnInfo(R, {4, 3})}, F},
      {{TurnInfo(L, {2, 3}), TurnInfo(R, {4, 3}), TurnInfo(F, {3, 2})}, std::nullopt},
      {{TurnInfo(L, {2, 4})}, L},  // the same direction into another cell is another exit
  };
  for (const Case& c : cases) {
    Path path = NewPath({3, 4}, F, {3, 6}, {6, 6});
    for (const TurnInfo& t : c.taken)
      path.AddTurnInfo(t);
    ShortestPathFinder::FindNextPath(*map, path);
    if (c.exit) {
      ASSERT_EQ(2, path.cost());
      EXPECT_EQ(*c.exit, path.lastPoint().direction);
      EXPECT_FALSE(path.foundPath);
    } else {
      EXPECT_TRUE(path.foundPath);
      // With no exit left the crossing itself is not added, so the path keeps just its start at
      // (3, 4).
      EXPECT_EQ(1, path.cost());
    }
  }
}

TEST_F(ShortestPathFinderTest, TakenExitsBreakTheLoopRoundABlockWithAnUnreachableTarget) {
  // The target is the building in the middle of the ring: greedy choices would circle forever.
  LevelMap* map = test::LoadChaseMap("ring");
  Path path = NewPath({2, 4}, R, {2, 2}, {-9, -9});
  Finish(*map, path);
  // Staying under the limit shows that the plan ended because its exits ran out, not because it
  // grew too long.
  EXPECT_LT(path.cost(), ShortestPathFinder::MAX_WAY_POINTS);
  std::set<std::pair<int, int>> exits;
  for (const TurnInfo& t : path.turnList) {
    // The key packs column and direction into one number, such as 42 for column 4 and index 2,
    // which stays unique while the index is below 10. The insertion reports false for a repeated
    // key.
    EXPECT_TRUE(exits.insert({t.coords.x * 10 + GridDirection::IndexOf(t.direction), t.coords.y}).second)
        << "exit into " << t.coords.ToString() << " taken twice";
  }
  EXPECT_EQ(4u, path.turnList.size());  // each corner once
  // Back before the first corner, whose only exit is used up: the plan ends there.
  EXPECT_EQ(Vec2i(3, 4), path.lastPoint().mapCoords);
}

TEST_F(ShortestPathFinderTest, APlayerAheadOnTheLastStraightSendsThePlanRoundTheBlock) {
  LevelMap* map = test::LoadChaseMap("detour");
  // The player at (3, 6) heads Forward towards the crossing (3, 2); the police car arrives at
  // (3, 9) behind it.
  Path path = NewPath({3, 10}, F, {3, 2}, {3, 6}, F);
  // (3, 9) is the last crossing before the target (3, 2), and the player drives the same way
  // between them. Going straight would be nearest but would only follow the player, so the planner
  // takes a side exit and sets hasDetoured.
  ShortestPathFinder::FindNextPath(*map, path);
  EXPECT_TRUE(path.hasDetoured);
  ExpectWayPoints(path, {{{3, 10}, false, F}, {{3, 9}, true, L}});  // left and right tie: left
  Finish(*map, path);
  ExpectWayPoints(path, {{{3, 10}, false, F},
                         {{3, 9}, true, L},
                         {{2, 9}, false, L},
                         {{1, 9}, true, F},
                         {{1, 8}, false, F},
                         {{1, 7}, false, F},
                         {{1, 6}, false, F},
                         {{1, 5}, false, F},
                         {{1, 4}, false, F},
                         {{1, 3}, false, F},
                         {{1, 2}, true, R},
                         {{2, 2}, false, R},
                         {{3, 2}, true, B}});  // on the target, meeting the player head-on
}

TEST_F(ShortestPathFinderTest, NoDetourWithoutAPlayerAheadOnTheLastStraight) {
  struct Case {
    const char* why;
    Vec2i player;
    Vec3 playerHeading;
    bool extraTurningPoint;  // a crossing at (3, 7) between the car and the player
  };
  // Each row breaks one condition for a detour and keeps the other two: the player is on the
  // straight, heads the same way as the car, and has no further crossing before it. The car then
  // goes straight over (3, 9).
  const Case cases[] = {
      {"player on another road", {5, 6}, F, false},
      {"player coming head-on", {3, 6}, B, false},
      {"another crossing before the player", {3, 6}, F, true},
  };
  for (const Case& c : cases) {
    LevelMap* map = test::LoadChaseMap("detour", [&](LevelMapConfig& config) {
      if (c.extraTurningPoint) test::SetChaseTurningPoint(config, {3, 7}, {F, B});
    });
    Path path = NewPath({3, 10}, F, {3, 2}, c.player, c.playerHeading);
    ShortestPathFinder::FindNextPath(*map, path);
    EXPECT_FALSE(path.hasDetoured) << c.why;
    ExpectWayPoints(path, {{{3, 10}, false, F}, {{3, 9}, false, F}});
  }
}

TEST_F(ShortestPathFinderTest, ANearestExitOntoThePlayersTrailIsPassedByNotTaken) {
  // Arriving Left at (3, 9), the exit Forward is nearest the target but would trail the player.
  LevelMap* map = test::LoadChaseMap("detour");
  Path path = NewPath({4, 9}, L, {3, 2}, {3, 6}, F);
  ShortestPathFinder::FindNextPath(*map, path);
  ExpectWayPoints(path, {{{4, 9}, false, L}, {{3, 9}, false, L}});
  EXPECT_TRUE(path.turnList.empty());
  EXPECT_FALSE(path.hasDetoured);
  ShortestPathFinder::FindNextPath(*map, path);
  ShortestPathFinder::FindNextPath(*map, path);
  EXPECT_EQ(Vec2i(1, 9), path.lastPoint().mapCoords);
  EXPECT_EQ(F, path.lastPoint().direction);  // round the block on the far side

  // Where the crossing does not let the car go on, it takes that exit after all, unrecorded.
  LevelMap* closed = test::LoadChaseMap("detour", [](LevelMapConfig& config) {
    test::SetChaseTurningPoint(config, {3, 9}, {F, B, R});
  });
  Path forced = NewPath({4, 9}, L, {3, 2}, {3, 6}, F);
  ShortestPathFinder::FindNextPath(*closed, forced);
  ExpectWayPoints(forced, {{{4, 9}, false, L}, {{3, 9}, true, F}});
  EXPECT_TRUE(forced.turnList.empty());
  EXPECT_FALSE(forced.hasDetoured);
}

TEST_F(ShortestPathFinderTest, IsLastTurningPointLooksAtEveryCellAfterTheCrossingUpToTheCoords) {
  struct Case {
    std::vector<Vec2i> turningPoints;  // besides the crossing at (2, 5)
    Vec3 direction;
    Vec2i coords;
    bool last;
    const char* why;
  };
  // The cells looked at run from just after (2, 5) up to and including the coords: for (6, 5)
  // heading R these are x = 3 to 6, so a crossing at 6 counts and one at 7 does not. Coords behind
  // or on the cell leave nothing to look at and give true. Coords off the line give false even
  // with no crossing, so false alone does not prove there is one.
  const Case cases[] = {
      {{{4, 5}}, R, {6, 5}, false, "a crossing on the way"},
      {{{6, 5}}, R, {6, 5}, false, "a crossing on the coords themselves"},
      {{{7, 5}}, R, {6, 5}, true, "a crossing beyond the coords"},
      {{}, R, {6, 5}, true, "no crossing on the way"},
      {{{1, 5}}, R, {0, 5}, true, "coords behind the cell"},
      {{}, R, {2, 5}, true, "coords on the cell"},
      {{}, R, {6, 4}, false, "coords off the row"},
      {{{0, 5}}, L, {0, 5}, false, "heading Left onto a crossing"},
      {{}, F, {2, 1}, true, "heading Forward up an empty column"},
      {{}, B, {3, 6}, false, "heading Back, coords off the column"},
  };
  for (const Case& c : cases) {
    LevelMap* map = test::LoadChaseMap("row", [&](LevelMapConfig& config) {
      // The start cell is itself a turning point, so the rows that expect true would fail if the
      // search counted it.
      test::SetChaseTurningPoint(config, {2, 5}, {L, R});
      for (Vec2i at : c.turningPoints)
        test::SetChaseTurningPoint(config, at, {L, R});
    });
    EXPECT_EQ(c.last, ShortestPathFinder::IsLastTurningPoint(*map, c.direction, *map->GetMapCell(2, 5), c.coords))
        << c.why;
  }
}

TEST_F(ShortestPathFinderTest, IsPlayerInbetweenIncludesBothEndsOfTheStraight) {
  struct Case {
    Vec3 direction;
    Vec2i curr, target, player;
    bool between;
  };
  // The three cells must share one line along the direction, with the player in the closed range
  // from curr to target. For F from (3, 9) to (3, 2) that is y = 9 down to 2, so y = 1 is past the
  // target. A target in column 4 fails even with the player in column 3.
  const Case cases[] = {
      {F, {3, 9}, {3, 2}, {3, 6}, true},  {F, {3, 9}, {3, 2}, {3, 9}, true},   {F, {3, 9}, {3, 2}, {3, 2}, true},
      {F, {3, 9}, {3, 2}, {3, 1}, false}, {F, {3, 9}, {3, 2}, {4, 6}, false},  {F, {3, 9}, {4, 2}, {3, 6}, false},
      {B, {3, 2}, {3, 9}, {3, 6}, true},  {B, {3, 2}, {3, 9}, {3, 10}, false}, {L, {6, 5}, {1, 5}, {1, 5}, true},
      {L, {6, 5}, {1, 5}, {7, 5}, false}, {R, {1, 5}, {6, 5}, {4, 5}, true},   {R, {1, 5}, {6, 5}, {4, 4}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.between, ShortestPathFinder::IsPlayerInbetween(c.direction, c.curr, c.target, c.player))
        << Format::Vector(c.direction) << " " << c.curr.ToString() << " " << c.target.ToString() << " "
        << c.player.ToString();
  }
}

TEST_F(ShortestPathFinderTest, StepsFollowTheGridAndRefuseOtherDirections) {
  EXPECT_EQ(Vec2i(2, 2), ShortestPathFinder::GetNextCoords(F, {2, 3}));
  EXPECT_EQ(Vec2i(2, 4), ShortestPathFinder::GetNextCoords(B, {2, 3}));
  EXPECT_EQ(Vec2i(1, 3), ShortestPathFinder::GetNextCoords(L, {2, 3}));
  EXPECT_EQ(Vec2i(3, 3), ShortestPathFinder::GetNextCoords(R, {2, 3}));
  EXPECT_EQ(Vec2i(-1, 0), ShortestPathFinder::GetNextCoords(WayPoint({0, 0}, L)));  // no bounds check
  // Vectors are not rounded to the nearest grid direction: a diagonal, a half-length Right and the
  // unit vector Up are each refused. GetNextCoords puts the coords before the vector in its
  // message, while the other two give the vector alone.
  EXPECT_EQ("invalid direction :(2, 3) (0.70000, 0.00000, 0.70000)", ErrorOf([] {
              ShortestPathFinder::GetNextCoords(Vec3(0.7f, 0, 0.7f), {2, 3});
            }));
  EXPECT_EQ("invalid direction :(0.50000, 0.00000, 0.00000)", ErrorOf([] {
              ShortestPathFinder::IsPlayerInbetween(Vec3(0.5f, 0, 0), {0, 0}, {1, 0}, {0, 0});
            }));
  LevelMap* map = test::LoadChaseMap("row");
  EXPECT_EQ("invalid direction :(0.00000, 1.00000, 0.00000)", ErrorOf([&] {
              ShortestPathFinder::IsLastTurningPoint(*map, Vec3::Up(), *map->GetMapCell(2, 5), {6, 5});
            }));
}

TEST_F(ShortestPathFinderTest, APlanStopsGrowingAtOneHundredAndOneWayPoints) {
  LevelMap* map = test::LoadChaseMap("long_road");
  Path path = NewPath({1, 109}, F, {0, 0}, {-9, -9});
  // The start is the first way point, so 100 steps make 101 and take y from 109 to 9. The next
  // step adds nothing and sets foundPath, although the target is still far off.
  for (int i = 0; i < 100; ++i)
    ShortestPathFinder::FindNextPath(*map, path);
  EXPECT_FALSE(path.foundPath);
  EXPECT_EQ(101, path.cost());
  ShortestPathFinder::FindNextPath(*map, path);
  EXPECT_TRUE(path.foundPath);
  EXPECT_EQ(101, path.cost());
  EXPECT_EQ(Vec2i(1, 9), path.lastPoint().mapCoords);
}

TEST_F(ShortestPathFinderTest, APlanThatWouldLeaveTheRoadEndsWithTheWayPointsItHas) {
  // Without its turning point the T at (2, 4) reads as a straight road into the buildings.
  LevelMap* map = test::LoadChaseMap("t_junction", [](LevelMapConfig& config) {
    // With its turning point in place, a car coming up this road turns at (2, 4). Without it the
    // planner keeps heading F, finds no road at (2, 3) and ends the plan on (2, 4) with no turn
    // flag.
    test::RemoveChaseTurningPoint(config, {2, 4});
  });
  Path path = NewPath({2, 6}, F, {0, 4}, {1, 0});
  Finish(*map, path);
  ExpectWayPoints(path, {{{2, 6}, false, F}, {{2, 5}, false, F}, {{2, 4}, false, F}});

  // Off the edge of the map, likewise.
  LevelMap* edge = test::LoadChaseMap("long_road", [](LevelMapConfig& config) {
    test::RemoveChaseTurningPoint(config, {1, 0});
  });
  Path out = NewPath({1, 1}, F, {0, 0}, {-9, -9});
  Finish(*edge, out);
  ExpectWayPoints(out, {{{1, 1}, false, F}, {{1, 0}, false, F}});
}

}  // namespace
}  // namespace mr
