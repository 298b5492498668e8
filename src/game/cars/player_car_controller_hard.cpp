#include "game/cars/player_car_controller_hard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "game/cars/car_animation_drift_turn.h"
#include "game/level/level_scene_contract.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/map_block.h"
#include "game/map/utility.h"

namespace mr {
namespace {

// Hard: a request from 1 or more before the centre is too early, past it too late.
constexpr float TOO_EARLY_DISTANCE = 1.0f;
// Extreme: from this far away the car only swerves towards the wall.
constexpr float EXTREME_SWERVE_DISTANCE = 1.5f;
// Extreme's turn angles, with the band that counts as a clean quarter turn.
constexpr float EXTREME_MIN_ANGLE = 61.0f;
constexpr float EXTREME_MAX_ANGLE = 120.0f;
constexpr float CLEAN_FROM = 80.0f;
constexpr float CLEAN_TO = 100.0f;
// How close to its band's edges a scripted tap stays, world units.
constexpr float TAP_MARGIN = 0.005f;

constexpr float HEAD_ON_TOLERANCE = 20.0f;
constexpr float SIDE_TOLERANCE = 30.0f;
constexpr float HEAD_ON_RECOVERY_DURATION = 0.5f;
constexpr float RECOVERY_DURATION = 1.0f;

float SignedAngle(const Vec3& from, const Vec3& to) { return Vec3::SignedAngle(from, to, Vec3::Up()); }

float Snapped(float angle) { return angle >= CLEAN_FROM && angle <= CLEAN_TO ? 90.0f : angle; }

}  // namespace

void PlayerCarController_Hard::Start() {
  PlayerCarController::Start();
  auto turn = std::make_unique<CarAnimation_DriftTurn>(*this);
  driftTurn = turn.get();
  turnAnim = std::move(turn);
  recoverAnim = std::make_unique<PathRecoverAnimation>(*this);
}

void PlayerCarController_Hard::ResetStartPosition(const Vec3& direction, Vec2i startCoords) {
  if (recoverAnim) recoverAnim->AbortAnimation();
  pendingAutomaticTurn.Reset();
  PlayerCarController::ResetStartPosition(direction, startCoords);
}

bool PlayerCarController_Hard::IsInAnimation() const {
  return (turnAnim && turnAnim->IsInAnimation()) || (recoverAnim && recoverAnim->IsInAnimation());
}

// Turn rating ------------------------------------------------------------------------------

void PlayerCarController_Hard::DecideTurnAngle(float distance, TurnQuality& turnQuality, TurnType& turnType,
                                               float& turnAngle) const {
  DecideTurnAngle(Difficulty(), distance, turnQuality, turnType, turnAngle);
}

void PlayerCarController_Hard::DecideTurnAngle(GameDifficulty difficulty, float distance, TurnQuality& turnQuality,
                                               TurnType& turnType, float& turnAngle) {
  if (difficulty != GameDifficulty::Extreme) {
    turnType = TurnType::TPDistance;
    turnAngle = 90;
    if (distance >= TOO_EARLY_DISTANCE) {
      turnQuality = TurnQuality::TooEarly;
    } else if (distance >= 0) {
      turnQuality = TurnQuality::Normal;
    } else {
      turnQuality = TurnQuality::TooLate;
    }
    return;
  }
  // Extreme: the distance bends the turn itself, and every turn counts as too late, however
  // clean: the hardest difficulty pays only the late-turn score.
  turnQuality = TurnQuality::TooLate;
  if (distance >= EXTREME_SWERVE_DISTANCE) {
    turnType = TurnType::SideCollision;
    turnAngle = SIDE_COLLISION_ANGLE;
  } else if (distance >= 1) {
    turnType = TurnType::TPDistance;
    turnAngle = Snapped(Utility::Remap(90, EXTREME_MIN_ANGLE, 1, EXTREME_SWERVE_DISTANCE, distance));
  } else if (distance >= 0) {
    turnType = TurnType::TPDistance;
    turnAngle = Snapped(Utility::InverseRemap(EXTREME_MAX_ANGLE, 90, 0, 1, distance));
  } else {
    turnType = TurnType::TooLate;
    turnAngle = SIDE_COLLISION_ANGLE;
  }
}

float PlayerCarController_Hard::GetTurnDistance(MapBlock*& turningPointBlock) const {
  turningPointBlock = nullptr;
  if (!currBlock || !levelMap) return -1;
  return GetDistanceToTurningPointBlock(Utility::ClampDirectionVector2(movingDirection), turningPointBlock);
}

float PlayerCarController_Hard::TurnForwardTravel(float speed, float turnDirectionPreset,
                                                  float turnDirectionAnimPercent) {
  // The sweep starts with a head start of preset x 90 degrees and turns linearly to 90 within
  // (1 - preset) of its duration; the forward part of the travel is the integral of its cosine.
  float sweep = turnDirectionAnimPercent * TURN_DURATION;
  if (speed <= 0 || sweep <= 0 || turnDirectionPreset >= 1) return 0;
  float preset = std::max(0.0f, turnDirectionPreset);
  return speed * sweep * (2.0f / PI) * (1.0f - std::sin(preset * PI / 2));
}

float PlayerCarController_Hard::IdealTurnDistance(GameDifficulty difficulty, float speed, float turnDirectionPreset,
                                                  float turnDirectionAnimPercent, float frontEndOffset,
                                                  float stepSeconds) {
  // Centred: the origin ends its sweep on the crossing's centre line. A tap reaches the car
  // before its frame update, so the sweep turns the direction of travel in the frame of the tap.
  float step = std::max(0.0f, speed * stepSeconds);
  float centred = TurnForwardTravel(speed, turnDirectionPreset, turnDirectionAnimPercent) - frontEndOffset;
  // The distance is seen once a step: a tap lands up to a step's travel below the threshold.
  bool extreme = difficulty == GameDifficulty::Extreme;
  float from = (extreme ? EXTREME_CLEAN_FROM : 0.0f) + step + TAP_MARGIN;
  float to = (extreme ? EXTREME_CLEAN_TO : TOO_EARLY_DISTANCE) - TAP_MARGIN;
  if (from > to) return (from + to) / 2;
  return Clamp(centred + step / 2, from, to);
}

float PlayerCarController_Hard::FrontEndOffset() const {
  const GameObject* front = frontEnd.Get();
  if (!front) return 0;
  return Vec3::Dot(front->transform.Position() - GetTransform().Position(), GetTransform().Forward());
}

float PlayerCarController_Hard::GetIdealTurnDistance(float frameSeconds) const {
  // The car moves once a physics step, the distance is looked at once a frame.
  return IdealTurnDistance(Difficulty(), maxSpeed, turnDirectionPreset, turnDirectionAnimPercent, FrontEndOffset(),
                           std::max(frameSeconds, Time::FixedDeltaTime()));
}

// Turn requests ----------------------------------------------------------------------------

void PlayerCarController_Hard::TurnLeft() { RequestTurn(Vec3::Left()); }

void PlayerCarController_Hard::TurnRight() { RequestTurn(Vec3::Right()); }

void PlayerCarController_Hard::RequestTurn(const Vec3& sense) {
  if (!driftTurn || !currBlock || isCaught) return;
  // The turn buttons are off while a recovery runs; a request that comes another way waits too.
  if (recoverAnim->IsInAnimation()) return;
  if (turnAnim->IsInAnimation()) turnAnim->AbortAnimation();
  pendingAutomaticTurn.Reset();
  float quarter = sense == Vec3::Left() ? -90.0f : 90.0f;
  if (isStuck) {
    if (MapBlock* road = RoadUnderFrontEnd()) currBlock = road;
    carDirection = GetClampedDirAfterTurn(Utility::ClampDirectionVector2(movingDirection), quarter);
    StartDriftTurn(TurnType::StuckEscape, movingDirection, sense, 90);
    throttle = 1;
    isStuck = false;
    return;
  }
  MapBlock* tp = nullptr;
  float distance = GetTurnDistance(tp);
  if (!tp) {
    StartDriftTurn(TurnType::StuckEscape, movingDirection, sense, 90);
  } else {
    TurnQuality quality;
    TurnType type;
    float angle;
    DecideTurnAngle(distance, quality, type, angle);
    if (Log::DebugEnabled()) {
      Log::Debug(GetGameObject()->Name() + " turn request " + Format::F(distance, 3) + " before " +
                 tp->GetMapCoords().ToString() + ": " + TurnTypeName(type) + " " + Format::F(angle, 1));
    }
    if (LevelSceneContract* scene = levelSceneManager.Get()) scene->Turned(tp, quality);
    if (type == TurnType::TPDistance && !tp->CanMove(GetClampedDirAfterTurn(movingDirection, quarter))) {
      // No road on that side: the car swerves into the wall.
      type = TurnType::SideCollision;
      angle = SIDE_COLLISION_ANGLE;
    }
    StartDriftTurn(type, movingDirection, sense, angle);
  }
  isStuck = false;
}

void PlayerCarController_Hard::StartDriftTurn(TurnType type, const Vec3& startDirection, const Vec3& sense,
                                              float angle) {
  driftTurn->StartAnimation(type, currBlock->GetMapCoords(), startDirection, sense, 1, angle, TURN_DURATION);
}

// Blocks -----------------------------------------------------------------------------------

bool PlayerCarController_Hard::IsValidForNextBlock(MapBlock* current, MapBlock* newBlock) const {
  // A drift sweeps the car's body over the corner of a crossing: the trigger of a block two
  // steps away may be touched while the front is still in the current block.
  if (!current) return true;
  if (Utility::Distance(current->GetMapCoords(), newBlock->GetMapCoords()) == 1) return true;
  Vec3 front = FrontEndPosition();
  if (!current->IsPositionIncluded(front)) return true;
  return newBlock->IsPositionIncluded(front);
}

void PlayerCarController_Hard::EnteredBlock(MapBlock* block) {
  if (isCaught || !IsValidForNextBlock(currBlock.Get(), block)) return;
  prevBlock = currBlock;
  currBlock = block;
  if (!recoverAnim->IsInAnimation()) ConsiderCarDirectionChange();
  pendingAutomaticTurn.Reset();
  if (IsLevelStarted() && (autoDrivingMode || !didFirstTurn) && block->HasTurningPoint()) {
    // The block changes as the front end crosses into the crossing, a whole half cell before its
    // centre: a quarter turn from there cuts the corner into the building. The car turns by
    // itself where a good player would tap instead.
    pendingAutomaticTurn = block;
  }
}

void PlayerCarController_Hard::UpdatePendingAutomaticTurn() {
  MapBlock* block = pendingAutomaticTurn.Get();
  if (!block) return;
  if (block != currBlock.Get() || recoverAnim->IsInAnimation()) {
    pendingAutomaticTurn.Reset();
    return;
  }
  MapBlock* tp = nullptr;
  float distance = GetTurnDistance(tp);
  // An automatic turn is always a clean quarter turn, as on Hard.
  float ideal = IdealTurnDistance(GameDifficulty::Hard, maxSpeed, turnDirectionPreset, turnDirectionAnimPercent,
                                  FrontEndOffset(), std::max(Time::DeltaTime(), Time::FixedDeltaTime()));
  if (tp == block && distance > ideal) return;
  pendingAutomaticTurn.Reset();
  AutomaticTurn(block);
}

void PlayerCarController_Hard::AutomaticTurn(MapBlock* block) {
  if (!driftTurn) return;
  if (turnAnim->IsInAnimation()) turnAnim->AbortAnimation();
  Vec3 sense = GetRandomTurnDirection(Utility::ClampDirectionVector2(movingDirection), *block);
  driftTurn->StartAnimation(TurnType::TPDistance, currBlock->GetMapCoords(), carDirection, sense, 1, 90, TURN_DURATION);
}

// Walls ------------------------------------------------------------------------------------

void PlayerCarController_Hard::Collision(const mr::Collision& collision) {
  MapBlock* collBlock = collision.gameObject ? collision.gameObject->GetComponent<MapBlock>() : nullptr;
  if (!collBlock || collision.contacts.empty()) return;
  const Vec3& normal = collision.contacts.front().normal;
  Vec3 n = Utility::ClampDirectionVector2(normal);
  if (collBlock->blockType == MapBlockType::Wall && !collBlock->IsCollisionSideMatched(n)) return;
  collBlock->TurnOnForceFields(normal);
  if (turnAnim && turnAnim->IsInAnimation()) {
    if (!currBlock || !currBlock->IsPositionIncluded(FrontEndPosition())) {
      if (MapBlock* road = RoadUnderFrontEnd()) currBlock = road;
    }
    Collision_TA(collBlock, n);
  } else if (recoverAnim && recoverAnim->IsInAnimation()) {
    return;
  } else {
    Collision_NORA_NOTA(collBlock, n);
  }
}

void PlayerCarController_Hard::Collision_TA(MapBlock* /*collBlock*/, const Vec3& n) {
  if (turnAnim->turnAnimInfo.turnType == TurnType::StuckEscape) return;
  turnAnim->AbortAnimation();
  float a = SignedAngle(movingDirection, n);
  float r = SignedAngle(movingDirection, turnAnim->turnAnimInfo.destDirection);
  TurnType type;
  Vec3 sense = Vec3::Left();
  float duration = RECOVERY_DURATION;
  if (Approximately(std::fabs(a), HEAD_ON_TOLERANCE, 180)) {
    type = TurnType::TA_180;
    duration = HEAD_ON_RECOVERY_DURATION;
  } else if (Approximately(a, SIDE_TOLERANCE, -90)) {
    type = TurnType::TA_LEFT_60_120;
  } else if (Approximately(a, SIDE_TOLERANCE, 90)) {
    type = TurnType::TA_RIGHT_60_120;
    sense = Vec3::Right();
  } else if (a > -160 && a < -120) {
    type = TurnType::TA_LEFT_120_150;
  } else if (a > -60 && a < 0) {
    type = TurnType::TA_LEFT_0_60;
  } else if (a > 120 && a < 160) {
    type = TurnType::TA_RIGHT_120_150;
    sense = Vec3::Right();
  } else if (a > 0 && a < 60) {
    type = TurnType::TA_RIGHT_0_60;
    sense = Vec3::Right();
  } else {
    throw Error("NOT IMPLEMENTED.");
  }
  StartRecovery(type, sense, r, duration);
}

void PlayerCarController_Hard::Collision_NORA_NOTA(MapBlock* /*collBlock*/, const Vec3& n) {
  float a = SignedAngle(movingDirection, n);
  if (Approximately(std::fabs(a), HEAD_ON_TOLERANCE, 180)) {
    throttle = 0;
    isStuck = true;
    return;
  }
  Vec3 sense;
  Vec3 target;
  if (Approximately(a, SIDE_TOLERANCE, -90) || Approximately(a, SIDE_TOLERANCE, 90)) {
    // A graze along a side wall: straighten onto the nearest grid axis.
    sense = a < 0 ? Vec3::Left() : Vec3::Right();
    target = Utility::ClampDirectionVector2(movingDirection);
  } else if ((a > -160 && a < -120) || (a > -60 && a < 0)) {
    sense = Vec3::Left();
    target = carDirection;
  } else if ((a > 120 && a < 160) || (a > 0 && a < 60)) {
    sense = Vec3::Right();
    target = carDirection;
  } else {
    throw Error("NOT IMPLEMENTED.");
  }
  StartRecovery(TurnType::SideCollisionRecover, sense, SignedAngle(movingDirection, target), RECOVERY_DURATION);
}

void PlayerCarController_Hard::StartRecovery(TurnType type, const Vec3& sense, float angle, float duration) {
  recoverAnim->StartAnimation(type, currBlock.Get(), movingDirection, sense, angle, angle, duration);
}

// Turn life --------------------------------------------------------------------------------

void PlayerCarController_Hard::TurnAnimationEnded(CarTurnAnimation& anim) {
  CarController::TurnAnimationEnded(anim);
  LevelSceneContract* scene = levelSceneManager.Get();
  if (anim.GetAnimationType() == CarAnimationType::DriftTurn) {
    if (!didFirstTurn) {
      didFirstTurn = true;
      if (scene) scene->SetTurnButtonEnable(true, true);
    }
  } else if (anim.GetAnimationType() == CarAnimationType::PathRecover) {
    if (scene) scene->SetTurnButtonEnable(true, true);
  }
  Vec3 m = Utility::ClampDirectionVector2(movingDirection);
  if ((m == Vec3::Forward() || m == Vec3::Back()) && PlayerCamPosChangeRequired.HasListeners()) {
    PlayerCamPosChangeRequired.Invoke(m);
  }
}

// Frame, physics step, after frame ---------------------------------------------------------

void PlayerCarController_Hard::Update() {
  if (isPaused || !IsTurnAllowed() || isCaught) return;
  if (recoverAnim && recoverAnim->IsInAnimation()) {
    recoverAnim->UpdateAnimation();
    return;
  }
  UpdatePendingAutomaticTurn();
  if (turnAnim && turnAnim->IsInAnimation()) turnAnim->UpdateAnimation();
  if (!isStuck) DetectStuck();
  if (isStuck) OpenButtonsToEscape();
}

void PlayerCarController_Hard::OpenButtonsToEscape() {
  // Only a turn request frees a stuck car: before the first turn both buttons are still off.
  LevelSceneContract* scene = levelSceneManager.Get();
  if (scene && (!scene->IsLeftTurnButtonEnable() || !scene->IsRightTurnButtonEnable())) {
    scene->SetTurnButtonEnable(true, true);
  }
}

void PlayerCarController_Hard::DetectStuck() {
  Vec3 position = GetTransform().Position();
  if (position != previousStuckPos) {
    stuckStartTime = -1;
    previousStuckPos = position;
    return;
  }
  float now = Time::GameTime();
  if (stuckStartTime < 0) {
    stuckStartTime = now;
    return;
  }
  if (now - stuckStartTime < STUCK_DECISION_INTERVAL) return;
  throttle = 0;
  isStuck = true;
  stuckStartTime = -1;
  if (PhysicsBody* body = GetPhysicsBody()) {
    body->SetVelocity(Vec3::Zero());
    body->SetAngularVelocity(Vec3::Zero());
  }
}

void PlayerCarController_Hard::FixedUpdate() {
  if (isPaused || isCaught) return;
  if (recoverAnim && recoverAnim->IsInAnimation()) {
    MoveInRecovery();
  } else if (throttle > 0) {
    MoveStraight(maxSpeed);
  }
}

void PlayerCarController_Hard::MoveInRecovery() {
  const PathRecoverAnimation& recovery = *recoverAnim;
  float t = recovery.animDuration > 0 ? Clamp01((Time::GameTime() - recovery.startTime) / recovery.animDuration) : 1;
  float s = throttle * maxSpeed * Time::FixedDeltaTime();
  const Vec3& d = recovery.turnAnimInfo.destDirection;
  const Vec3& from = recovery.startPosition;
  Vec3 line = recovery.animBlock ? recovery.animBlock->GetPosition() : recovery.endPosition;
  Transform& transform = GetTransform();
  Vec3 p = transform.Position();
  if (d == Vec3::Forward()) {
    p = {Lerp(from.x, line.x, t), p.y, p.z + s};
  } else if (d == Vec3::Back()) {
    p = {Lerp(from.x, line.x, t), p.y, p.z - s};
  } else if (d == Vec3::Left()) {
    p = {p.x - s, p.y, Lerp(from.z, line.z, t)};
  } else if (d == Vec3::Right()) {
    p = {p.x + s, p.y, Lerp(from.z, line.z, t)};
  } else {
    return;
  }
  transform.SetPosition(p);
}

void PlayerCarController_Hard::LateUpdate() {
  if (!isPaused && !isCaught) UpdateSteer();
}

// Contacts ---------------------------------------------------------------------------------

void PlayerCarController_Hard::OnTriggerEnter(Collider& other) {
  CarController::OnTriggerEnter(other);
  GameObject* object = other.GetGameObject();
  if (object->CompareTag("Road") || object->CompareTag("TurningPoint")) {
    if (MapBlock* block = object->GetComponent<MapBlock>()) EnteredBlock(block);
    return;
  }
  // The hard car has no turn-zone handling: "TurnZone", "NotTurnZone" and "BestTurnTrigger" are
  // passed by.
  if (ReportPickUpOrGoal(*object)) AutomaticTurn(currBlock.Get());
}

void PlayerCarController_Hard::OnCollisionEnter(const mr::Collision& collision) {
  CarController::OnCollisionEnter(collision);
  GameObject* other = collision.gameObject;
  if (!other) return;
  if (other->CompareTag("PoliceCar")) {
    if (turnAnim && turnAnim->IsInAnimation()) turnAnim->AbortAnimation();
    StartCaughtRoll();
    isCaught = true;
  } else if (other->CompareTag("Wall") || other->CompareTag("Block")) {
    Collision(collision);
  }
}

// Pause ------------------------------------------------------------------------------------

void PlayerCarController_Hard::Pause() {
  if (isPaused) throw Error("already paused.");
  isPaused = true;
  pausedTime = Time::GameTime();
  if (turnAnim) turnAnim->PauseAnimation();
  if (recoverAnim) recoverAnim->PauseAnimation();
  PausePhysicsBody();
  PauseWheelDust();
}

void PlayerCarController_Hard::Resume() {
  if (!isPaused) throw Error("cannot resume.");
  isPaused = false;
  if (turnAnim) turnAnim->ResumeAnimation();
  if (recoverAnim) recoverAnim->ResumeAnimation();
  ResumePhysicsBody();
  ResumeWheelDust();
}

}  // namespace mr
