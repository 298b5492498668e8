/*
 * Drives police cars through small test maps and checks where they stand, how they choose turns,
 * follow plans, catch the player, pause and sound their sirens. A test builds a ChaseHarness, adds
 * cars, and usually forces state such as didFirstTurn or currPathUpdateInterval before running
 * frames, so that one decision is isolated from the rest. Cars keep live state between frames,
 * which makes the order matter: overrides go in after AddPolice and before the frames that read
 * them. Heading Forward raises world z but lowers a cell's second coordinate, so a car going from
 * (5, 9) to (5, 5) drives Forward.
 */
#include "game/chase/police_car_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_library.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics_body.h"
#include "engine/platform/settings_store.h"
#include "game/cars/policar_car_animation_turn.h"
#include "game/content/templates/police_car_template.h"
#include "game/core/game_manager.h"
#include "game/core/persistent_managers.h"
#include "game/core/sound_manager.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/map_block.h"
#include "game/test_support.h"
#include "police_test_support.h"
#include "support/vec_expect.h"

namespace mr {
namespace {

using test::ChaseHarness;

const Vec3 F = Vec3::Forward(), B = Vec3::Back(), L = Vec3::Left(), R = Vec3::Right();

// Returns the message of the Error that f throws. The placeholder for a call that throws nothing
// makes the comparison in the test fail with readable text instead of passing unnoticed.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

/// Where a police car is heading: the end of its turn while it turns, else its heading.
Vec3 Intent(const PoliceCarController& car) {
  // carDirection alone would not show the choice just made at a crossing, because a car in
  // mid-turn takes its new heading from the turn's end.
  return car.IsInAnimation() ? car.turnAnim->GetTurnAnimInfo().destDirection : car.carDirection;
}

/// Runs until the car has entered cell (its block changed to it); fails the test otherwise.
void DriveInto(ChaseHarness& h, const PoliceCarController& car, Vec2i cell, float maxSeconds = 10) {
  ASSERT_TRUE(h.RunUntil([&] { return car.location() == cell; }, maxSeconds))
      << car.carName() << " never reached " << cell.ToString() << "; it is on " << car.location().ToString();
}

// Placement -----------------------------------------------------------------------------------

TEST(PoliceCarPlacementTest, OddAndEvenCarsStandOnOppositeSidesAndFirstTurnTowardsTheirSide) {
  struct Case {
    int carNo;
    Vec3 heading;
    Vec3 offset;  // from the cell's centre, with positionOffset 2
    Vec3 firstTurn;
  };
  // Odd cars stand towards +x or -z and even cars opposite, whatever the heading. firstTurn is
  // relative to the heading, not a world direction: car 1 heading Back stands at x + 2, which is
  // on its own left, so it first turns Left, while heading Forward the same offset means Right.
  const Case cases[] = {
      {1, F, {2, 0, 0}, R},  {0, F, {-2, 0, 0}, L}, {1, B, {2, 0, 0}, L},  {0, B, {-2, 0, 0}, R},
      {1, R, {0, 0, -2}, R}, {0, R, {0, 0, 2}, L},  {3, L, {0, 0, -2}, L}, {2, L, {0, 0, 2}, R},
  };
  for (const Case& c : cases) {
    ChaseHarness h("town", {1, 13}, F);
    auto* car = Instantiate(PoliceCarTemplate())->GetComponent<PoliceCarController>();
    // Must be set before SetStartValues, which places the car using it; the offsets in the table
    // are worked out for 2.
    car->positionOffset = 2;
    car->SetStartValues(c.carNo, h.scene, c.heading, {5, 7});
    Vec3 centre = h.map->GetMapCellPosition({5, 7});
    ExpectNear(centre + c.offset, car->GetTransform().Position());
    EXPECT_EQ(c.firstTurn, car->firstTurnDirection) << "car " << c.carNo << " heading " << Format::Vector(c.heading);
    EXPECT_EQ(c.heading, car->carDirection);
    EXPECT_EQ(Vec2i(5, 7), car->location());
    EXPECT_EQ("PoliceCar[" + std::to_string(c.carNo) + "]", car->carName());
  }
}

TEST(PoliceCarPlacementTest, AResetPutsTheCarBackBesideTheLaneAndForgetsTheChase) {
  ChaseHarness h("town", {9, 13}, F);
  PoliceCarController* car = h.AddPolice(1, ChasingType::ForecastChasing, {5, 9}, F);
  car->currPathUpdateInterval = 0;
  // Through the crossing (5, 5), its first turn, and on to its first plan.
  ASSERT_TRUE(h.RunUntil([&] { return car->didFirstTurn; }, 5));
  // A plan is due once this countdown reaches zero. Zeroing it again after the first turn brings
  // the plan forward, so two frames are enough to get the chase state that the reset has to clear.
  car->currPathUpdateInterval = 0;
  h.RunFrames(2);
  ASSERT_TRUE(car->isChasingOn);
  // The new heading and cell differ from the original ones, so values left over from the first
  // placement would show up in the checks below.
  car->ResetStartPosition(L, {9, 5});
  EXPECT_FALSE(car->didFirstTurn);
  EXPECT_FALSE(car->isChasingOn);
  EXPECT_FALSE(car->isFindingPath);
  EXPECT_FALSE(car->IsInAnimation());
  EXPECT_EQ(0.0f, car->throttle);
  EXPECT_EQ(L, car->firstTurnDirection);  // odd car heading Left stands on its left
  ExpectNear(h.map->GetMapCellPosition({9, 5}) + Vec3(0, 0, -car->positionOffset), car->GetTransform().Position());
}

// Driving before and after the first turn -------------------------------------------------------

TEST(PoliceCarChaseTest, UntilThePlayersFirstTurnEveryKindDrivesStraightAtStartSpeed) {
  for (ChasingType type : {ChasingType::BehindChasing, ChasingType::ForecastChasing}) {
    ChaseHarness h("town", {9, 13}, F);
    // The harness marks its scripted player as having turned already, so the flag has to be
    // cleared to get the opening phase of a level.
    h.scripted->didFirstTurn = false;
    PoliceCarController* car = h.AddPolice(0, type, {5, 9}, F, 5);
    car->startSpeed = 3;
    // A plan is made due at once, so the later checks on isFindingPath and isChasingOn show that
    // it is held back by the player's missing first turn and not by the countdown.
    car->currPathUpdateInterval = 0;
    h.RunFrames(1);
    Vec3 start = car->GetTransform().Position();
    h.RunSeconds(1);
    // One second at startSpeed 3 covers 3 units; at the maxSpeed of 5 given to AddPolice it would
    // be 5, well outside the tolerance.
    EXPECT_NEAR(3.0f, car->GetTransform().Position().z - start.z, 0.1f);
    DriveInto(h, *car, {5, 5});
    h.RunSeconds(1);
    EXPECT_FALSE(car->IsInAnimation());
    EXPECT_EQ(F, car->carDirection);
    // The car has gone through the crossing (5, 5) and out on the far side without using it.
    EXPECT_EQ(Vec2i(5, 4), car->location());
    EXPECT_FALSE(car->isFindingPath);
    EXPECT_FALSE(car->isChasingOn);
  }
}

TEST(PoliceCarChaseTest, TheFirstTurnGoesToTheCarsSideThenTheCarRunsAtTopSpeed) {
  struct Case {
    int carNo;
    Vec3 turnTo;
  };
  for (const Case& c : {Case{0, L}, Case{1, R}}) {
    for (ChasingType type : {ChasingType::BehindChasing, ChasingType::ForecastChasing}) {
      ChaseHarness h("town", {9, 13}, F);
      PoliceCarController* car = h.AddPolice(c.carNo, type, {5, 9}, F, 5);
      car->startSpeed = 3;
      DriveInto(h, *car, {5, 5});
      EXPECT_TRUE(car->IsInAnimation());
      EXPECT_EQ(c.turnTo, Intent(*car));
      // Entering the crossing only starts the turn. didFirstTurn becomes true when the turn has
      // ended, as checked below.
      EXPECT_FALSE(car->didFirstTurn);
      ASSERT_TRUE(h.RunUntil([&] { return !car->IsInAnimation(); }, 2));
      EXPECT_TRUE(car->didFirstTurn);
      h.RunFrames(1);
      Vec3 start = car->GetTransform().Position();
      h.RunSeconds(0.5f);
      // Half a second at maxSpeed 5 gives 2.5 units, where startSpeed 3 would give 1.5. The
      // distance is taken in any direction because the two cars leave along opposite headings.
      EXPECT_NEAR(2.5f, Vec3::Distance(start, car->GetTransform().Position()), 0.1f);
    }
  }
}

TEST(PoliceCarChaseTest, AmbushAndPatrolCarsDriveStraightOnAndNeverTurn) {
  for (ChasingType type : {ChasingType::Ambush, ChasingType::Patrol}) {
    for (bool carTurnedBefore : {false, true}) {
      ChaseHarness h("town", {13, 9}, F);
      PoliceCarController* car = h.AddPolice(0, type, {5, 12}, F, 6);
      car->didFirstTurn = carTurnedBefore;
      car->currPathUpdateInterval = 0;
      bool turned = false;
      // The predicate returns false on purpose, so the run lasts the full five seconds and looks
      // for a turn at each frame. A check at the end alone would miss a turn that had started and
      // finished in between.
      h.RunUntil(
          [&] {
            turned = turned || car->IsInAnimation();
            return false;
          },
          5);
      EXPECT_FALSE(turned);
      EXPECT_EQ(F, car->carDirection);
      EXPECT_EQ(Vec2i(5, 1), car->location());  // on at the far end, against the wall
      EXPECT_FALSE(car->isChasingOn);
    }
  }
}

TEST(PoliceCarChaseTest, AFirstTurnToAClosedSideGoesToTheOtherSideOrStraightOn) {
  struct Case {
    ChasingType type;
    Vec2i start;
    Vec2i crossing;
    bool closeBothSides;
    Vec3 expected;
    const char* why;
  };
  // At the corner (1, 1) both Forward and Left are closed, so car 0 must give up its own side,
  // Left, for Right. Closing both sides of (5, 5) leaves only Forward and Back, and the car then
  // goes on instead of reversing.
  const Case cases[] = {
      {ChasingType::BehindChasing, {1, 4}, {1, 1}, false, R, "behind: the corner is closed on its left"},
      {ChasingType::ForecastChasing, {1, 4}, {1, 1}, false, R, "forecast: the same, not into the wall"},
      {ChasingType::ForecastChasing, {5, 8}, {5, 5}, false, L, "its own side is open"},
      {ChasingType::ForecastChasing, {5, 8}, {5, 5}, true, F, "no side open: straight on"},
      {ChasingType::BehindChasing, {5, 8}, {5, 5}, true, F, "no side open: straight on"},
  };
  for (const Case& c : cases) {
    // The edit has to be applied to the map's configuration while the harness loads it, so it is
    // passed in as a callback instead of being made on the finished map.
    ChaseHarness h("town", {13, 13}, F, [&](LevelMapConfig& config) {
      if (c.closeBothSides) test::SetChaseTurningPoint(config, c.crossing, {F, B});
    });
    h.scripted->Park();
    PoliceCarController* car = h.AddPolice(0, c.type, c.start, F);  // car 0 first turns Left
    DriveInto(h, *car, c.crossing);
    EXPECT_EQ(c.expected, Intent(*car)) << c.why;
  }
}

TEST(PoliceCarChaseTest, ACarThatReachedACrossingBeforeThePlayersFirstTurnEscapesTowardsThePlayer) {
  for (ChasingType type : {ChasingType::BehindChasing, ChasingType::ForecastChasing}) {
    ChaseHarness h("town", {9, 1}, F);
    h.scripted->Park();
    h.scripted->didFirstTurn = false;
    PoliceCarController* car = h.AddPolice(0, type, {5, 4}, F);
    DriveInto(h, *car, {5, 1});
    // The wait brings the car to a standstill past the point where entering a crossing would
    // trigger a turn. From there only the stuck escape can get it moving.
    h.RunSeconds(1);  // against the wall beyond the T, no decision taken
    EXPECT_FALSE(car->IsInAnimation());
    h.scripted->didFirstTurn = true;
    ASSERT_TRUE(h.RunUntil([&] { return car->IsInAnimation(); }, car->STUCK_DECISION_INTERVAL + 0.5f));
    // Right is not car 0's own side, which is Left, so the escape must have been chosen by the
    // player's position and not by the rule for first turns.
    EXPECT_EQ(R, Intent(*car));  // towards the player on (9, 1)
    ASSERT_TRUE(h.RunUntil([&] { return car->location() == Vec2i(8, 1); }, 4));
  }
}

TEST(PoliceCarChaseTest, AfterATurnTheCarDriftsBackOntoItsLine) {
  struct Case {
    int carNo;
    float speed;  // slow cars end their turns far from the line
  };
  // Both cars run at both speeds, so the drift is checked for a left and a right turn, and for
  // turns that end near the line and far from it.
  for (const Case& c : {Case{0, 2.2f}, Case{1, 2.2f}, Case{0, 5.5f}, Case{1, 5.5f}}) {
    ChaseHarness h("town", {13, 13}, F);
    h.scripted->Park();
    PoliceCarController* car = h.AddPolice(c.carNo, ChasingType::BehindChasing, {5, 9}, F, c.speed);
    DriveInto(h, *car, {5, 5});
    ASSERT_TRUE(h.RunUntil([&] { return !car->IsInAnimation(); }, 2));
    Vec3 heading = car->carDirection;
    ASSERT_TRUE(heading == L || heading == R);
    // On to the last cell before the next crossing, without catching on a corner on the way.
    DriveInto(h, *car, heading == L ? Vec2i(2, 5) : Vec2i(8, 5), 3);
    // After the turn the road runs along x, so the distance from the lane's centre is measured in
    // z. The sign depends on the car's side and heading; the check needs only its size.
    float off = car->GetTransform().Position().z - h.map->GetMapCellPosition({5, 5}).z;
    EXPECT_NEAR(car->positionOffset, std::fabs(off), 0.01f) << "car " << c.carNo << " at speed " << c.speed;
  }
}

// Behind chasing --------------------------------------------------------------------------------

TEST(PoliceCarChaseTest, BehindChasingTakesTheExitNearestThePlayerLeftFirstOnTies) {
  struct Case {
    Vec2i player;
    Vec3 exit;
    const char* why;
  };
  // Distances run from the cell beyond each exit: (4, 5), (6, 5) and (5, 4). For a player on (5,
  // 11) all are 7, so left wins. For (1, 9) left is 3 + 4 = 7 against 9 for the others. On the
  // crossing itself all are 1, yet the car goes straight on, so that case is decided before the
  // tie rule.
  const Case cases[] = {
      {{5, 11}, L, "behind: all three exits tie, left wins"},
      {{9, 5}, R, "right is nearest"},
      {{1, 9}, L, "left is nearest"},
      {{5, 1}, F, "straight ahead is nearest"},
      {{5, 5}, F, "the player's own crossing: straight on"},
  };
  for (const Case& c : cases) {
    ChaseHarness h("town", c.player, F);
    // StandOn comes before Park: it sets the block that the police aim for, and Park then moves
    // only the body out of the way.
    h.scripted->StandOn(c.player, F);
    h.scripted->Park();
    PoliceCarController* car = h.AddPolice(0, ChasingType::BehindChasing, {5, 8}, F);
    // Without this the car would spend the crossing on its first turn, which goes to its own side
    // whatever the distances are.
    car->didFirstTurn = true;
    DriveInto(h, *car, {5, 5});
    EXPECT_EQ(c.exit, Intent(*car)) << c.why;
    EXPECT_EQ(c.exit != F, car->IsInAnimation()) << c.why;
  }
}

TEST(PoliceCarChaseTest, ClosestTurnDirectionMeasuresManhattanDistanceBeyondTheCrossing) {
  ChaseHarness h("town", {9, 13}, F);
  PoliceCarController* car = h.AddPolice(0, ChasingType::BehindChasing, {5, 8}, F);
  MapBlock& crossing = *h.map->GetMapCell(5, 5)->mapBlock;
  std::optional<TurnInfo> best = car->GetClosestTurnDirection(F, crossing, {9, 5});
  ASSERT_TRUE(best);
  // From the exit cell (6, 5) to (9, 5) it is 3 + 0 = 3 cells. Straight on, (5, 4) would give 4 +
  // 1 = 5.
  EXPECT_EQ(TurnInfo(R, {6, 5}), *best);
  EXPECT_FLOAT_EQ(3.0f, best->distance);
  // (5, 7) lies on plain road between two crossings, so there is no turn to offer and the result
  // is empty.
  EXPECT_FALSE(car->GetClosestTurnDirection(F, *h.map->GetMapCell(5, 7)->mapBlock, {9, 5}).has_value());
}

TEST(PoliceCarChaseTest, AStuckBehindChasingCarTurnsLeftAfterTheStuckInterval) {
  // Without its turning point the far end of the avenue is a plain road into the wall.
  ChaseHarness h("avenue", {2, 39}, B, [](LevelMapConfig& config) { test::RemoveChaseTurningPoint(config, {2, 1}); });
  PoliceCarController* car = h.AddPolice(0, ChasingType::BehindChasing, {2, 4}, F);
  car->didFirstTurn = true;
  LogCapture log(LogLevel::Info);
  Vec3 last = car->GetTransform().Position();
  float stoppedAt = -1;
  ASSERT_TRUE(h.RunUntil(
      [&] {
        Vec3 now = car->GetTransform().Position();
        // Holds the time of the first frame without movement. Any later movement clears it again,
        // so a short hold on the way is not counted and the interval is measured from the final
        // stop.
        if (now == last && stoppedAt < 0) stoppedAt = h.engine->GameTime();
        if (now != last) stoppedAt = -1;
        last = now;
        return car->IsInAnimation();
      },
      8));
  EXPECT_EQ(Vec2i(2, 1), car->location());
  ASSERT_GE(stoppedAt, 0);
  EXPECT_NEAR(car->STUCK_DECISION_INTERVAL, h.engine->GameTime() - stoppedAt, 0.1f);
  EXPECT_EQ(L, car->turnAnim->GetTurnAnimInfo().turnDirection);
  EXPECT_TRUE(log.Contains("PoliceCar[0]POLICE CAR STUCK."));
}

// Forecast chasing ------------------------------------------------------------------------------

TEST(PoliceCarForecastTest, APlanIsSkippedWhenTheCrossingAheadIsClosedAndRetriedAfterAFullInterval) {
  ChaseHarness h("town", {9, 9}, F);
  h.scripted->Park();
  PoliceCarController* car = h.AddPolice(0, ChasingType::ForecastChasing, {5, 2}, F);
  // A car with no throttle stays in its cell, so the plan depends only on the block it is on and
  // the crossing ahead.
  car->throttle = 0;
  car->STUCK_DECISION_INTERVAL = 1000;  // standing still on purpose
  car->didFirstTurn = true;
  h.RunFrames(1);
  car->currPathUpdateInterval = 0;
  h.RunFrames(1);  // (5, 1) ahead does not let the car go on: no plan
  EXPECT_FALSE(car->isChasingOn);
  EXPECT_FALSE(car->isFindingPath);
  // A skipped plan reloads the countdown in full, so the car does not try again on the next frame.
  EXPECT_FLOAT_EQ(car->chasingPathUpdateInterval, car->currPathUpdateInterval);

  // Standing one cell further back, a plan could start, but only once the interval has run out.
  car->GetGameObject()->GetComponent<PhysicsBody>()->Teleport(h.map->GetMapCellPosition({5, 3}));
  // Moving the body is not enough: a car pushed back does not count as having entered the cell
  // behind it, so the block is set by hand to match.
  car->currBlock = h.map->GetMapCell(5, 3)->mapBlock;
  // The two runs lie on either side of the expiry: 0.1 s before it there must be no plan, and 0.1
  // s after it there must be one.
  h.RunSeconds(car->chasingPathUpdateInterval - 0.1f);
  EXPECT_FALSE(car->isChasingOn);
  h.RunSeconds(0.2f);
  ASSERT_TRUE(car->isChasingOn);
  // A plan starts with the cell ahead of the car, not the one it stands on. For the player, on (9,
  // 9) heading Forward, the plan likewise records the next cell, (9, 8).
  EXPECT_EQ(Vec2i(5, 2), car->chasingPath->wayPointList.front().mapCoords);
  EXPECT_EQ(Vec2i(9, 5), car->chasingPath->targetCoords);  // the crossing ahead of the player
  EXPECT_EQ(B, car->chasingPath->targetDirection);
  EXPECT_EQ(Vec2i(9, 8), car->chasingPath->playerCoords);
  EXPECT_TRUE(car->chasingPath->foundPath);

  // A replay or a continue places the car again but leaves the countdown to its next plan.
  car->currPathUpdateInterval = 0.25f;
  car->ResetStartPosition(F, {5, 3});
  EXPECT_FLOAT_EQ(0.25f, car->currPathUpdateInterval);
  EXPECT_FALSE(car->isChasingOn);
}

TEST(PoliceCarForecastTest, AForecastCarFollowsItsPlanCellByCell) {
  // The player waits on the right-hand avenue heading up; the car starts on the left one and
  // must cross over to the crossing ahead of the player.
  ChaseHarness h("town", {9, 11}, F);
  h.scripted->Park();
  PoliceCarController* car = h.AddPolice(0, ChasingType::ForecastChasing, {1, 12}, F);
  car->didFirstTurn = true;
  car->chasingPathUpdateInterval = 1000;  // one plan only
  h.RunFrames(1);
  car->currPathUpdateInterval = 0;
  h.RunFrames(1);
  ASSERT_TRUE(car->isChasingOn);
  // Copied because the car uses up the path's way points as it drives, while the comparison below
  // needs the whole plan.
  std::vector<WayPoint> plan(car->chasingPath->wayPointList.begin(), car->chasingPath->wayPointList.end());
  ASSERT_GT(plan.size(), 3u);
  std::vector<Vec2i> visited;
  LogCapture errors(LogLevel::Error);
  h.RunUntil(
      [&] {
        // A cell is added only when it differs from the last one, so the many frames spent in a
        // cell give a single entry.
        if (visited.empty() || visited.back() != car->location()) visited.push_back(car->location());
        return !car->isChasingOn;
      },
      20);
  // Every planned cell is visited in order, from the car's next cell on.
  auto first = std::find(visited.begin(), visited.end(), plan[0].mapCoords);
  ASSERT_NE(visited.end(), first);
  // Keeps the loop below from reading past the end of the record if the car gave up its plan
  // early.
  ASSERT_GE(static_cast<size_t>(visited.end() - first), plan.size());
  for (size_t i = 0; i < plan.size(); ++i)
    EXPECT_EQ(plan[i].mapCoords, first[static_cast<long>(i)]) << "cell " << i;
  EXPECT_EQ(Vec2i(9, 9), plan.back().mapCoords);  // the crossing ahead of the player
  EXPECT_EQ(0u, errors.Count(LogLevel::Error));   // the car never disagreed with its plan
}

TEST(PoliceCarForecastTest, APlanThatRunsOutAtAWallEndsInARandomOpenSide) {
  struct Case {
    Vec2i start;
    std::vector<Vec2i> plan;
    Vec2i wall;            // the crossing the plan runs out at
    std::set<int> senses;  // -1 left, +1 right
  };
  const Case cases[] = {
      {{5, 4}, {{5, 3}, {5, 2}}, {5, 1}, {-1, 1}},  // a T: either side
      {{1, 4}, {{1, 3}, {1, 2}}, {1, 1}, {1}},      // a corner: only the right is open
  };
  for (const Case& c : cases) {
    std::set<int> seen;
    // Fixed seeds make the result repeatable. Over the twelve runs the T must give both sides,
    // while the corner must never give the closed one. The seed is set before the harness is
    // built, so that everything after it draws from the same sequence.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      Random::Seed(seed);
      ChaseHarness h("town", {9, 9}, F);
      h.scripted->Park();
      PoliceCarController* car = h.AddPolice(0, ChasingType::ForecastChasing, c.start, F);
      car->didFirstTurn = true;
      car->chasingPathUpdateInterval = 1000;
      // The plan is made by hand and stops one cell short of the wall, so the car enters the
      // crossing with no way point left to tell it where to go.
      auto path = std::make_shared<Path>();
      for (Vec2i cell : c.plan)
        path->AddWayPoint(WayPoint(cell, F));
      path->foundPath = true;
      car->SetPath(path);
      DriveInto(h, *car, c.wall);
      EXPECT_FALSE(car->isChasingOn);
      ASSERT_TRUE(car->IsInAnimation());
      seen.insert(car->turnAnim->GetTurnAnimInfo().turnDirection == L ? -1 : 1);
    }
    EXPECT_EQ(c.senses, seen) << c.wall.ToString();
  }
}

TEST(PoliceCarForecastTest, APlanOffTheCarsRoadIsDroppedAndTheCarChasesBehind) {
  ChaseHarness h("town", {9, 5}, F);
  h.scripted->Park();
  PoliceCarController* car = h.AddPolice(0, ChasingType::ForecastChasing, {5, 8}, F);
  car->didFirstTurn = true;
  car->chasingPathUpdateInterval = 1000;
  auto path = std::make_shared<Path>();
  // These cells are on the left avenue while the car drives on the middle one, so the first cell
  // it enters, (5, 7), cannot match the plan.
  path->AddWayPoint(WayPoint({1, 7}, F));
  path->AddWayPoint(WayPoint({1, 6}, F));
  car->SetPath(path);
  DriveInto(h, *car, {5, 7});
  EXPECT_FALSE(car->isChasingOn);
  DriveInto(h, *car, {5, 5});
  // Right leaves 3 cells to the player and left 5. The car has already made its first turn, so its
  // own side plays no part.
  EXPECT_EQ(R, Intent(*car));  // towards the player on (9, 5)
}

TEST(PoliceCarForecastTest, AWayPointThatDisagreesWithTheHeadingIsReportedAndSkipped) {
  ChaseHarness h("town", {9, 5}, F);
  h.scripted->Park();
  PoliceCarController* car = h.AddPolice(2, ChasingType::ForecastChasing, {5, 9}, F);
  car->didFirstTurn = true;
  car->chasingPathUpdateInterval = 1000;
  auto path = std::make_shared<Path>();
  // The cell is right but the direction is wrong: the car enters (5, 8) heading Forward. The next
  // way point is correct, and shows that the plan goes on after the bad one.
  path->AddWayPoint(WayPoint({5, 8}, L));
  path->AddWayPoint(WayPoint({5, 7}, F));
  car->SetPath(path);
  LogCapture log(LogLevel::Error);
  DriveInto(h, *car, {5, 7});
  // The message gives the way point's direction first and the car's heading second.
  EXPECT_TRUE(log.Contains("PoliceCar[2]invalid direction : WP(5, 8)DIR:(-1.0, 0.0, 0.0) ::: (0.0, 0.0, 1.0)"));
  EXPECT_EQ(1u, log.Count(LogLevel::Error));
  EXPECT_TRUE(car->isChasingOn);
  EXPECT_EQ(F, car->carDirection);
}

TEST(PoliceCarForecastTest, AShoveBackOrSidewaysEntersNoCellAndKeepsThePlanInStep) {
  // Another police car or a building can push a car's front back into the cell behind it, or
  // sideways into the exit of a crossing it drives straight through. Neither is a cell entered:
  // taken as one, it used up a way point early and turned carDirection without a turn.
  struct Case {
    const char* name;
    int policeCarNo;
    Vec2i shovedAt;  // the cell just entered when the shove comes
    Vec3 shove;      // world units
    std::vector<WayPoint> plan;
    Vec2i goal;
    Vec3 goalDirection;
  };
  // In the first case the plan turns at (5, 9), so a way point used up early at (5, 10) would put
  // the turn out of step. In the second, car 1 already stands on the right of its lane, which is
  // why a push to the right reaches the exit.
  const Case cases[] = {
      {"back into the cell behind",
       0,
       {5, 10},
       B * 0.5f,
       {WayPoint({5, 11}, F), WayPoint({5, 10}, F), WayPoint({5, 9}, true, R), WayPoint({6, 9}, R),
        WayPoint({7, 9}, R)},
       {7, 9},
       R},
      {"sideways into a crossing's exit",
       1,
       {5, 9},
       R * 0.75f,
       {WayPoint({5, 11}, F), WayPoint({5, 10}, F), WayPoint({5, 9}, F), WayPoint({5, 8}, F), WayPoint({5, 7}, F)},
       {5, 7},
       F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChaseHarness h("town", {9, 1}, F);
    h.scripted->Park();
    PoliceCarController* car = h.AddPolice(c.policeCarNo, ChasingType::ForecastChasing, {5, 12}, F);
    car->didFirstTurn = true;
    car->chasingPathUpdateInterval = 1000;
    auto path = std::make_shared<Path>();
    for (const WayPoint& w : c.plan)
      path->AddWayPoint(w);
    path->foundPath = true;
    car->SetPath(path);
    LogCapture errors(LogLevel::Error);
    // DriveInto stops on the frame the cell changes, so the car is barely inside and a small shove
    // is enough to cross the border again.
    DriveInto(h, *car, c.shovedAt);
    car->GetGameObject()->GetComponent<PhysicsBody>()->Teleport(car->GetTransform().Position() + c.shove);
    h.RunFrames(2);
    EXPECT_EQ(c.shovedAt, car->location());
    EXPECT_EQ(F, car->carDirection);
    DriveInto(h, *car, c.goal);
    EXPECT_EQ(c.goalDirection, Intent(*car));
    EXPECT_EQ(0u, errors.Count(LogLevel::Error)) << car->carName() << " disagreed with its plan";
  }
}

TEST(PoliceCarForecastTest, ATurnThatEndsStillInsideTheCrossingTakesTheNewHeading) {
  // Held up by the pack, a car can end its turn without its front leaving the crossing; a second
  // turn there (a stuck escape) once left carDirection opposite to the car's travel.
  ChaseHarness h("town", {9, 1}, F);
  h.scripted->Park();
  PoliceCarController* car = h.AddPolice(0, ChasingType::ForecastChasing, {5, 9}, F);
  car->didFirstTurn = true;
  car->chasingPathUpdateInterval = 1000;
  h.RunFrames(1);  // the car's turn animation is made when it first runs
  car->throttle = 0;
  // The turn is started directly, since a car with no throttle would never reach the crossing's
  // own decision. As the car enters no new cell, the heading can only come from the end of the
  // turn.
  car->turnAnim->StartAnimation({5, 9}, F, R, 0, PoliceCarController::TURN_ANGLE, PoliceCarController::TURN_DURATION);
  h.RunSeconds(1.5f);
  ASSERT_FALSE(car->IsInAnimation());
  EXPECT_EQ(Vec2i(5, 9), car->location());
  EXPECT_EQ(R, car->carDirection);
}

// Catching the player ---------------------------------------------------------------------------

TEST(PoliceCarCatchTest, APoliceCarOfEachKindCatchesASlowerPlayerDrivingStraightOnce) {
  for (ChasingType type :
       {ChasingType::BehindChasing, ChasingType::ForecastChasing, ChasingType::Ambush, ChasingType::Patrol}) {
    auto h = ChaseHarness::WithEasyPlayer("avenue", {2, 10}, F);
    h->player->throttle = 1;
    // The harness sets this flag only for its scripted player, so the easy player needs it set
    // here before the police will chase.
    h->player->didFirstTurn = true;
    // At speed 4 the car closes on a player limited to 2 by the harness, so the gap of four cells
    // is gone well within the time allowed.
    PoliceCarController* car = h->AddPolice(0, type, {2, 14}, F, 4);
    car->didFirstTurn = true;
    // Made before the catch so that the crash has an effect channel to play on, which is inspected
    // afterwards.
    SoundManager* sounds = CreateSoundManager();
    h->RunFrames(1);
    car->currPathUpdateInterval = 0;
    bool followedAPlan = false;
    ASSERT_TRUE(h->RunUntil(
        [&] {
          followedAPlan = followedAPlan || car->isChasingOn;
          return h->scene->catches > 0;
        },
        8))
        << static_cast<int>(type);
    // Only the forecasting kind drives by a plan; the other three must reach the player without
    // ever having one.
    EXPECT_EQ(type == ChasingType::ForecastChasing, followedAPlan);
    EXPECT_TRUE(car->isPlayerCaught);
    EXPECT_EQ(0.0f, car->throttle);
    // The crash sounds on the effect channel, and the body rolls out and back to level.
    EXPECT_EQ(SoundLibrary::Get("crash"), sounds->sfxSource->Clip());
    EXPECT_TRUE(sounds->sfxSource->IsPlaying());
    h->RunSeconds(0.5f);
    EXPECT_GT(Quat::Angle(Quat::Identity(), car->carBody->transform.LocalRotation()), 5.0f);
    EXPECT_TRUE(h->player->isCaught);
    Vec3 caughtAt = car->GetTransform().Position();
    h->RunSeconds(2);
    // The cars have stopped beside each other for over two seconds by now, and that must still
    // count as a single catch.
    EXPECT_EQ(1, h->scene->catches);
    ExpectNear(caughtAt, car->GetTransform().Position());
    EXPECT_LT(Quat::Angle(Quat::Identity(), car->carBody->transform.LocalRotation()), 0.01f);
  }
}

TEST(PoliceCarCatchTest, TheSceneReportingTheCatchStopsEveryOtherCar) {
  ChaseHarness h("town", {9, 9}, F);
  h.scripted->Park();
  PoliceCarController* a = h.AddPolice(0, ChasingType::BehindChasing, {5, 12}, F);
  PoliceCarController* b = h.AddPolice(1, ChasingType::ForecastChasing, {1, 12}, F);
  h.RunSeconds(0.5f);
  // The player is parked far away, so no car can touch it. Both cars can learn of the catch only
  // through the scene.
  h.scene->CatchPlayer();
  Vec3 pa = a->GetTransform().Position(), pb = b->GetTransform().Position();
  h.RunSeconds(1);
  EXPECT_TRUE(a->isPlayerCaught);
  EXPECT_TRUE(b->isPlayerCaught);
  ExpectNear(pa, a->GetTransform().Position());
  ExpectNear(pb, b->GetTransform().Position());
}

// Pause -------------------------------------------------------------------------------------------

TEST(PoliceCarPauseTest, PausingHoldsTheCarAndItsTurnAndOutOfOrderCallsAreErrors) {
  ChaseHarness h("town", {9, 13}, F);
  PoliceCarController* car = h.AddPolice(0, ChasingType::BehindChasing, {5, 7}, F);
  DriveInto(h, *car, {5, 5});
  h.RunSeconds(0.3f);
  ASSERT_TRUE(car->IsInAnimation());
  EXPECT_EQ("cannot resume.", ErrorOf([&] { car->Resume(); }));
  car->Pause();
  EXPECT_EQ("already paused.", ErrorOf([&] { car->Pause(); }));
  Vec3 at = car->GetTransform().Position();
  // Longer than what is left of the turn: had the animation run on during the pause, it would be
  // over by the check below.
  h.RunSeconds(3);
  ExpectNear(at, car->GetTransform().Position());
  EXPECT_TRUE(car->IsInAnimation());
  car->Resume();
  EXPECT_EQ("cannot resume.", ErrorOf([&] { car->Resume(); }));
  EXPECT_TRUE(h.RunUntil([&] { return !car->IsInAnimation(); }, 0.8f));  // the rest of the turn, not more
  EXPECT_TRUE(car->didFirstTurn);
}

// Siren -----------------------------------------------------------------------------------------

TEST(PoliceCarSirenTest, EachCarSoundsItsLoopingSirenAtItsOwnPitch) {
  ChaseHarness h("town", {9, 13}, F);
  std::vector<PoliceCarController*> cars;
  for (int n = 0; n < 4; ++n)
    cars.push_back(h.AddPolice(n, ChasingType::BehindChasing, {1 + 4 * (n % 4), 9}, F));
  h.RunFrames(1);
  std::set<float> pitches;
  for (PoliceCarController* car : cars) {
    ASSERT_TRUE(car->sirenSfx);
    EXPECT_TRUE(car->sirenSfx->IsPlaying());
    EXPECT_TRUE(car->sirenSfx->Loop());
    EXPECT_GE(car->sirenSfx->Pitch(), PoliceCarController::SIREN_MIN_PITCH);
    EXPECT_LE(car->sirenSfx->Pitch(), PoliceCarController::SIREN_MAX_PITCH);
    pitches.insert(car->sirenSfx->Pitch());
  }
  EXPECT_EQ(4u, pitches.size());
  cars[0]->StopSiren();
  EXPECT_FALSE(cars[0]->sirenSfx->IsPlaying());
  // StopSiren pauses the source instead of ending it, and PlaySiren then starts it again.
  EXPECT_TRUE(cars[0]->sirenSfx->IsPaused());
  cars[0]->PlaySiren();
  EXPECT_TRUE(cars[0]->sirenSfx->IsPlaying());
}

TEST(PoliceCarSirenTest, SirensChooseTheirClipByCarNumber) {
  ChaseHarness h("town", {9, 13}, F);
  AudioClipPtr a = SoundLibrary::Get("siren"), b = SoundLibrary::Get("crash");
  std::vector<PoliceCarController*> cars;
  for (int n = 0; n < 3; ++n) {
    cars.push_back(h.AddPolice(n, ChasingType::BehindChasing, {1 + 4 * n, 9}, F));
    // The list has to be replaced before the first frame, when the siren picks its clip. With two
    // clips the numbers wrap round, so car 2 gets the first clip again.
    cars.back()->sirenAudioClips = {a, b};
  }
  h.RunFrames(1);
  EXPECT_EQ(a, cars[0]->sirenSfx->Clip());
  EXPECT_EQ(b, cars[1]->sirenSfx->Clip());
  EXPECT_EQ(a, cars[2]->sirenSfx->Clip());
}

TEST(PoliceCarSirenTest, AFadeLowersTheSirenToSilenceThenStopsItAtItsOldVolume) {
  ChaseHarness h("town", {9, 13}, F);
  PoliceCarController* car = h.AddPolice(0, ChasingType::BehindChasing, {5, 9}, F);
  h.RunFrames(1);
  AudioSource& siren = *car->sirenSfx;
  float volume = siren.Volume();
  car->FadeOutSiren(0.5f);
  h.RunSeconds(0.25f);
  EXPECT_NEAR(volume / 2, siren.Volume(), 0.05f);
  car->FadeOutSiren(0.5f);  // a second fade on top must not take the half volume for the full one
  // 0.25 + 0.3 = 0.55 s after the first call the siren must be silent, so the second call has not
  // started a new half second.
  h.RunSeconds(0.3f);
  EXPECT_FALSE(siren.IsPlaying());
  EXPECT_FLOAT_EQ(volume, siren.Volume());
  car->PlaySiren();
  EXPECT_TRUE(siren.IsPlaying());
}

TEST(PoliceCarSirenTest, WithSoundEffectsOffNoSirenSounds) {
  test::TempDir save;
  SettingsStore::Main().Open(save.path + "/settings.db");
  LogCapture quiet(LogLevel::Info);  // a game manager without its fellow managers complains
  ChaseHarness h("town", {9, 13}, F);
  // Created after the harness, because game objects need the engine that the harness owns.
  auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
  manager->gameSettings.soundEffectOn = false;
  PoliceCarController* car = h.AddPolice(0, ChasingType::BehindChasing, {5, 9}, F);
  h.RunFrames(1);
  ASSERT_TRUE(car->sirenSfx);
  EXPECT_FALSE(car->sirenSfx->IsPlaying());
  // The setting is read at each call, so the same call does nothing here and starts the siren once
  // effects are back on.
  car->PlaySiren();
  EXPECT_FALSE(car->sirenSfx->IsPlaying());
  manager->gameSettings.soundEffectOn = true;
  car->PlaySiren();
  EXPECT_TRUE(car->sirenSfx->IsPlaying());
  manager->gameSettings.soundEffectOn = false;
  car->FadeOutSiren(1);  // off: stops at once
  EXPECT_FALSE(car->sirenSfx->IsPlaying());
  // Not paused either: this is a real stop, unlike the one StopSiren makes.
  EXPECT_FALSE(car->sirenSfx->IsPaused());
}

}  // namespace
}  // namespace mr
