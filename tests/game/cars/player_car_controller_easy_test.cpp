// The easy-handling player car on a fixture map of three by three crossings, with the game's
// car template: automatic turns, turn zones and requests, walls, items, the catch and pauses.
#include "game/cars/player_car_controller_easy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "car_test_support.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/render/particle_system.h"
#include "game/cars/car_animation_bezier_turn.h"
#include "game/cars/wheel_controller.h"
#include "game/level/item.h"
#include "game/map/grid_direction.h"
#include "support/vec_expect.h"

namespace mr {
namespace {

// Drives a simulated car frame by frame through a fixture map and checks its position, heading,
// buttons and reports against the grid. A test places the car with Start, then waits on conditions
// or lets a fixed time pass, and taps the left and right buttons as a player would. Taps go
// through the scene's button state, and the scene records each reported turn and pick-up, so most
// checks compare those records with the car's own state. Row numbers fall towards Forward, so a
// car heading F from row 6 reaches row 4 next, and positive z is Forward.
const Vec3 F = Vec3::Forward(), B = Vec3::Back(), L = Vec3::Left(), R = Vec3::Right();

// Start must run before the helpers that read the car. The heading and centre-line helpers belong
// together: the first proves the car is exactly on a grid direction, which the second needs to
// pick the right axis.
class EasyCarTest : public test::CarWorld {
 protected:
  // Null until Start runs. Start overwrites the pointer without destroying the car before it, so a
  // test that starts several cars must destroy each one itself.
  PlayerCarController_Easy* car = nullptr;

  void SetUp() override {
    CarWorld::SetUp();
    LoadMap("grid_loop.csv");
  }

  /// Places the car, gives it full throttle and, unless told otherwise, starts the level.
  void Start(Vec2i coords, const Vec3& heading, bool levelStarted = true, float speed = 3) {
    car = SpawnEasyCar(coords, heading, speed);
    car->throttle = 1;
    // The car is spawned before the event fires. Without the event it drives straight over a
    // crossing where it would otherwise turn by itself.
    if (levelStarted) scene->LevelStarted.Invoke();
  }
  bool AnyButton() const { return scene->IsLeftTurnButtonEnable() || scene->IsRightTurnButtonEnable(); }
  // Waits for a turn to begin and then for it to finish, with a separate limit for each, so a turn
  // that never starts and one that never ends both give false. If a turn is already running, the
  // first wait is met at once.
  bool RunUntilTurnEnds() {
    if (!RunUntil([&] { return car->IsInAnimation(); }, 10)) return false;
    return RunUntil([&] { return !car->IsInAnimation(); }, 5);
  }
  /// The car's position across its heading is the road's centre line.
  void ExpectOnCentreLine(Vec2i cell) {
    Vec3 p = car->GetTransform().Position();
    Vec3 c = CellCentre(cell);
    // A car travelling along z can only be off centre in x, and the other way round. The
    // comparison needs a heading that is already on the grid; a slanted one would fall through to
    // the z check.
    if (car->movingDirection == F || car->movingDirection == B) {
      EXPECT_NEAR(p.x, c.x, 1e-3f) << "on column " << cell.x;
    } else {
      EXPECT_NEAR(p.z, c.z, 1e-3f) << "on row " << cell.y;
    }
  }
  void ExpectGridHeading(const Vec3& expected) {
    EXPECT_EQ(car->movingDirection, expected) << Format::Vector(car->movingDirection, 6);
    // Compares x and z one by one, so the check does not depend on how Vec3 defines equality. The
    // body's rotation below is allowed rounding, the direction of travel is not.
    EXPECT_TRUE(car->movingDirection.x == expected.x && car->movingDirection.z == expected.z) << "exactly";
    ExpectNear(car->GetTransform().Forward(), expected, 1e-5f);
    EXPECT_EQ(car->carDirection, expected);
  }
};

TEST_F(EasyCarTest, ATurnRequestWithItsButtonDisabledChangesNothing) {
  Start({4, 6}, F);
  RunSeconds(0.3f);
  EXPECT_FALSE(scene->IsLeftTurnButtonEnable());
  car->TurnLeft();
  // Goes through the button as well as through the car's own methods, since a disabled button has
  // to stop both ways of asking.
  left->OnTap();
  car->TurnRight();
  EXPECT_FALSE(car->IsInAnimation());
  EXPECT_TRUE(scene->turns.empty());
  EXPECT_EQ(car->movingDirection, F);
}

// The car reaches (1, 4), where only the right side is open. Repeating the run with several seeds
// shows that a random choice of side cannot pick the closed one.
TEST_F(EasyCarTest, TheAutomaticFirstTurnTakesTheOnlyOpenSideWhateverTheDraw) {
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    Random::Seed(seed);
    Start({1, 6}, F);
    ASSERT_TRUE(RunUntilTurnEnds()) << "seed " << seed;
    ExpectGridHeading(R);
    ExpectOnCentreLine({2, 4});
    EXPECT_TRUE(car->didFirstTurn);
    EXPECT_TRUE(scene->turns.empty()) << "automatic turns are not reported";
    EXPECT_FALSE(AnyButton()) << "and do not open the buttons";
    // The next crossing's zone lights up for the car's heading.
    ASSERT_TRUE(car->turnPointBlock);
    EXPECT_EQ(car->turnPointBlock->GetMapCoords(), Vec2i(4, 4));
    TurnZoneController* zones = Block({4, 4})->GetTurnZoneController();
    ASSERT_NE(zones, nullptr);
    // Index 3 is the zone lit for a car approaching while heading Right, which is the heading this
    // first turn leaves it with.
    EXPECT_TRUE(zones->turnZones[3]->ActiveSelf());
    EXPECT_TRUE(zones->notTurnZone->ActiveSelf());
    Destroy(car->GetGameObject());
    Frame();
    // Every pass checks the same crossing, so the zone is put out by hand; otherwise one left lit
    // by the previous car could satisfy the next seed's checks.
    Block({4, 4})->SwitchOffTurnZone();
  }
}

TEST_F(EasyCarTest, TheLevelMustStartBeforeTheCarTurnsByItself) {
  Start({1, 6}, F, false);
  // Reaching (1, 3) means the car has crossed (1, 4), the same crossing where a started level
  // makes it turn right.
  ASSERT_TRUE(RunUntil([&] { return car->location() == Vec2i(1, 3); }, 3));
  EXPECT_FALSE(car->IsInAnimation());
  ExpectGridHeading(F);
  ExpectOnCentreLine({1, 3});
}

TEST_F(EasyCarTest, InsideTheZoneARequestIsReportedAtOnceAndTheCarCurvesOntoTheNewRoad) {
  Start({1, 6}, F);
  ASSERT_TRUE(RunUntilTurnEnds());
  ASSERT_TRUE(RunUntil([&] { return AnyButton(); }));
  EXPECT_TRUE(scene->IsLeftTurnButtonEnable());
  EXPECT_TRUE(scene->IsRightTurnButtonEnable());
  // The distance is positive before the zone's centre and negative past it. The range allows for
  // the frame in which the buttons open.
  float distance = car->GetDistanceToTurnZone(car->movingDirection);
  EXPECT_GT(distance, 0.5f) << "the zone is entered well before its centre";
  EXPECT_LE(distance, 1.1f);
  left->OnTap();
  ASSERT_EQ(scene->turns.size(), 1u);
  EXPECT_EQ(scene->turns[0].block, Vec2i(4, 4));
  EXPECT_EQ(scene->turns[0].quality, TurnQuality::Perfect);
  EXPECT_FALSE(AnyButton()) << "both buttons close at the request";
  auto* turn = car->BezierTurn();
  EXPECT_EQ(turn->phase, 0) << "a request this early first drives on to the curve's start";
  ASSERT_TRUE(RunUntil([&] { return !car->IsInAnimation(); }, 5));
  // The car was heading Right, so its left is Forward, and it leaves (4, 4) along column 4 towards
  // row 3.
  ExpectGridHeading(F);
  ExpectOnCentreLine({4, 3});
  EXPECT_EQ(scene->turns.size(), 1u);
}

struct ApproachCase {
  float speed;
  // Handed straight to StartAnimation, so the length of the straight phase follows from this
  // number and not from where the car happens to stand.
  float zoneDistance;
};

class Approach : public EasyCarTest, public ::testing::WithParamInterface<ApproachCase> {};

TEST_P(Approach, DrivesStraightUntilHalfAUnitBeforeTheZoneThenMeasuresAgain) {
  const ApproachCase& c = GetParam();
  Start({4, 5}, F, true, c.speed);
  car->didFirstTurn = true;  // no automatic turn on entering the crossing
  CarAnimation_BezierTurn& turn = *car->BezierTurn();
  Vec3 from = car->GetTransform().Position();
  float start = Time::GameTime();
  // Starts the animation directly, without a button or a request, so that speed and distance are
  // exactly those of the case.
  turn.StartAnimation(car->currBlock.Get(), F, L, GameDifficulty::Easy, c.zoneDistance);
  EXPECT_EQ(turn.phase, 0);
  // The straight phase covers the distance less half a unit at the car's speed: (2.5 - 0.5) / 8 =
  // 0.25 s in one case and (2 - 0.5) / 6 = 0.25 s in the other.
  EXPECT_NEAR(turn.phase0Duration, 0.25f, 1e-6f);
  RunUntil([&] { return turn.phase == 1; }, 1);
  EXPECT_NEAR(Time::GameTime() - start, 0.25f, FRAME * 1.01f);
  // The curve starts where the car is now, straight ahead of where it was.
  EXPECT_EQ(turn.bezierCurve.p0, turn.startPosition);
  EXPECT_NEAR(turn.startPosition.x, from.x, 1e-5f);
  EXPECT_NEAR(turn.startPosition.z - from.z, c.speed * 0.25f, c.speed * 0.021f);
  // The curve ends one unit left of the crossing's centre.
  EXPECT_NEAR(turn.bezierCurve.p2.x, CellCentre({4, 4}).x - 1, 1e-5f);
  ASSERT_TRUE(RunUntil([&] { return !car->IsInAnimation(); }, 2));
  // A quarter second of straight driving plus one second on the curve; each of the two phase
  // changes may fall up to a frame late.
  EXPECT_NEAR(Time::GameTime() - start, 1.25f, 2 * FRAME);
  ExpectGridHeading(L);
  ExpectOnCentreLine({3, 4});
}

INSTANTIATE_TEST_SUITE_P(Speeds, Approach, ::testing::Values(ApproachCase{8, 2.5f}, ApproachCase{6, 2}));

TEST_F(EasyCarTest, ScriptedTurnsThroughSeveralCrossingsAreEachReportedOnceAndEndCentred) {
  struct Request {
    Vec3 sense;
    float atDistance;  // tap once the zone's centre is this close (or nearer)
    Vec2i crossing;
    Vec3 heading;  // after the turn
    Vec2i road;    // a cell of the road the car ends on
  };
  // The entries form one route and depend on their order: each begins on the road and heading the
  // previous one ended with. The crossing (4, 4) is visited twice, first heading Right and later
  // heading Left.
  const std::vector<Request> script = {
      {L, 1.2f, {4, 4}, F, {4, 3}},   // at the zone's entry
      {R, 0.0f, {4, 1}, R, {5, 1}},   // at its centre
      {R, -0.2f, {7, 1}, B, {7, 2}},  // just past it
      {R, 0.4f, {7, 4}, L, {6, 4}},  {L, 0.0f, {4, 4}, B, {4, 5}},
      {L, 0.6f, {4, 7}, R, {5, 7}},  {L, -0.1f, {7, 7}, F, {7, 6}},
  };
  std::vector<Vec3> cameraRequests;
  Start({1, 6}, F);
  car->PlayerCamPosChangeRequired.Subscribe([&](Vec3 d) { cameraRequests.push_back(d); });
  ASSERT_TRUE(RunUntilTurnEnds());
  ASSERT_EQ(cameraRequests.size(), 0u) << "a turn onto Right moves no camera";
  size_t done = 0;
  for (const Request& r : script) {
    SCOPED_TRACE("request " + std::to_string(done));
    ASSERT_TRUE(
        RunUntil([&] { return AnyButton() && car->GetDistanceToTurnZone(car->movingDirection) <= r.atDistance; }));
    // The road must be open on the side asked for, otherwise the tap would be ignored and the
    // count check below would fail with less to go on.
    ASSERT_TRUE(r.sense == L ? scene->IsLeftTurnButtonEnable() : scene->IsRightTurnButtonEnable());
    (r.sense == L ? left : right)->OnTap();
    // The counter goes up inside the check, so from here on it includes the request just made.
    ASSERT_EQ(scene->turns.size(), ++done);
    EXPECT_EQ(scene->turns.back().block, r.crossing);
    // Timing does not lower the rating in this script: the tap 0.2 past the centre is rated the
    // same as the one at the zone's entry.
    EXPECT_EQ(scene->turns.back().quality, TurnQuality::Perfect);
    ASSERT_TRUE(RunUntil([&] { return !car->IsInAnimation(); }, 3));
    ExpectGridHeading(r.heading);
    ExpectOnCentreLine(r.road);
    EXPECT_EQ(scene->turns.size(), done) << "one report per request";
    // Drives on a little after the turn, so that a leftover sideways drift would show up as an
    // offset from the line.
    RunSeconds(0.2f);
    ExpectOnCentreLine(r.road);
  }
  // The headings after the requests are F, R, B, L, B, R, F. Only the turns onto Forward and Back
  // ask for a camera move, which leaves these four.
  EXPECT_EQ(cameraRequests, (std::vector<Vec3>{F, B, B, F}));
}

TEST_F(EasyCarTest, AtAWallTheCarStopsOpensTheFreeSidesAndTurnsAwayOnRequest) {
  Start({1, 6}, F);
  ASSERT_TRUE(RunUntilTurnEnds());
  // No request at (4, 4) or (7, 4): the road ends in the wall at (8, 4).
  ASSERT_TRUE(RunUntil([&] { return car->throttle == 0; }, 10));
  // Lets the contact settle before the position is taken as the reference for the exact comparison
  // later.
  RunSeconds(0.2f);
  Vec3 stopped = car->GetTransform().Position();
  EXPECT_NEAR(car->FrontEndPosition().x, CellCentre({8, 4}).x - 1, 0.03f) << "pressed against the wall";
  // The car's own block is still the crossing next to the wall, which is why there are side roads
  // to open and why the report names (7, 4).
  EXPECT_EQ(car->location(), Vec2i(7, 4));
  EXPECT_TRUE(scene->IsLeftTurnButtonEnable());
  EXPECT_TRUE(scene->IsRightTurnButtonEnable());
  RunSeconds(0.5f);
  EXPECT_EQ(car->GetTransform().Position(), stopped);
  right->OnTap();
  // The stop set the throttle to zero, so the request has to restore it or the car would not drive
  // on after turning.
  EXPECT_EQ(car->throttle, 1);
  ASSERT_EQ(scene->turns.size(), 1u);
  EXPECT_EQ(scene->turns[0].block, Vec2i(7, 4));
  ASSERT_TRUE(RunUntil([&] { return !car->IsInAnimation(); }, 3));
  ExpectGridHeading(B);
  ExpectOnCentreLine({7, 5});
  RunSeconds(0.3f);
  // Back is towards smaller z, so progress shows as a falling value.
  EXPECT_LT(car->GetTransform().Position().z, stopped.z - 1.5f) << "driving on";
}

TEST_F(EasyCarTest, PickUpsAndGoalsAreReportedByTheirTags) {
  struct Mark {
    const char* tag;
    ItemType type;
  };
  const Mark marks[] = {{"Item", ItemType::Gold},
                        {"Item", ItemType::Banana},
                        {"Item", ItemType::Diamond},
                        {"Item", ItemType::Coin},
                        {"Item", ItemType::Decoration},
                        {"Key", ItemType::Key},
                        {"BestTurnTrigger", ItemType::Decoration},
                        {"EndPoint", ItemType::EndPoint}};
  // The marks lie in a row ahead of the car, 1.05 apart with boxes 0.3 deep, so the car meets them
  // one at a time and the order of the reports is fixed. The last one lies 1.2 + 7 x 1.05 = 8.55
  // from the start.
  Vec3 at = CellCentre({4, 6}) + Vec3(0, 0, 1.2f);
  for (const Mark& m : marks) {
    GameObject* mark = GameObject::Create(m.tag);
    mark->SetTag(m.tag);
    mark->transform.SetPosition(at);
    auto* box = mark->AddComponent<BoxCollider>();
    box->SetSize({0.3f, 1, 0.3f});
    // A trigger lets the car drive through; a solid box would stop it at the first mark.
    box->SetTrigger(true);
    mark->AddComponent<Item>()->itemType = m.type;
    at.z += 1.05f;
  }
  // The level is not started because the row of marks runs over a crossing, where an automatic
  // turn would take the car off it.
  Start({4, 6}, F, false);
  RunSeconds(3.5f);
  // The decoration tagged as an item leaves no report, while the best-turn trigger, which has the
  // same item type, does: there the tag decides.
  EXPECT_EQ(scene->reports, (std::vector<std::string>{"ObtainGold", "ObtainBanana", "ObtainDiamond", "ObtainCoin",
                                                      "GotKey", "BestTurnTriggerEntered", "PassedEndPoint"}));
  EXPECT_TRUE(car->autoDrivingMode);
  EXPECT_FALSE(car->IsInAnimation()) << "the end point lay on a straight road";
}

TEST_F(EasyCarTest, PastTheEndPointADeadEndAheadMakesTheCarTurnAtOnce) {
  MakeEndPoint(CellCentre({4, 1}) + Vec3(0, 0, -0.4f));
  Start({4, 3}, F);
  // Marks the first turn as done, so the turn seen later can only come from the end point and the
  // dead end.
  car->didFirstTurn = true;
  ASSERT_TRUE(RunUntil([&] { return car->IsInAnimation(); }, 3));
  EXPECT_EQ(scene->reports, std::vector<std::string>{"PassedEndPoint"});
  EXPECT_EQ(car->location(), Vec2i(4, 1));
  EXPECT_TRUE(scene->turns.empty());
  ASSERT_TRUE(RunUntil([&] { return !car->IsInAnimation(); }, 3));
  // Both sides are open at (4, 1), so either result is right. Row 1 is the centre line for both.
  EXPECT_TRUE(car->movingDirection == L || car->movingDirection == R);
  ExpectOnCentreLine({4, 1});
}

TEST_F(EasyCarTest, CaughtByThePoliceTheCarRollsOnceAndStops) {
  GameObject* police = GameObject::Create("Police");
  police->SetTag("PoliceCar");
  police->transform.SetPosition(CellCentre({4, 5}));
  police->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 1.4f});
  police->AddComponent<PhysicsBody>();
  Start({4, 7}, F);
  car->didFirstTurn = true;
  ASSERT_TRUE(RunUntil([&] { return car->isCaught; }, 3));
  Vec3 caughtAt = car->GetTransform().Position();
  float roll = 0;
  for (int i = 0; i < 60; ++i) {
    Frame();
    // Keeps the largest angle seen, because the body ends level again and the roll would be
    // invisible if only the last frame were checked.
    roll = std::max(roll, Quat::Angle(Quat::Identity(), car->carBody->transform.LocalRotation()));
  }
  EXPECT_NEAR(roll, 15, 0.1f);
  EXPECT_EQ(car->carBody->transform.LocalRotation(), Quat::Identity()) << "level again after a second";
  EXPECT_EQ(car->GetTransform().Position(), caughtAt);
  EXPECT_TRUE(car->IsCaught());
  TurnAnimInfo info = car->GetTurnAnimInfo();
  EXPECT_FALSE(info.isTurning);
  // With no turn running, the info falls back to the car's own block and its present heading.
  EXPECT_EQ(info.turnCoords, car->location());
  EXPECT_EQ(info.destDirection, F);
}

TEST_F(EasyCarTest, APausedTurnWaitsForTheResumeAndThenTakesItsRemainingTime) {
  Start({1, 6}, F);
  ASSERT_TRUE(RunUntil([&] { return car->IsInAnimation(); }, 5));
  float start = Time::GameTime();
  RunSeconds(0.3f);
  Vec3 at = car->GetTransform().Position();
  float heading = car->GetTransform().EulerAngles().y;
  car->Pause();
  EXPECT_TRUE(car->GetPhysicsBody()->IsKinematic());
  EXPECT_FALSE(car->wheels[2]->wheelDustParticleSystem->IsEmitting());
  {
    // The second pause is logged as an error and does not throw. The capture sits in its own scope
    // so that it covers this one call only.
    LogCapture log(LogLevel::Error);
    car->Pause();
    EXPECT_TRUE(log.Contains("already paused."));
  }
  RunSeconds(3);
  EXPECT_EQ(car->GetTransform().Position(), at);
  EXPECT_EQ(car->GetTransform().EulerAngles().y, heading);
  car->Resume();
  EXPECT_FALSE(car->GetPhysicsBody()->IsKinematic());
  ASSERT_TRUE(RunUntil([&] { return !car->IsInAnimation(); }, 3));
  // The turn lasts one second of driving time. Taking the three paused seconds off the total
  // leaves the 0.3 s before the pause and the 0.7 s after it.
  EXPECT_NEAR(Time::GameTime() - start - 3, 1, 2 * FRAME);
  ExpectGridHeading(R);
  ExpectOnCentreLine({2, 4});
  LogCapture log(LogLevel::Error);
  car->Resume();
  EXPECT_TRUE(log.Contains("cannot resume."));
}

TEST_F(EasyCarTest, TheSteeringWheelTurnsTwiceAsFarTheOtherWay) {
  GameObject* wheel = GameObject::Create("SteeringWheel");
  scene->steeringWheel = wheel;
  Start({1, 6}, F);
  ASSERT_TRUE(RunUntil([&] { return std::fabs(car->steer) > 10; }, 5));
  // The wheel turns about its forward axis by twice the steering angle with the sign reversed, so
  // a steer of 12 degrees shows as -24.
  Quat expected = Quat::AngleAxis(-2 * car->steer, Vec3::Forward());
  EXPECT_EQ(wheel->transform.LocalRotation(), expected);
  EXPECT_GT(car->steer, 0) << "a right turn steers right";
}

TEST_F(EasyCarTest, ResetStartPositionForgetsTheTurnTheCatchAndTheFirstTurn) {
  Start({1, 6}, F);
  ASSERT_TRUE(RunUntil([&] { return car->IsInAnimation(); }, 5));
  ASSERT_TRUE(RunUntil([&] { return !car->IsInAnimation(); }, 5));
  ASSERT_TRUE(RunUntil([&] { return AnyButton(); }, 5));
  car->TurnLeft();
  ASSERT_TRUE(car->IsInAnimation());
  // Set by hand in the middle of a turn, so that a single reset has to clear the turn, the lit
  // zone and the catch together.
  car->isCaught = true;
  TurnZoneController* lit = Block({4, 4})->GetTurnZoneController();
  ASSERT_TRUE(lit->turnZones[3]->ActiveSelf());
  car->ResetStartPosition(F, {4, 6});
  EXPECT_FALSE(lit->turnZones[3]->ActiveSelf()) << "no zone stays lit for the new start";
  EXPECT_FALSE(car->turnPointBlock);
  EXPECT_FALSE(car->IsInAnimation());
  EXPECT_FALSE(car->didFirstTurn);
  EXPECT_FALSE(car->isCaught);
  // A reset car needs the level to start again before it turns by itself.
  EXPECT_FALSE(car->IsLevelStarted());
  EXPECT_EQ(car->throttle, 0);
  EXPECT_FALSE(AnyButton());
  // Runs two frames to show that the car, now without throttle, stays at its new place.
  Frame(2);
  ExpectNear(car->GetTransform().Position(), CellCentre({4, 6}), 1e-5f);
}

}  // namespace
}  // namespace mr
