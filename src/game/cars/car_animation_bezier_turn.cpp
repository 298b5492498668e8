/*
 * Runs a quarter turn in two phases that share startTime. StartAnimation either waits out the
 * approach or starts the curve at once; UpdateAnimation switches to the curve when the approach
 * time is up, then swings the heading and finally settles the car on finalDirection. GetCurvePoint
 * reads the same clock, so position and heading keep in step although physics steps and frames ask
 * for them separately. The turn's fields and phase1Duration have to be set before StartCurve,
 * which hands them to the components and the curve.
 */
#include "game/cars/car_animation_bezier_turn.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/cars/car_controller.h"
#include "game/cars/player_car_controller_easy.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map.h"
#include "game/map/map_block.h"
#include "game/map/utility.h"

namespace mr {
namespace {

// How far beyond the exit cell's centre the curve ends: a base length per handling plus up to
// one unit more for a late turn.
constexpr float EXIT_LENGTH_EASY = 0.76f;
constexpr float EXIT_LENGTH_OTHER = 1.0f;

}  // namespace

CarAnimation_BezierTurn::CarAnimation_BezierTurn(CarController& car)
    : CarTurnAnimation(car), directionAnim(car), steerAnim(car), rollAnim(car) {
  interpolator = std::make_unique<OvershootInterpolator>();
}

void CarAnimation_BezierTurn::StartAnimation(MapBlock* block, const Vec3& startDir, const Vec3& turnDir,
                                             GameDifficulty gameDifficulty, float zoneDistance) {
  CarController& car = Car();
  startTime = Now();
  turnAngle = GetAngleSign(turnDir) * 90.0f;
  turnBlock = block;
  startDirection = startDir;
  turnDirection = turnDir;
  difficulty = gameDifficulty;
  turnZoneDistance = zoneDistance;
  if (zoneDistance > CURVE_START_DISTANCE) {
    phase = 0;
    // The approach is timed for full throttle: a distance of 2.5 at a maxSpeed of 4 takes (2.5 -
    // 0.5) / 4 = 0.5 seconds.
    phase0Duration = (zoneDistance - CURVE_START_DISTANCE) / car.maxSpeed;
  } else {
    phase1Duration = CURVE_DURATION;
    phase = 1;
    StartCurve();
  }
  finalDirection = GetFinalDirection(startDir, turnDir);
  // The record names the crossing itself, also when the turn is asked for on the road before it,
  // so that the chase reads where the car will come out.
  turnAnimInfo =
      TurnAnimInfo(TurnType::TPDistance, TurnCell(block, startDir), startDir, turnDir, turnAngle, finalDirection);
  startAngle = CarHeading();
  car.throttle = 1;
  isAborted = false;
  inAnimation = true;
  car.TurnAnimationStarted(*this);
}

void CarAnimation_BezierTurn::StartCurve() {
  directionAnim.StartAnimation(turnAngle, phase1Duration);
  steerAnim.StartAnimation(phase1Duration, GetSteerAngle(turnDirection));
  // A running roll ignores a new start, so one left over from a replaced turn plays out with its
  // own angle and duration.
  if (!rollAnim.IsInAnimation()) rollAnim.StartAnimation(phase1Duration, GetRollAngle(turnDirection));
  startPosition = Car().GetTransform().Position();
  SetBezierCurvePoints(turnBlock.Get(), startDirection, turnDirection, difficulty, turnZoneDistance);
}

void CarAnimation_BezierTurn::UpdateAnimation() {
  CarController& car = Car();
  if (phase == 0) {
    if (Progress(startTime, phase0Duration) < 1.0f) return;
    // Only the easy-handling car can measure the distance to the turn zone, which the curve's end
    // point needs.
    auto* easy = dynamic_cast<PlayerCarController_Easy*>(&car);
    if (!easy) throw Error("a Bezier turn needs an easy-handling player car");
    phase = 1;
    // The clock starts again for the curve; otherwise the approach time would count as progress
    // along it.
    startTime = Now();
    phase1Duration = CURVE_DURATION;
    // Measured afresh, because the frame that ends the approach can come late and the car has
    // driven on meanwhile.
    turnZoneDistance = easy->GetDistanceToTurnZone(car.movingDirection);
    StartCurve();
    // The swing adds to this heading, so it is read at the start of the curve and not at the
    // request.
    startAngle = CarHeading();
    return;
  }
  directionAnim.UpdateAnimation();
  steerAnim.UpdateAnimation();
  rollAnim.UpdateAnimation();
  float t = Progress(startTime, phase1Duration);
  float e = interpolator->GetInterpolation(t);
  if (!SwingEnded(t, e)) {
    // The offset is taken from the start heading and not added to the last frame's, so no error
    // builds up: e = 1.1 with a turnAngle of 90 gives 99 degrees.
    SetCarHeading(startAngle + e * turnAngle);
    prevAngle = e * turnAngle;
    return;
  }
  SetCarHeading(startAngle + turnAngle);
  directionAnim.CompleteAnimation();
  FaceDirection(finalDirection);
  // Setting the travel direction to the planned one leaves no remainder of the swing in it.
  car.movingDirection = finalDirection;
  steerAnim.CompleteAnimation();
  rollAnim.CompleteAnimation();
  inAnimation = false;
  // Reported last, so that the car finds the turn over, its heading settled and its components
  // completed.
  car.TurnAnimationEnded(*this);
}

Vec3 CarAnimation_BezierTurn::GetCurvePoint() const {
  if (!inAnimation) throw Error("NOT IN ANIMATION...");
  const CarController& car = Car();
  if (phase == 0) {
    // On the approach the point is one physics step further along the straight line from where the
    // car stands now.
    return car.GetTransform().Position() + car.movingDirection * (car.throttle * car.maxSpeed * Time::FixedDeltaTime());
  }
  // A physics step can come a moment before the frame that set the curve up; it must not pull
  // the car back behind its start point.
  float t = std::max(0.0f, (Now() - startTime) / phase1Duration);
  return bezierCurve.GetBezierPoint(t);
}

Vec2i CarAnimation_BezierTurn::TurnCell(const MapBlock* startBlock, const Vec3& carDir) const {
  // Without a start block the search begins at the car's own cell, and the next cell along carDir
  // is taken.
  Vec2i coords = startBlock ? startBlock->GetMapCoords() : Car().GetMapCoordinates();
  if (startBlock && startBlock->HasTurningPoint()) return coords;
  Vec2i next;
  if (!GridDirection::Step(carDir, coords, next)) throw Error("invalid dir : " + Format::Vector(carDir));
  return next;
}

void CarAnimation_BezierTurn::SetBezierCurvePoints(MapBlock* startBlock, const Vec3& carDir, const Vec3& turnDir,
                                                   GameDifficulty gameDifficulty, float zoneDistance) {
  // Both directions are checked first, as the cells and control points below are built from them.
  if (!GridDirection::IsGridDirection(carDir)) throw Error("invalid dir : " + Format::Vector(carDir));
  if (!(turnDir == Vec3::Left()) && !(turnDir == Vec3::Right())) {
    throw Error("invalid turn dir : " + Format::Vector(turnDir));
  }
  const CarController& car = Car();
  Vec3 f = carDir;
  Vec3 s = GridDirection::Turn(f, turnDir);
  Vec2i c1 = TurnCell(startBlock, f);
  Vec2i c2;
  GridDirection::Step(s, c1, c2);
  const LevelMap& map = *car.levelMap;
  Vec3 centre1 = map.GetMapCellPosition(c1);
  Vec3 centre2 = map.GetMapCellPosition(c2);
  float n = gameDifficulty == GameDifficulty::Easy ? EXIT_LENGTH_EASY : EXIT_LENGTH_OTHER;
  float l = Utility::InverseRemap(1, 0, -0.75f, 0.25f, zoneDistance);
  Vec3 p0 = car.GetTransform().Position();
  float y = p0.y;
  // p1 and p2 lie one unit from the crossing's centre on the exit side, p1 half a unit further
  // along the old direction. Driving Forward and turning Right with the centre at (0, 0, 0), p1 is
  // at x = 1, z = 0.5 and p2 at x = 1, z = 0.
  Vec3 p1 = centre1 + s + f * 0.5f;
  Vec3 p2 = centre1 + s;
  Vec3 p3 = centre2 + s * (n + l);
  // All points take the car's height, so the curve stays level whatever height the map cells have.
  p1.y = p2.y = p3.y = y;
  bezierCurve.SetCurvePoints(p0, p1, p2, p3);
}

void CarAnimation_BezierTurn::CompleteAnimation() {
  throw Error("CarAnimation_BezierTurn.CompleteAnimation is not implemented.");
}

// The components keep their own start times, so each has to be paused and resumed along with the
// turn; one left out would run ahead of the others.
void CarAnimation_BezierTurn::PauseAnimation() {
  CarAnimation::PauseAnimation();
  directionAnim.PauseAnimation();
  steerAnim.PauseAnimation();
  rollAnim.PauseAnimation();
}

void CarAnimation_BezierTurn::ResumeAnimation() {
  CarAnimation::ResumeAnimation();
  directionAnim.ResumeAnimation();
  steerAnim.ResumeAnimation();
  rollAnim.ResumeAnimation();
}

}  // namespace mr
