// The hard-handling player car: the rating table, and on the fixture map of three by three
// crossings with the game's car template and a fixed clock, requests at known distances, wall
// recoveries, the stuck state and its escape, pauses and the catch.
#include "game/cars/player_car_controller_hard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "car_test_support.h"
#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/render/particle_system.h"
#include "game/cars/car_animation_drift_turn.h"
#include "game/cars/wheel_controller.h"
#include "game/map/grid_direction.h"
#include "support/vec_expect.h"

namespace mr {
namespace {

// Checks the rating of turns as pure arithmetic first, then drives a simulated car into the same
// situations. The rating tests pass a distance to static functions and need no map. The driving
// tests place a car with Start, tap a button at a chosen distance from a crossing with TapAt, and
// step until the animation ends, counting wall recoveries on the way. The scene's record of turns
// and button states is then compared with the car's heading and its offset from the road's centre
// line. Distances are positive before a crossing's centre and negative past it.
const Vec3 F = Vec3::Forward(), B = Vec3::Back(), L = Vec3::Left(), R = Vec3::Right();

// The rating table --------------------------------------------------------------------------

struct RatingCase {
  GameDifficulty difficulty;
  // The input, in units ahead of the crossing's centre; the members after it are the expected
  // outputs.
  float distance;
  TurnQuality quality;
  TurnType type;
  float angle;
};

std::string Describe(const RatingCase& c) {
  // Four decimals keep the boundary rows apart: with fewer, 0.9999 would read the same as 1.
  return std::string(GameDifficultyName(c.difficulty)) + " at " + Format::F(c.distance, 4);
}

class TurnRating : public ::testing::TestWithParam<RatingCase> {};

TEST_P(TurnRating, FollowsTheDistanceToTheCrossingsCentre) {
  const RatingCase& c = GetParam();
  // Starts the outputs at values that no row expects, so an output the call leaves untouched fails
  // the comparison.
  TurnQuality quality = TurnQuality::Perfect;
  TurnType type = TurnType::RA_180;
  float angle = 0;
  PlayerCarController_Hard::DecideTurnAngle(c.difficulty, c.distance, quality, type, angle);
  EXPECT_EQ(quality, c.quality) << Describe(c);
  EXPECT_EQ(type, c.type) << Describe(c) << ": " << TurnTypeName(type);
  EXPECT_NEAR(angle, c.angle, 1e-3f) << Describe(c);
}

constexpr GameDifficulty HARD = GameDifficulty::Hard, EXTREME = GameDifficulty::Extreme;
constexpr TurnQuality NORMAL = TurnQuality::Normal, LATE = TurnQuality::TooLate, EARLY = TurnQuality::TooEarly;
constexpr TurnType TP = TurnType::TPDistance;

// Below the clean band the Extreme rows follow 120 - 30 x distance, so 0.2 gives 114. Above it
// they follow 148 - 58 x distance, so 1.3 gives 72.6. Inside the band the angle is a plain 90.
INSTANTIATE_TEST_SUITE_P(WorkedDistances, TurnRating,
                         ::testing::Values(
                             // Hard: always a quarter turn; the distance only rates it.
                             RatingCase{HARD, 0.4f, NORMAL, TP, 90}, RatingCase{HARD, 1.2f, EARLY, TP, 90},
                             RatingCase{HARD, -0.3f, LATE, TP, 90},
                             // Extreme: the distance bends the turn, and every turn counts as too late.
                             RatingCase{EXTREME, 0.2f, LATE, TP, 114}, RatingCase{EXTREME, 0.8f, LATE, TP, 90},
                             RatingCase{EXTREME, 1.3f, LATE, TP, 72.6f},
                             RatingCase{EXTREME, 2.0f, LATE, TurnType::SideCollision, 60}));

// Pins which side of each limit belongs to which band. On Hard, 0 still rates normal and 1 is
// already too early. On Extreme the angle jumps at the band's edges: the lower line would reach
// 100 at two thirds, but the clean 90 applies there. From 1.5 on, and anywhere below 0, the turn
// is a collision or too late, with a fixed 60 degrees.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, TurnRating,
    ::testing::Values(RatingCase{HARD, 1.0f, EARLY, TP, 90}, RatingCase{HARD, 0.9999f, NORMAL, TP, 90},
                      RatingCase{HARD, 0.0f, NORMAL, TP, 90}, RatingCase{HARD, -0.0001f, LATE, TP, 90},
                      // The easy difficulties never reach this car; they rate as Hard does.
                      RatingCase{GameDifficulty::Normal, 0.5f, NORMAL, TP, 90},
                      RatingCase{GameDifficulty::Easy, 1.5f, EARLY, TP, 90},
                      RatingCase{EXTREME, 1.5f, LATE, TurnType::SideCollision, 60},
                      RatingCase{EXTREME, 1.4999f, LATE, TP, 61.0058f}, RatingCase{EXTREME, 1.18f, LATE, TP, 79.56f},
                      RatingCase{EXTREME, 1.17f, LATE, TP, 90}, RatingCase{EXTREME, 1.0f, LATE, TP, 90},
                      RatingCase{EXTREME, 2.0f / 3.0f, LATE, TP, 90}, RatingCase{EXTREME, 0.66f, LATE, TP, 100.2f},
                      RatingCase{EXTREME, 0.0f, LATE, TP, 120},
                      RatingCase{EXTREME, -0.0001f, LATE, TurnType::TooLate, 60}));

TEST(TurnRating, NoDistanceIsEverPerfectAndTheCleanBandsAreWhereTheyAreSaid) {
  for (GameDifficulty difficulty : {HARD, EXTREME}) {
    for (int i = -400; i <= 400; ++i) {
      // Divides a whole number each time instead of adding 0.01 repeatedly, so rounding does not
      // build up over the sweep from -4 to 4.
      float d = static_cast<float>(i) / 100;
      // The outputs carry no starting value here, so the checks rely on the call setting each of
      // them at every distance.
      TurnQuality quality;
      TurnType type;
      float angle;
      PlayerCarController_Hard::DecideTurnAngle(difficulty, d, quality, type, angle);
      EXPECT_NE(quality, TurnQuality::Perfect) << d;
      if (difficulty == EXTREME) {
        bool clean =
            d >= PlayerCarController_Hard::EXTREME_CLEAN_FROM && d <= PlayerCarController_Hard::EXTREME_CLEAN_TO;
        // Checks both directions at once: inside the band the angle is exactly 90, and outside it
        // never is, so the two constants have to match the function's real limits.
        EXPECT_EQ(angle == 90, clean) << d << " gives " << angle;
        EXPECT_EQ(quality, LATE) << d << ": every Extreme turn counts as too late";
      }
    }
  }
}

TEST(IdealTurnDistance, LiesInsideTheBandThatRatesNormalAtEveryFrameRate) {
  const float frontEnd = 0.7f;
  for (float step : {1.0f / 60, 0.02f, 1.0f / 30, 0.05f}) {
    float hard = PlayerCarController_Hard::IdealTurnDistance(HARD, 5, 0.3f, 0.7f, frontEnd, step);
    // A tap comes in the first frame at or below the ideal distance, so it can be up to one
    // frame's travel nearer. At speed 5 and a step of 0.05 that is 0.25, and the nearer end must
    // still lie in the band.
    EXPECT_GE(hard - 5 * step, 0) << step;
    EXPECT_LT(hard, 1) << step;
    float extreme = PlayerCarController_Hard::IdealTurnDistance(EXTREME, 5, 0.3f, 0.7f, frontEnd, step);
    EXPECT_GE(extreme - 5 * step, PlayerCarController_Hard::EXTREME_CLEAN_FROM) << step;
    EXPECT_LE(extreme, PlayerCarController_Hard::EXTREME_CLEAN_TO) << step;
  }
  // The sweep's forward travel: with no head start a quarter circle of radius speed x time x 2 / pi.
  EXPECT_NEAR(PlayerCarController_Hard::TurnForwardTravel(5, 0, 1), 10 / PI, 1e-5f);
  // The head start acts as a fraction of the sweep: 5 x 0.7 x 2 / pi x (1 - sin(0.3 x 90 degrees))
  // = 2.228 x 0.546, about 1.217.
  EXPECT_NEAR(PlayerCarController_Hard::TurnForwardTravel(5, 0.3f, 0.7f), 1.2167f, 1e-3f);
  // A head start of 1 means the sweep is already complete, so no forward travel is left.
  EXPECT_EQ(PlayerCarController_Hard::TurnForwardTravel(5, 1, 0.7f), 0);
}

// The car on the fixture map -----------------------------------------------------------------

class HardCarTest : public test::CarWorld {
 protected:
  // Null until Start runs. A second Start destroys the old car first, so a pointer or reference
  // taken from it must not be used afterwards.
  PlayerCarController_Hard* car = nullptr;
  // Counts recoveries that begin during Step only. Frames run through Frame or RunSeconds are not
  // watched, so tests that check this number drive with Drive.
  int recoveries = 0;

  /// Places the car with full throttle and starts the level; unless told otherwise the first
  /// turn counts as made, so that no automatic turn interferes.
  void Start(Vec2i coords, const Vec3& heading, GameDifficulty difficulty = HARD, bool firstTurnMade = true) {
    // The map is loaded once per test. Later calls keep the map and its scene and only replace the
    // level's configuration, which is how one test can run several cars or difficulties.
    if (!scene) {
      LoadMap("grid_loop.csv", difficulty);
    } else {
      scene->levelConfig = std::make_shared<LevelConfig>(LevelDifficulty::GetLevelDifficulty(difficulty), LevelDesign{},
                                                         1, nullptr, 0, ScoreDesign::NewInstance(0), false);
    }
    if (car) {
      Destroy(car->GetGameObject());
      // Lets a frame pass between the old car's removal and the new car's arrival on the map.
      Frame();
    }
    recoveries = 0;
    car = SpawnHardCar(coords, heading, difficulty);
    car->throttle = 1;
    scene->LevelStarted.Invoke();
    if (firstTurnMade) {
      car->didFirstTurn = true;
      // The automatic first turn would normally open the buttons. As it is only marked as made,
      // they are opened by hand, or taps would have no effect.
      scene->SetTurnButtonEnable(true, true);
    }
  }
  bool Both() const { return scene->IsLeftTurnButtonEnable() && scene->IsRightTurnButtonEnable(); }
  bool Neither() const { return !scene->IsLeftTurnButtonEnable() && !scene->IsRightTurnButtonEnable(); }
  /// One frame, counting the recoveries that start in it.
  void Step() {
    // Compares the state before and after the frame, so a recovery lasting many frames counts
    // once, when it begins.
    bool was = car->RecoverAnim()->IsInAnimation();
    Frame();
    if (!was && car->RecoverAnim()->IsInAnimation()) ++recoveries;
  }
  // Tests the condition before each frame and once more after the last, so a condition that
  // already holds costs no frame, and one met in the final frame still counts.
  bool Drive(const std::function<bool()>& done, float limitSeconds) {
    for (int i = 0; i < static_cast<int>(limitSeconds / FRAME); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  /// Taps button in the first frame in which the crossing ahead is at or nearer than distance
  /// (as a player's tap, before the car's own frame update); returns the distance of the tap.
  float TapAt(Vec2i crossing, float distance, ui::TurnButton* button) {
    // Returned unchanged if no tap took place, a value far outside the distances used here.
    float tapped = 99;
    bool done = false;
    scene->onUpdate = [&] {
      MapBlock* tp = nullptr;
      float d = car->GetTurnDistance(tp);
      // Without a crossing ahead the pointer stays null and the distance means nothing. Other
      // crossings are skipped, so the car may pass some on its way to the one asked for.
      if (done || !tp || tp->GetMapCoords() != crossing || d > distance) return;
      tapped = d;
      done = true;
      button->OnTap();
    };
    bool reached = Drive([&] { return done; }, 10);
    // The hook refers to locals of this call, so it has to be removed before the method returns.
    scene->onUpdate = nullptr;
    // Reports a missed tap without ending the test, and gives the car's place and state, since a
    // car that turned off wrongly or got stuck never comes near the crossing.
    EXPECT_TRUE(reached) << "never came within " << distance << " of " << crossing.ToString() << "; at "
                         << Format::Vector(car->GetTransform().Position()) << " on " << car->location().ToString()
                         << " travelling " << Format::Vector(car->movingDirection) << " heading "
                         << Format::Vector(car->carDirection) << (car->isStuck ? " stuck" : "");
    return tapped;
  }
  bool DriveUntilSettled(float limit = 4) {
    return Drive([&] { return !car->IsInAnimation(); }, limit);
  }
  /// Exactly on the grid when snapped (an escape or a graze's recovery), else to rounding.
  void ExpectGridHeading(const Vec3& expected, bool snapped = false) {
    // The exact check is reserved for movements that snap to the grid. A drift reaches its final
    // heading by rotation and is held to a small tolerance only.
    if (snapped) {
      EXPECT_TRUE(car->movingDirection.x == expected.x && car->movingDirection.z == expected.z)
          << Format::Vector(car->movingDirection, 8);
    }
    ExpectNear(car->movingDirection, expected, 1e-4f);
    ExpectNear(car->GetTransform().Forward(), expected, 1e-4f);
  }
  /// How far the car's origin lies off the centre line of a road through cell along heading.
  float OffCentre(Vec2i cell, const Vec3& heading) const {
    Vec3 p = car->GetTransform().Position();
    Vec3 c = CellCentre(cell);
    // Keeps the sign, in world axes: positive means towards Right for a car travelling along z,
    // and towards Forward for one travelling along x.
    return heading.x == 0 ? p.x - c.x : p.z - c.z;
  }
};

TEST_F(HardCarTest, ARequestStartsTheDriftAtOnceAndIsReportedWithItsRating) {
  Start({4, 6}, F);
  float d = TapAt({4, 4}, 0.4f, left);
  ASSERT_EQ(scene->turns.size(), 1u);
  EXPECT_EQ(scene->turns[0].block, Vec2i(4, 4)) << "the crossing ahead, not the block the car is on";
  EXPECT_EQ(scene->turns[0].quality, NORMAL) << "at " << d;
  ASSERT_TRUE(car->DriftTurn()->IsInAnimation());
  // A reference into the running animation, so the values are read live and not from a copy taken
  // at the tap.
  const TurnAnimInfo& info = car->DriftTurn()->turnAnimInfo;
  EXPECT_EQ(info.turnType, TP);
  EXPECT_EQ(info.turnAngle, 90);
  EXPECT_EQ(info.destDirection, L);
  EXPECT_TRUE(Both()) << "a request touches no button";
  // The car keeps driving while its direction of travel sweeps.
  Vec3 before = car->GetTransform().Position();
  Step();
  Step();
  EXPECT_GT(car->GetTransform().Position().z, before.z);
  // After two frames the heading already leans clearly to the left while z still grows: the car
  // moves along an arc and does not pivot on the spot.
  EXPECT_LT(car->movingDirection.x, -0.3f);
  ASSERT_TRUE(DriveUntilSettled());
  ExpectGridHeading(L);
  EXPECT_EQ(recoveries, 0);
  EXPECT_EQ(scene->turns.size(), 1u);
}

TEST_F(HardCarTest, TheTimingOfTheTapDecidesWhereTheDriftEnds) {
  // Taps through the clean band: the earlier the tap, the further before the centre line the
  // car ends; only the recoveries of badly timed taps put it exactly on it.
  struct Tap {
    float distance;
    TurnQuality quality;
    bool wall;
  };
  // Starts above the largest offset allowed below, so the first clean tap has something to be
  // smaller than.
  float lastOffset = 1;
  // Ordered from the latest tap to the earliest, which the falling offsets rely on. The car
  // arrives towards greater z, so a later tap carries it further and leaves a larger offset.
  for (const Tap& tap : {Tap{-0.3f, LATE, true}, Tap{0.15f, NORMAL, false}, Tap{0.45f, NORMAL, false},
                         Tap{0.7f, NORMAL, false}, Tap{1.2f, EARLY, true}}) {
    SCOPED_TRACE("tap at " + Format::F(tap.distance, 2));
    Start({4, 6}, F);
    TapAt({4, 4}, tap.distance, left);
    ASSERT_EQ(scene->turns.back().quality, tap.quality);
    ASSERT_TRUE(DriveUntilSettled());
    ExpectGridHeading(L);
    EXPECT_EQ(recoveries > 0, tap.wall);
    float offset = OffCentre({3, 4}, L);
    // The taps that hit a wall do not update the running offset, because their recovery puts the
    // car at 0 and would break the comparison between clean taps.
    if (tap.wall) {
      EXPECT_NEAR(offset, 0, 1e-4f) << "the recovery ends on the centre line";
    } else {
      EXPECT_LT(offset, lastOffset) << "an earlier tap ends nearer the crossing's near side";
      EXPECT_LT(std::fabs(offset), 0.6f);
      lastOffset = offset;
    }
  }
}

TEST_F(HardCarTest, ThroughSeveralCrossingsEachScriptedTapGetsItsRatingAndEndsOnTheNewRoad) {
  struct Request {
    Vec3 sense;
    float atDistance;  // kIdeal: the car's own ideal distance
    Vec2i crossing;
    TurnQuality quality;
    Vec3 heading;  // after the turn
    Vec2i road;    // a cell of the road the car ends on
    bool wall;     // the turn ends in a recovery
  };
  // A marker and not a distance: it is replaced by the car's own ideal distance before the tap.
  constexpr float IDEAL = 100;
  // A recovery takes a second: the car passes the crossing after it, (7, 4) after request 2.
  const std::vector<Request> script = {
      {L, IDEAL, {4, 4}, NORMAL, F, {4, 3}, false}, {R, 1.2f, {4, 1}, EARLY, R, {5, 1}, true},
      {R, -0.3f, {7, 1}, LATE, B, {7, 2}, true},    {R, IDEAL, {7, 7}, NORMAL, L, {6, 7}, false},
      {R, IDEAL, {4, 7}, NORMAL, F, {4, 6}, false}, {R, IDEAL, {4, 4}, NORMAL, R, {5, 4}, false},
      {L, IDEAL, {7, 4}, NORMAL, F, {7, 3}, false},
  };
  std::vector<Vec3> cameraRequests;
  // Leaves the first turn to the car, so the route starts with the automatic turn at (1, 4) that
  // brings it onto row 4.
  Start({1, 6}, F, HARD, false);
  car->PlayerCamPosChangeRequired.Subscribe([&](Vec3 d) { cameraRequests.push_back(d); });
  // The first crossing turns by itself (its only open side) and opens both buttons.
  ASSERT_TRUE(Drive([&] { return car->didFirstTurn; }, 5));
  EXPECT_TRUE(scene->turns.empty()) << "an automatic turn is not reported";
  EXPECT_EQ(recoveries, 0) << "nor does it touch a building";
  ExpectGridHeading(R);
  EXPECT_NEAR(OffCentre({2, 4}, R), 0, 0.1f);
  EXPECT_TRUE(Both());
  size_t done = 0;
  for (const Request& r : script) {
    SCOPED_TRACE("request " + std::to_string(done) + " at " + r.crossing.ToString());
    // Cleared for each request, so the check after the turn tells whether this one hit a wall.
    recoveries = 0;
    // Asked anew before each tap, because it is worked out from the car's present state and the
    // frame length.
    float ideal = car->GetIdealTurnDistance(FRAME);
    float d = TapAt(r.crossing, r.atDistance == IDEAL ? ideal : r.atDistance, r.sense == L ? left : right);
    ASSERT_EQ(scene->turns.size(), ++done);
    EXPECT_EQ(scene->turns.back().block, r.crossing);
    EXPECT_EQ(scene->turns.back().quality, r.quality) << "tapped at " << d;
    if (r.wall) {
      // Waits for the recovery itself, as the buttons stay open during the drift that leads into
      // the wall and close only once the recovery runs.
      ASSERT_TRUE(Drive([&] { return car->RecoverAnim()->IsInAnimation(); }, 2));
      EXPECT_TRUE(Neither()) << "the buttons are off while the car recovers";
    }
    ASSERT_TRUE(DriveUntilSettled());
    EXPECT_TRUE(Both());
    EXPECT_EQ(recoveries > 0, r.wall);
    ExpectGridHeading(r.heading);
    // A recovery ends on the centre line, so it gets the tight limit. A clean drift ends wherever
    // its arc does, within a tenth of a unit when tapped at the ideal distance.
    EXPECT_NEAR(OffCentre(r.road, r.heading), 0, r.wall ? 1e-4f : 0.1f);
    RunSeconds(0.2f);
    ExpectGridHeading(r.heading);
    EXPECT_EQ(scene->turns.size(), done) << "one report per request";
  }
  // The headings after the requests are F, R, B, L, F, R, F, and only Forward and Back ask for a
  // camera move. The move onto Back came from a turn that ended in a recovery.
  EXPECT_EQ(cameraRequests, (std::vector<Vec3>{F, B, F, F})) << "after turns and recoveries alike";
}

TEST_F(HardCarTest, OnExtremeTheIdealTapMakesACleanQuarterTurnAndAnEarlyOneUndershoots) {
  Start({4, 6}, F, EXTREME);
  TapAt({4, 4}, car->GetIdealTurnDistance(FRAME), left);
  // Even a clean Extreme turn is rated too late, so the angle is what tells a good tap from a bad
  // one here.
  ASSERT_EQ(scene->turns.back().quality, LATE);
  EXPECT_EQ(car->DriftTurn()->turnAnimInfo.turnAngle, 90);
  ASSERT_TRUE(DriveUntilSettled());
  ExpectGridHeading(L);
  EXPECT_NEAR(OffCentre({3, 4}, L), 0, 0.3f);

  Start({4, 6}, F, EXTREME);
  TapAt({4, 4}, 1.3f, left);
  EXPECT_EQ(scene->turns.back().quality, LATE);
  float angle = car->DriftTurn()->turnAnimInfo.turnAngle;
  // At exactly 1.3 the angle would be 148 - 58 x 1.3 = 72.6. The tap lands up to a frame's travel
  // nearer, which makes the angle a little larger, so a range is checked.
  EXPECT_GT(angle, 61);
  EXPECT_LT(angle, 80);
  ASSERT_TRUE(DriveUntilSettled());
  EXPECT_GT(recoveries, 0) << "a short turn runs into the corner";
  // The recovery makes up for the missing degrees: the car still ends on the road it asked for.
  ExpectGridHeading(L);
}

TEST_F(HardCarTest, ARequestTowardsAClosedSideSwervesIntoTheWallAndRecovers) {
  // (7, 4) has no road to the right of a car heading Forward: the border wall is there.
  Start({7, 6}, F);
  TapAt({7, 4}, 0.5f, right);
  ASSERT_EQ(scene->turns.size(), 1u);
  EXPECT_EQ(scene->turns[0].quality, NORMAL) << "rated by its timing all the same";
  // The closed side overrides the type and angle that the timing alone would give, which at 0.5 on
  // Hard is a plain 90 degree turn, but the reported rating stays.
  EXPECT_EQ(car->DriftTurn()->turnAnimInfo.turnType, TurnType::SideCollision);
  EXPECT_EQ(car->DriftTurn()->turnAnimInfo.turnAngle, 60);
  ASSERT_TRUE(Drive([&] { return car->RecoverAnim()->IsInAnimation(); }, 2));
  TurnType type = car->RecoverAnim()->turnAnimInfo.turnType;
  // The type depends on the angle at which the car meets the wall, and that varies with the frame
  // of the tap, so two neighbouring types are accepted.
  EXPECT_TRUE(type == TurnType::TA_LEFT_120_150 || type == TurnType::TA_LEFT_60_120) << TurnTypeName(type);
  EXPECT_EQ(car->RecoverAnim()->turnAnimInfo.destDirection, R) << "the swerve's own destination";
  ASSERT_TRUE(DriveUntilSettled());
  // Facing the wall it cannot drive on: it stands, then counts as stuck and opens both buttons.
  ASSERT_TRUE(Drive([&] { return car->isStuck; }, 3));
  EXPECT_TRUE(Both());
  // The car now faces Right, so a left request turns it Forward, back along column 7.
  left->OnTap();
  ASSERT_TRUE(DriveUntilSettled());
  ExpectGridHeading(F, true);
  EXPECT_EQ(car->carDirection, F);
  RunSeconds(0.5f);
  EXPECT_FALSE(car->isStuck);
  EXPECT_GT(car->GetTransform().Position().z, CellCentre({7, 4}).z + 1) << "driving on";
}

TEST_F(HardCarTest, AHeadOnHitStopsTheCarUntilARequestTurnsItAway) {
  Start({7, 5}, R);
  ASSERT_TRUE(Drive([&] { return car->isStuck; }, 2));
  EXPECT_EQ(car->throttle, 0);
  // A head-on hit does not start a recovery. The car just stands there until a request comes.
  EXPECT_EQ(recoveries, 0);
  EXPECT_NEAR(car->FrontEndPosition().x, CellCentre({8, 5}).x - 1, 0.03f) << "pressed against the wall";
  // Gives the contact a second to settle, since the comparison that follows is exact.
  RunSeconds(1);
  Vec3 stopped = car->GetTransform().Position();
  RunSeconds(1);
  EXPECT_EQ(car->GetTransform().Position(), stopped);
  left->OnTap();
  EXPECT_TRUE(scene->turns.empty()) << "an escape is not a rated turn";
  // The car's direction changes in the same call as the tap, while its body turns over the
  // following frames.
  EXPECT_EQ(car->carDirection, F) << "left of the direction of travel";
  EXPECT_EQ(car->throttle, 1);
  EXPECT_FALSE(car->isStuck);
  EXPECT_EQ(car->DriftTurn()->turnAnimInfo.turnType, TurnType::StuckEscape);
  ASSERT_TRUE(DriveUntilSettled());
  ExpectGridHeading(F, true);
  RunSeconds(0.3f);
  EXPECT_GT(car->GetTransform().Position().z, stopped.z + 1) << "driving off";
}

TEST_F(HardCarTest, ACarThatDoesNotMoveForTheStuckIntervalIsStuckWithoutAnyContact) {
  Start({4, 6}, F, HARD, false);
  // Undoes the throttle that Start applied. The car stands in the open, so only the lack of
  // movement can make it count as stuck.
  car->throttle = 0;
  float interval = car->STUCK_DECISION_INTERVAL;
  ASSERT_GT(interval, 0.2f);
  // Stops 0.1 s short of the interval. The next run of 0.2 s ends 0.1 s beyond it, so the change
  // has to happen in between.
  RunSeconds(interval - 0.1f);
  EXPECT_FALSE(car->isStuck);
  EXPECT_TRUE(Neither()) << "before the first turn the buttons are off...";
  RunSeconds(0.2f);
  EXPECT_TRUE(car->isStuck);
  EXPECT_EQ(car->GetPhysicsBody()->Velocity(), Vec3::Zero());
  // Being stuck opens the buttons even though the first turn has not been made, which would
  // otherwise keep them off.
  EXPECT_TRUE(Both()) << "...but a stuck car must be able to ask for its escape";
  right->OnTap();
  ASSERT_TRUE(DriveUntilSettled());
  ExpectGridHeading(R, true);
}

TEST_F(HardCarTest, ASideGrazeSlidesTheCarOntoTheCentreLineWhileItDrivesOn) {
  // Off the centre line and angled towards the building on its left.
  Start({4, 6}, F);
  Vec3 start = CellCentre({4, 6}) + Vec3(-0.5f, 0, 0);
  car->GetPhysicsBody()->Teleport(start);
  car->movingDirection = GridDirection::Rotate(F, -20);
  // Turns the body along with the direction of travel, so the car really drives at the slant and
  // meets the building with its side.
  car->GetTransform().SetRotation(Quat::LookRotation(car->movingDirection));
  ASSERT_TRUE(Drive([&] { return car->RecoverAnim()->IsInAnimation(); }, 2));
  PathRecoverAnimation& recovery = *car->RecoverAnim();
  EXPECT_EQ(recovery.turnAnimInfo.turnType, TurnType::SideCollisionRecover);
  EXPECT_EQ(recovery.turnAnimInfo.destDirection, F);
  EXPECT_EQ(recovery.turnAnimInfo.turnDirection, R) << "steering away from the wall";
  EXPECT_TRUE(Neither());
  // Read while the recovery runs, so that the final position can be compared exactly with the
  // block the recovery itself aims at.
  float lineX = recovery.animBlock->GetPosition().x;
  float z = car->GetTransform().Position().z;
  Step();
  Step();
  EXPECT_GT(car->GetTransform().Position().z, z) << "z keeps advancing";
  ASSERT_TRUE(DriveUntilSettled(2));
  // The slide across ends on the line without rounding, while the movement along z goes on
  // throughout.
  EXPECT_EQ(car->GetTransform().Position().x, lineX) << "exactly on the line at the end";
  ExpectGridHeading(F, true);
  EXPECT_TRUE(Both());
}

TEST_F(HardCarTest, ATriggerOfABlockFartherAwayCountsOnlyOnceTheFrontEndIsInIt) {
  Start({4, 5}, F);
  // The car needs a frame on the map before its current block is set, and the checks below depend
  // on it.
  Frame();
  MapBlock* current = Block({4, 5});
  ASSERT_EQ(car->currBlock.Get(), current);
  // With no current block to compare with, the candidate is accepted whatever its distance.
  EXPECT_TRUE(car->IsValidForNextBlock(nullptr, Block({4, 3})));
  EXPECT_TRUE(car->IsValidForNextBlock(current, Block({4, 4})));
  EXPECT_TRUE(car->IsValidForNextBlock(current, Block({5, 5}))) << "Manhattan distance 1";
  // From (4, 5) to (5, 4) is 1 + 1 = 2 steps, so nearness alone does not admit it and the front
  // end's position decides.
  EXPECT_FALSE(car->IsValidForNextBlock(current, Block({5, 4}))) << "the front end is still in the current block";
  // Front end in (4, 4), no longer in the current block.
  car->GetPhysicsBody()->Teleport(CellCentre({4, 4}) + Vec3(0, 0, -0.5f));
  Frame();
  // The same pair of blocks as before, accepted now that the front end has left the current one.
  EXPECT_TRUE(car->IsValidForNextBlock(current, Block({5, 4})));
  EXPECT_TRUE(car->IsValidForNextBlock(Block({4, 6}), Block({4, 4})));
}

TEST_F(HardCarTest, PausesAreBalancedAndARecoveryResumesWhereItStopped) {
  Start({4, 6}, F);
  TapAt({4, 4}, 1.2f, left);
  ASSERT_TRUE(Drive([&] { return car->RecoverAnim()->IsInAnimation(); }, 2));
  // Noted before the pause, because the recovery measures its progress from this time.
  float started = car->RecoverAnim()->startTime;
  car->Pause();
  EXPECT_TRUE(car->GetPhysicsBody()->IsKinematic());
  EXPECT_FALSE(car->wheels[2]->wheelDustParticleSystem->IsEmitting());
  // This car throws on an unbalanced pause or resume, so the message is read from the exception.
  // FAIL makes sure that a call which does not throw cannot pass.
  try {
    car->Pause();
    FAIL() << "a second pause";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "already paused.");
  }
  Vec3 at = car->GetTransform().Position();
  RunSeconds(2);
  EXPECT_EQ(car->GetTransform().Position(), at);
  car->Resume();
  // Resume moves the start time on by the two seconds spent paused, so the recovery continues from
  // the point it had reached and does not jump ahead.
  EXPECT_NEAR(car->RecoverAnim()->startTime - started, 2, 2 * FRAME);
  ASSERT_TRUE(DriveUntilSettled());
  ExpectGridHeading(L);
  try {
    car->Resume();
    FAIL() << "a resume without a pause";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "cannot resume.");
  }
}

TEST_F(HardCarTest, ResetStartPositionEndsARecoveryAndForgetsTheFirstTurn) {
  Start({4, 6}, F);
  TapAt({4, 4}, 1.2f, left);
  // Waits until the recovery runs, so the reset has to end that animation and not just the drift
  // before it.
  ASSERT_TRUE(Drive([&] { return car->RecoverAnim()->IsInAnimation(); }, 2));
  car->ResetStartPosition(F, {4, 6});
  EXPECT_FALSE(car->IsInAnimation());
  EXPECT_FALSE(car->didFirstTurn);
  EXPECT_TRUE(Neither());
  // Runs two frames after the reset, so a recovery still at work would pull the car off its new
  // cell.
  Frame(2);
  ExpectNear(car->GetTransform().Position(), CellCentre({4, 6}), 1e-5f);
  ExpectGridHeading(F, true);
}

TEST_F(HardCarTest, PastTheEndPointTheCarTurnsByItselfAtADeadEndAndAtEveryCrossing) {
  Start({4, 3}, F);
  MakeEndPoint(CellCentre({4, 1}) + Vec3(0, 0, -0.4f));
  // A lit turn zone on the way means nothing to this car.
  Block({4, 1})->SwitchOnTurnZone(F);
  // Sets the two buttons differently, so that a change to either one, whether on or off, would be
  // noticed.
  scene->SetTurnButtonEnable(false, true);
  ASSERT_TRUE(Drive([&] { return car->IsInAnimation(); }, 3));
  EXPECT_EQ(scene->reports, std::vector<std::string>{"PassedEndPoint"});
  EXPECT_TRUE(car->autoDrivingMode);
  EXPECT_TRUE(!scene->IsLeftTurnButtonEnable() && scene->IsRightTurnButtonEnable()) << "buttons untouched";
  ASSERT_TRUE(DriveUntilSettled());
  Vec3 heading = car->movingDirection;
  // Left and Right are both open at (4, 1), so only a heading along the row is asked for, and the
  // next crossing is chosen from the actual result.
  EXPECT_TRUE(std::fabs(heading.x) > 0.9999f) << Format::Vector(heading);
  // On along row 1 to the next crossing, where it turns by itself again.
  Vec2i next = heading.x < 0 ? Vec2i(1, 1) : Vec2i(7, 1);
  ASSERT_TRUE(Drive([&] { return car->location() == next && car->IsInAnimation(); }, 4));
  ASSERT_TRUE(DriveUntilSettled());
  // On row 1 both outer crossings lead on only towards Back, so the result is the same whichever
  // way the car went.
  ExpectGridHeading(B);
  EXPECT_NEAR(OffCentre({next.x, 2}, B), 0, 0.1f);
  EXPECT_TRUE(scene->turns.empty()) << "none of these turns is the player's";
  EXPECT_EQ(recoveries, 0);
}

TEST_F(HardCarTest, CaughtByThePoliceTheCarStopsTurning) {
  Start({4, 6}, F);
  GameObject* police = GameObject::Create("Police");
  police->SetTag("PoliceCar");
  // Stands on the road the left turn leads into, so the catch happens while the car is still
  // drifting.
  police->transform.SetPosition(CellCentre({3, 4}));
  police->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 1.4f});
  police->AddComponent<PhysicsBody>();
  TapAt({4, 4}, car->GetIdealTurnDistance(FRAME), left);
  ASSERT_TRUE(Drive([&] { return car->isCaught; }, 2));
  EXPECT_FALSE(car->IsInAnimation());
  Vec3 at = car->GetTransform().Position();
  // A tap after the catch must have no effect; the checks below show that no turn starts and the
  // car stays where it was.
  left->OnTap();
  RunSeconds(1);
  // Only the contact's separation may still nudge it.
  ExpectNear(car->GetTransform().Position(), at, 0.01f);
  EXPECT_FALSE(car->IsInAnimation());
}

}  // namespace
}  // namespace mr
