// The two drift turns of the player's car: the Bezier turn of easy handling (approach, curve
// points, overshooting heading) and the drift turn of hard handling and the turn test car.
#include <gtest/gtest.h>

#include "car_test_support.h"
#include "engine/core/error.h"
#include "engine/core/format.h"
#include "game/cars/car_animation_bezier_turn.h"
#include "game/cars/car_animation_drift_turn.h"
#include "support/vec_expect.h"

namespace mr {
namespace {

using test::ProbeCar;

// Every test steps the engine by this fixed amount, so frame counts convert straight into game
// time: 24 frames are 0.4 s, 180 are 3 s.
constexpr float FRAME = 1.0f / 60.0f;

/// A map of nothing but one crossing at (10, 0) of an 11 x 21 grid of 2-unit cells, so that its
/// centre lies at (10, 0, 20) and its left neighbour's at (8, 0, 20).
class CurvePointTest : public ::testing::Test {
 protected:
  Engine engine;
  ProbeCar* car = test::MakeProbeCar();
  MapBlock* crossing = nullptr;

  // Builds only what the turn looks up: a map, one cell with a turning point, and a road block
  // linked to that cell in both directions. With x = (10 - 5) * 2 and z = (10 - 0) * 2 the cell's
  // centre falls at (10, 0, 20), so a smaller row number lies further forward. Changing the map
  // size or cell unit moves every expected curve point.
  void SetUp() override {
    GameObject* root = GameObject::Create("Map");
    auto* map = root->AddComponent<LevelMap>();
    map->mapSize = {11, 21};
    map->mapCellUnit = 2;
    GameObject* cellObject = GameObject::Create("Cell", &root->transform);
    auto* cell = cellObject->AddComponent<LevelMapCell>();
    cell->levelMap = map;
    cell->mapCoords = {10, 0};
    cell->turningPoint = TurningPoint{{10, 0}, {Vec3::Forward(), Vec3::Left(), Vec3::Back()}};
    GameObject* blockObject = GameObject::Create("Crossing", &cellObject->transform);
    crossing = blockObject->AddComponent<MapBlock>();
    crossing->blockType = MapBlockType::Road;
    crossing->levelMapCell = cell;
    cell->mapBlock = crossing;
    car->levelMap = map;
    car->maxSpeed = 3;
    // 1.5 units short of the crossing's centre, in line with it. The height of 0.2 must reappear
    // in all four curve points, since the cells themselves lie at height 0.
    car->GetTransform().SetPosition({10, 0.2f, 18.5f});
    engine.RunFrame(FRAME);
  }
};

// One distance at which the turn is started and how far past the neighbour's centre the curve must
// then end. The first summand of exitBeyond depends on the difficulty (0.76 for Easy, 1 for
// Normal), the second on zoneDistance.
struct CurveCase {
  GameDifficulty difficulty;
  float zoneDistance;
  float exitBeyond;  // N + L
};

class CurvePoints : public CurvePointTest, public ::testing::WithParamInterface<CurveCase> {};

// Checks everything that StartAnimation sets up, before a single update has run. The start p0 is
// the car's own position, p2 lies halfway between the centres at x = 10 and x = 8, and only p3
// varies with the case. For Easy at -0.25 it is 8 - (0.76 + 0.5) = 6.74, for Normal 8 - 1.5 = 6.5.
TEST_P(CurvePoints, FitTheCrossingAndEndFurtherForALateTurn) {
  const CurveCase& c = GetParam();
  CarAnimation_BezierTurn turn(*car);
  turn.StartAnimation(crossing, Vec3::Forward(), Vec3::Left(), c.difficulty, c.zoneDistance);
  EXPECT_EQ(turn.phase, 1);
  const BezierCurveInterpolator& curve = turn.bezierCurve;
  ExpectNear(curve.p0, {10, 0.2f, 18.5f}, 1e-5f);
  ExpectNear(curve.p1, {9, 0.2f, 20.5f}, 1e-5f);
  ExpectNear(curve.p2, {9, 0.2f, 20}, 1e-5f);
  ExpectNear(curve.p3, {8 - c.exitBeyond, 0.2f, 20}, 1e-5f);
  EXPECT_EQ(turn.finalDirection, Vec3::Left());
  EXPECT_EQ(turn.turnAnimInfo.turnCoords, Vec2i(10, 0));
  EXPECT_EQ(turn.turnAnimInfo.destCoords, Vec2i(9, 0));
  // Left turns count as negative angles, right turns as positive ones.
  EXPECT_FLOAT_EQ(turn.GetTurnAngle(), -90);
  EXPECT_EQ(car->throttle, 1);
  EXPECT_EQ(car->turnsStarted, 1);
}

// The second summand grows as zoneDistance falls: nothing at 0.25 and 0.5, 0.25 at 0, 0.5 at
// -0.25, and 1 at both -0.75 and -1. The values at 0, -0.25 and -0.75 pin the steps between these
// results.
INSTANTIATE_TEST_SUITE_P(Distances, CurvePoints,
                         ::testing::Values(CurveCase{GameDifficulty::Easy, -0.25f, 0.76f + 0.5f},
                                           CurveCase{GameDifficulty::Normal, -0.25f, 1 + 0.5f},
                                           CurveCase{GameDifficulty::Easy, -1, 0.76f + 1},
                                           CurveCase{GameDifficulty::Easy, -0.75f, 0.76f + 1},
                                           CurveCase{GameDifficulty::Easy, 0.25f, 0.76f},
                                           CurveCase{GameDifficulty::Normal, 0.5f, 1},
                                           CurveCase{GameDifficulty::Easy, 0, 0.76f + 0.25f}));

TEST_F(CurvePointTest, TheCurveOfARoadBeforeTheCrossingGoesThroughTheCellAhead) {
  // A straight road block one cell before the crossing: the turn is still the crossing's.
  GameObject* cellObject = GameObject::Create("Approach");
  // This cell is not a child of the map object; only its levelMap pointer and its coordinates tie
  // it to the map. Heading forward from (10, 1) leads to (10, 0), so the curve must use that
  // cell's centre.
  auto* cell = cellObject->AddComponent<LevelMapCell>();
  cell->levelMap = car->levelMap;
  cell->mapCoords = {10, 1};
  auto* approach = GameObject::Create("Road", &cellObject->transform)->AddComponent<MapBlock>();
  approach->levelMapCell = cell;
  CarAnimation_BezierTurn turn(*car);
  turn.StartAnimation(approach, Vec3::Forward(), Vec3::Left(), GameDifficulty::Easy, 0.25f);
  ExpectNear(turn.bezierCurve.p2, {9, 0.2f, 20}, 1e-5f);
  EXPECT_EQ(turn.turnAnimInfo.turnCoords, Vec2i(10, 0));
}

// Each refusal is compared with its exact message, so wording, spacing and the single decimal of
// the vectors are fixed here. SetBezierCurvePoints and StartAnimation check the turn direction
// separately and report it differently.
TEST_F(CurvePointTest, BadCurveDirectionsAreRefused) {
  CarAnimation_BezierTurn turn(*car);
  try {
    turn.SetBezierCurvePoints(crossing, Vec3(0.5f, 0, 0.5f), Vec3::Left(), GameDifficulty::Easy, 0);
    // FAIL returns from the test instead of throwing, so the handler below cannot swallow it and
    // the later checks are skipped.
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "invalid dir : (0.5, 0.0, 0.5)");
  }
  try {
    turn.SetBezierCurvePoints(crossing, Vec3::Forward(), Vec3::Forward(), GameDifficulty::Easy, 0);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "invalid turn dir : (0.0, 0.0, 1.0)");
  }
  try {
    turn.GetCurvePoint();
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "NOT IN ANIMATION...");
  }
  try {
    turn.StartAnimation(crossing, Vec3::Forward(), Vec3::Back(), GameDifficulty::Easy, 0);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "invalid turn direction :(0.0, 0.0, -1.0)");
  }
  EXPECT_THROW(turn.CompleteAnimation(), Error);
}

// A right turn starting at heading 0 lets the yaw climb to its peak and fall back to 90. The peak
// should be near 90 * 1.1317 = 101.9 degrees.
TEST_F(CurvePointTest, HeadingOvershootsAndSettlesOnTheNewHeadingAfterOneSecond) {
  CarAnimation_BezierTurn turn(*car);
  float start = Time::GameTime();
  turn.StartAnimation(crossing, Vec3::Forward(), Vec3::Right(), GameDifficulty::Easy, 0);
  float most = 0;
  // The limit of 2 s turns an animation that never ends into a failed duration check instead of an
  // endless loop.
  while (turn.IsInAnimation() && Time::GameTime() - start < 2) {
    engine.RunFrame(FRAME);
    // The animation belongs to the test, so nothing else updates it. The frame has to run first,
    // because it moves the game time on.
    turn.UpdateAnimation();
    most = std::max(most, car->GetTransform().EulerAngles().y);
    if (turn.IsInAnimation()) {
      EXPECT_NE(car->movingDirection, Vec3::Right()) << "the sweep ends with the turn";
    }
  }
  // The end is only noticed on a frame, hence a tolerance of one and a half frames, or 0.025 s.
  EXPECT_NEAR(Time::GameTime() - start, 1, 1.5f * FRAME);
  // Overshoot with tension 2 peaks about 13 % beyond the turn.
  EXPECT_NEAR(most, 90 * 1.1317f, 0.5f);
  EXPECT_EQ(car->movingDirection, Vec3::Right());
  ExpectNear(car->GetTransform().Forward(), Vec3::Right(), 1e-5f);
  EXPECT_EQ(car->steer, 0);
  EXPECT_EQ(car->carBody->transform.LocalRotation(), Quat::Identity());
  EXPECT_EQ(car->turnsEnded, 1);
}

// The first pass runs straight through as a reference, the second stops for 3 s after 0.4 s. Both
// must take one second once the pause is subtracted.
TEST_F(CurvePointTest, PausingForThreeSecondsLeavesTheRemainingTimeUnchanged) {
  for (bool pause : {false, true}) {
    // The pass before leaves the car turned left, so its heading is put back before the next turn
    // starts.
    car->GetTransform().SetRotation(Quat::Identity());
    CarAnimation_BezierTurn turn(*car);
    turn.StartAnimation(crossing, Vec3::Forward(), Vec3::Left(), GameDifficulty::Easy, 0);
    float start = Time::GameTime();
    for (int i = 0; i < 24; ++i) {
      engine.RunFrame(FRAME);
      turn.UpdateAnimation();
    }
    float heading = car->GetTransform().EulerAngles().y;
    float steer = car->steer;
    float paused = 0;
    if (pause) {
      turn.PauseAnimation();
      turn.PauseAnimation();  // only the first counts
      for (int i = 0; i < 180; ++i)
        engine.RunFrame(FRAME);
      paused = 3;
      turn.ResumeAnimation();
      // A frame of no length leaves the game time where Resume found it. The update must therefore
      // give the heading and steer from before the pause; time leaking in from the pause would
      // show as a jump.
      engine.RunFrame(0);
      turn.UpdateAnimation();
      EXPECT_NEAR(car->GetTransform().EulerAngles().y, heading, 1e-3f);
      EXPECT_NEAR(car->steer, steer, 1e-3f);
    }
    while (turn.IsInAnimation()) {
      engine.RunFrame(FRAME);
      turn.UpdateAnimation();
    }
    EXPECT_NEAR(Time::GameTime() - start - paused, 1, 1.5f * FRAME) << (pause ? "paused" : "straight");
  }
}

class DriftTurnTest : public ::testing::Test {
 protected:
  Engine engine;
  ProbeCar* car = test::MakeProbeCar();
  void SetUp() override {
    car->turnDirectionPreset = 0.3f;
    car->turnDirectionAnimPercent = 0.7f;
    engine.RunFrame(FRAME);
  }
  // Returns the game time from this call, not from StartAnimation, until the animation ends. It
  // gives up after 3 s, so a turn that hangs fails the caller's check of the time.
  float RunToEnd(CarAnimation_DriftTurn& turn) {
    float start = Time::GameTime();
    while (turn.IsInAnimation() && Time::GameTime() - start < 3) {
      engine.RunFrame(FRAME);
      turn.UpdateAnimation();
    }
    return Time::GameTime() - start;
  }
};

// The duration passed is 0.4 s, yet the swing takes 0.7 s, just as it does when 1 s is passed in
// the pause test. The sign of the swing comes from the direction, so -75 to the right ends at +75,
// while turnAnimInfo keeps the -75 it was given.
TEST_F(DriftTurnTest, SwingsInSevenTenthsWhateverTheDurationAndKeepsTheAngleAsAsked) {
  CarAnimation_DriftTurn turn(*car);
  turn.StartAnimation(TurnType::TooEarly, {3, 3}, Vec3::Forward(), Vec3::Right(), 0.4f, -75, 1);
  EXPECT_FLOAT_EQ(turn.GetTurnAngle(), 75);
  EXPECT_FLOAT_EQ(turn.turnAnimInfo.turnAngle, -75);
  EXPECT_EQ(turn.turnAnimInfo.turnType, TurnType::TooEarly);
  EXPECT_EQ(turn.turnAnimInfo.destDirection, Vec3::Right());
  EXPECT_EQ(car->throttle, 1) << "the turn throttle is not used";
  EXPECT_NEAR(RunToEnd(turn), 0.7f, 1.5f * FRAME);
  EXPECT_NEAR(car->GetTransform().EulerAngles().y, 75, 1e-3f);
  // Not a stuck escape: the car goes on the way it faces, off the grid.
  ExpectNear(car->movingDirection, car->GetTransform().Forward(), 1e-5f);
  EXPECT_EQ(car->steer, 0);
  EXPECT_EQ(car->turnsEnded, 1);
}

// The 80 degrees asked for would stop 10 short of Left. A stuck escape has to end on the axis all
// the same, so the moving direction is compared exactly, without a tolerance.
TEST_F(DriftTurnTest, AStuckEscapeEndsExactlyOnAGridHeading) {
  CarAnimation_DriftTurn turn(*car);
  turn.StartAnimation(TurnType::StuckEscape, {3, 3}, Vec3::Forward(), Vec3::Left(), 1, 80, 1);
  RunToEnd(turn);
  EXPECT_EQ(car->movingDirection.x, -1.0f);
  EXPECT_EQ(car->movingDirection.z, 0.0f);
  ExpectNear(car->GetTransform().Forward(), Vec3::Left(), 1e-6f);
}

// Aborting 0.2 s into the swing must stop the direction, steer and roll animations together. The
// car is not told that the turn ended, so turnsEnded stays 0.
TEST_F(DriftTurnTest, AbortStopsTheComponentsAndDrivesOnAsTheCarFaces) {
  CarAnimation_DriftTurn turn(*car);
  turn.StartAnimation(TurnType::TPDistance, {3, 3}, Vec3::Forward(), Vec3::Left(), 1, 90, 1);
  for (int i = 0; i < 12; ++i) {
    engine.RunFrame(FRAME);
    turn.UpdateAnimation();
  }
  turn.AbortAnimation();
  EXPECT_TRUE(turn.isAborted);
  EXPECT_FALSE(turn.directionAnim.IsInAnimation());
  EXPECT_FALSE(turn.steerAnim.IsInAnimation());
  EXPECT_FALSE(turn.rollAnim.IsInAnimation());
  ExpectNear(car->movingDirection, car->GetTransform().Forward(), 1e-6f);
  EXPECT_EQ(car->turnsEnded, 0);
  try {
    turn.CompleteAnimation();
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "NOT IMPLEMENTED.");
  }
}

// Pauses 0.3 s into the 0.7 s swing, which leaves 0.4 s for after the pause. The total from the
// start is then 3 + 0.7 s.
TEST_F(DriftTurnTest, PausingForThreeSecondsLeavesTheRemainingTimeUnchanged) {
  CarAnimation_DriftTurn turn(*car);
  turn.StartAnimation(TurnType::TPDistance, {3, 3}, Vec3::Forward(), Vec3::Left(), 1, 90, 1);
  float start = Time::GameTime();
  for (int i = 0; i < 18; ++i) {
    engine.RunFrame(FRAME);
    turn.UpdateAnimation();
  }
  float heading = car->GetTransform().EulerAngles().y;
  Vec3 moving = car->movingDirection;
  turn.PauseAnimation();
  for (int i = 0; i < 180; ++i)
    engine.RunFrame(FRAME);
  turn.ResumeAnimation();
  engine.RunFrame(0);
  turn.UpdateAnimation();
  EXPECT_NEAR(car->GetTransform().EulerAngles().y, heading, 1e-3f);
  ExpectNear(car->movingDirection, moving, 1e-5f);
  RunToEnd(turn);
  EXPECT_NEAR(Time::GameTime() - start, 3 + 0.7f, 1.5f * FRAME);
}

}  // namespace
}  // namespace mr
