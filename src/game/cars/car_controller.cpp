/*
 * Holds what the cars share: placement on a map cell, the level's events, straight driving, wheel
 * motion, grid-direction arithmetic, the look-ahead to turning points and the pausing of the
 * physics body. SetStartValues comes first, since it sets the levelMap and currBlock that the map
 * queries read. carDirection is kept as a grid direction for those queries, while movingDirection
 * is the vector MoveStraight follows; turn animations change the latter, so the two can differ.
 */
#include "game/cars/car_controller.h"

#include <cmath>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "game/cars/car_turn_animation.h"
#include "game/cars/wheel_controller.h"
#include "game/level/level_scene_contract.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/map_block.h"
#include "game/map/utility.h"

namespace mr {
namespace {

// The turn that takes heading a (row) to heading b (column), in the order Forward, Back, Left,
// Right of GridDirection::IndexOf.
constexpr float TURN_ANGLES[4][4] = {
    {0, 180, -90, 90},  // from Forward
    {180, 0, 90, -90},  // from Back
    {90, -90, 0, 180},  // from Left
    {-90, 90, 180, 0},  // from Right
};

// Names the sense of an angle from TURN_ANGLES: no turn gives Forward and a half turn Back. Exact
// comparison works because the table holds whole numbers.
Vec3 SenseOfAngle(float angle) {
  if (angle == 0) return Vec3::Forward();
  if (angle == -90) return Vec3::Left();
  if (angle == 90) return Vec3::Right();
  return Vec3::Back();
}

bool InUnitRange(float v) { return v >= -1.0f && v <= 1.0f; }

}  // namespace

// Where the car is -------------------------------------------------------------------------

Vec2i CarController::location() const {
  // Without a block this gives a default Vec2i and needs no map, whereas mapCoords falls back to
  // the car's position and so needs levelMap.
  const MapBlock* block = currBlock.Get();
  return block ? block->GetMapCoords() : Vec2i{};
}

Vec2i CarController::mapCoords() const {
  // The block comes before the position, so the coordinates change when currBlock does and not
  // when the car's centre crosses a cell edge.
  if (const MapBlock* block = currBlock.Get()) return block->GetMapCoords();
  return levelMap->GetMapCoordinates(GetTransform().Position());
}

Vec3 CarController::FrontEndPosition() const {
  const GameObject* marker = frontEnd.Get();
  return marker ? marker->transform.Position() : GetTransform().Position();
}

MapBlock* CarController::GetPrevBlock() const { return prevBlock.Get(); }

// Life in a level --------------------------------------------------------------------------

void CarController::PlaceOnCell(Vec2i coords) {
  Vec3 position = levelMap->GetMapCellPosition(coords);
  // The car's own height replaces the one the map gives for the cell.
  position.y = defaultYPosition;
  // A car with a physics body is placed through it; the transform is written directly only when
  // there is none.
  if (PhysicsBody* body = GetPhysicsBody()) {
    body->Teleport(position);
  } else {
    GetTransform().SetPosition(position);
  }
}

void CarController::SetStartValues(LevelSceneContract* sceneManager, const Vec3& direction, Vec2i startCoords) {
  levelSceneManager = sceneManager;
  levelMap = sceneManager->levelMap;
  PlaceOnCell(startCoords);
  GetTransform().SetRotation(Quat::LookRotation(direction));
  movingDirection = direction;
  SetCarDirection(direction, true);
  // Drops the subscriptions of an earlier call first, so that starting again does not leave
  // handlers on the previous manager.
  ClearActionEvent();
  sceneManager->LevelStarted.Subscribe(this, [this] { LevelStarted(); });
  sceneManager->PlayerGotCaught.Subscribe(this, [this] { PlayerGotCaught(); });
  // Remembered apart from levelSceneManager, so that ClearActionEvent unsubscribes from the very
  // manager that was subscribed to.
  subscribedTo = sceneManager;
  // startCoords has to name an existing cell, as its block is read directly.
  currBlock = levelMap->GetMapCell(startCoords)->mapBlock;
}

void CarController::ClearActionEvent() {
  if (LevelSceneContract* manager = subscribedTo.Get()) {
    manager->LevelStarted.Unsubscribe(this);
    manager->PlayerGotCaught.Unsubscribe(this);
  }
  subscribedTo.Reset();
}

// Puts the car back for a new try. The subscriptions stay in place, so the next LevelStarted event
// sets isLevelStarted again.
void CarController::ResetStartPosition(const Vec3& direction, Vec2i startCoords) {
  PlaceOnCell(startCoords);
  GetTransform().SetRotation(Quat::LookRotation(direction));
  // A restart can cut a body roll short, which would leave the body tilted.
  if (GameObject* body = carBody.Get()) body->transform.SetLocalRotation(Quat::Identity());
  carDirection = direction;
  movingDirection = direction;
  currBlock = levelMap->GetMapCell(startCoords)->mapBlock;
  isPaused = false;
  isLevelStarted = false;
  throttle = 0;
  steer = 0;
  ResetPhysicsBody();
}

void CarController::LevelStarted() { isLevelStarted = true; }

void CarController::TurnAnimationStarted(CarTurnAnimation& turnAnim) {
  if (Log::DebugEnabled()) Log::Debug(GetGameObject()->Name() + " turn started " + turnAnim.turnAnimInfo.ToString());
}

void CarController::TurnAnimationEnded(CarTurnAnimation& turnAnim) {
  if (Log::DebugEnabled()) Log::Debug(GetGameObject()->Name() + " turn ended " + turnAnim.turnAnimInfo.ToString());
}

void CarController::UpdateSteer() {
  // Only the first two wheels steer, so their place in the list matters; the loop below spins them
  // all.
  for (size_t i = 0; i < wheels.size() && i < 2; ++i) {
    if (WheelController* wheel = wheels[i].Get()) wheel->Steer(steer);
  }
  float spin = throttle * WHEEL_SPIN_DEGREES_PER_SECOND * Time::DeltaTime();
  for (const Ref<WheelController>& ref : wheels) {
    if (WheelController* wheel = ref.Get()) wheel->Rotate(spin);
  }
}

void CarController::OnTriggerEnter(Collider& other) {
  if (!Log::DebugEnabled()) return;
  Log::Debug(GetGameObject()->Name() + " trigger " + GetGameObject()->Tag() + " / " + other.GetGameObject()->Tag());
}

void CarController::OnCollisionEnter(const Collision& collision) {
  if (!Log::DebugEnabled() || !collision.gameObject) return;
  Log::Debug(GetGameObject()->Name() + " collision " + GetGameObject()->Tag() + " / " + collision.gameObject->Tag());
}

void CarController::MoveStraight(float speed) {
  Transform& t = GetTransform();
  // The fixed step makes this a move for physics steps: throttle 1, speed 5 and a step of 0.02
  // give 0.1 units.
  t.SetPosition(t.Position() + movingDirection * (throttle * speed * Time::FixedDeltaTime()));
}

// Directions -------------------------------------------------------------------------------

void CarController::SetCarDirection(const Vec3& direction, bool syncWithMovingDirection) {
  // Each component is tested by itself, not the length, so (1, 1, 0) passes; NaN fails, as its
  // comparisons are false.
  if (!InUnitRange(direction.x) || !InUnitRange(direction.y) || !InUnitRange(direction.z)) {
    throw Error("Invalid direction vector :" + Format::Vector(direction, 8));
  }
  carDirection = direction;
  if (syncWithMovingDirection) movingDirection = direction;
}

// Tells from the last two blocks whether the car has left its line of travel, and turns
// carDirection by a quarter if so. A missing block counts as no change.
bool CarController::ConsiderCarDirectionChange() {
  const MapBlock* prev = prevBlock.Get();
  const MapBlock* curr = currBlock.Get();
  if (!prev || !curr) return false;
  Vec2i from = prev->GetMapCoords();
  Vec2i to = curr->GetMapCoords();
  float angle;
  if (carDirection == Vec3::Forward() || carDirection == Vec3::Back()) {
    // Driving Forward or Back, only a change of column is a turn. From (2, 5) to (3, 5) the angle
    // is 90 for Forward and -90 for Back, and both lead to Right.
    if (from.x == to.x) return false;
    bool greater = to.x > from.x;
    angle = (carDirection == Vec3::Forward()) == greater ? 90.0f : -90.0f;
  } else if (carDirection == Vec3::Left() || carDirection == Vec3::Right()) {
    if (from.y == to.y) return false;
    bool greater = to.y > from.y;
    // Map y grows towards Back: from (2, 5) to (2, 6) a car heading Right turns by 90, which is
    // Back.
    angle = (carDirection == Vec3::Right()) == greater ? 90.0f : -90.0f;
  } else {
    throw Error("invalid car direction...");
  }
  // Clamped so that the exact comparisons above also work on the next call.
  carDirection = ClampDirectionVector(GridDirection::Rotate(carDirection, angle));
  return true;
}

float CarController::GetDirectionAngle(const Vec3& dirA, const Vec3& dirB) {
  int a = GridDirection::IndexOf(dirA);
  int b = GridDirection::IndexOf(dirB);
  if (a < 0 || b < 0) throw Error("invalid direction :" + Format::Vector(dirA) + " ::: " + Format::Vector(dirB));
  // The row is the old heading and the column the new one, so Forward to Left gives -90 and Left
  // to Forward 90.
  return TURN_ANGLES[a][b];
}

void CarController::GetTurnDirectionAngle(const Vec3& dirA, const Vec3& dirB, float& angle, Vec3& turnDir) {
  int a = GridDirection::IndexOf(dirA);
  int b = GridDirection::IndexOf(dirB);
  if (a < 0 || b < 0) {
    throw Error("invalid direction :" + Format::Vector(dirA, 10) + " ::: " + Format::Vector(dirB, 10));
  }
  angle = TURN_ANGLES[a][b];
  turnDir = SenseOfAngle(angle);
}

Vec3 CarController::GetTurnDirection(const Vec3& dir, const Vec3& turnDir) {
  if (turnDir == Vec3::Left()) return ClampDirectionVector(GridDirection::Rotate(dir, -90.0f));
  if (turnDir == Vec3::Right()) return ClampDirectionVector(GridDirection::Rotate(dir, 90.0f));
  throw Error("only left or right.");
}

Vec3 CarController::GetClampedDirAfterTurn(const Vec3& currDir, float angle) {
  return Utility::ClampDirectionVector2(GridDirection::Rotate(currDir, angle));
}

// The draw picks the side that is tried first; the other side is taken without a test when that
// one is closed. With one side open the result is therefore that side, with both open the draw
// decides. A block without a turning point counts as closed on both sides.
Vec3 CarController::GetRandomTurnDirection(const Vec3& dir, const MapBlock& mapBlock) {
  const TurningPoint* tp = mapBlock.GetTurningPoint();
  auto allows = [&](float angle) { return tp && tp->HasDirection(GridDirection::Rotate(dir, angle)); };
  if (Random::Range(0, 2) == 0) return allows(-90.0f) ? Vec3::Left() : Vec3::Right();
  return allows(90.0f) ? Vec3::Right() : Vec3::Left();
}

Vec3 CarController::ClampDirectionVector(const Vec3& direction) { return Utility::ClampDirectionVector(direction); }

// Map queries ------------------------------------------------------------------------------

MapBlock* CarController::GetCurrentBlock() const {
  // Looks up the cell under the car's position, which can differ from currBlock until that is
  // updated.
  return levelMap->GetMapCell(GetTransform().Position())->mapBlock.Get();
}

MapBlock* CarController::GetTurningPointBlockAhead(const Vec3& direction) const {
  // currBlock has to be set, as the search starts from its coordinates.
  LevelMapCell* cell = levelMap->GetTurningPointCellAhead(direction, currBlock->GetMapCoords());
  return cell ? cell->mapBlock.Get() : nullptr;
}

// Measures from the car's front end to the centre of the turning point's cell, along one axis
// only. turningPointBlock receives the block that was measured to.
float CarController::GetDistanceToTurningPointBlock(const Vec3& direction, MapBlock*& turningPointBlock) const {
  Vec3 front = FrontEndPosition();
  MapBlock* block = currBlock.Get();
  if (block->HasTurningPoint()) {
    turningPointBlock = block;
    Vec3 cell = levelMap->GetMapCellPosition(block->GetMapCoords());
    // Signed on the turning point's own block: driving Forward with the centre at z = 10 and the
    // front end at 10.4 gives -0.4, so a negative value means the centre has been passed.
    if (direction == Vec3::Forward()) return cell.z - front.z;
    if (direction == Vec3::Back()) return front.z - cell.z;
    if (direction == Vec3::Right()) return cell.x - front.x;
    if (direction == Vec3::Left()) return front.x - cell.x;
    throw Error("INVALID DIRECTION");
  }
  LevelMapCell* ahead = levelMap->GetTurningPointCellAhead(carDirection, block->GetMapCoords());
  if (!ahead) {
    // Callers have to test the block to see that nothing lies ahead, because -1 can also be a
    // signed distance from the branch above.
    turningPointBlock = nullptr;
    return -1;
  }
  turningPointBlock = ahead->mapBlock.Get();
  Vec3 cell = levelMap->GetMapCellPosition(ahead->mapCoords);
  // The sign is dropped here, so the distance to a block further ahead is not negative.
  if (carDirection == Vec3::Forward() || carDirection == Vec3::Back()) return std::fabs(cell.z - front.z);
  return std::fabs(cell.x - front.x);
}

bool CarController::Approximately(float value, float theshold, float standard) {
  // Both bounds are included: a standard of 2 with a theshold of 0.5 accepts 1.5 to 2.5.
  return standard - theshold <= value && value <= standard + theshold;
}

// Physics body -----------------------------------------------------------------------------

PhysicsBody* CarController::GetPhysicsBody() const {
  // The stored reference saves the component search. The result can be null, which the callers
  // test for.
  if (PhysicsBody* body = carPhysicsBody.Get()) return body;
  return GetGameObject()->GetComponent<PhysicsBody>();
}

void CarController::PausePhysicsBody() {
  PhysicsBody* body = GetPhysicsBody();
  if (!body) return;
  // Both velocities are saved before the body turns kinematic, so they are those of its free
  // motion.
  carPhysicsBody_pausedVelocity = body->Velocity();
  carPhysicsBody_pausedAngularVelocity = body->AngularVelocity();
  body->SetKinematic(true);
}

void CarController::ResumePhysicsBody() {
  PhysicsBody* body = GetPhysicsBody();
  if (!body) return;
  // These are the values of the latest pause, so a resume belongs after a PausePhysicsBody;
  // without one it would overwrite the current motion.
  body->SetVelocity(carPhysicsBody_pausedVelocity);
  body->SetAngularVelocity(carPhysicsBody_pausedAngularVelocity);
  body->SetKinematic(false);
}

// Brings the body to rest and also lifts the kinematic state a pause may have left, without using
// the saved velocities.
void CarController::ResetPhysicsBody() {
  PhysicsBody* body = GetPhysicsBody();
  if (!body) return;
  body->SetVelocity(Vec3::Zero());
  body->SetAngularVelocity(Vec3::Zero());
  body->SetKinematic(false);
}

}  // namespace mr
