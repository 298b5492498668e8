/*
 * Drives the player's car in straight physics steps between intersections and along a Bezier curve
 * while it turns. Trigger contacts supply the current block and, after the first turn, the turn
 * zone that opens the buttons; an accepted tap starts the curve and closes them again. When the
 * curve ends, the next intersection ahead is looked up and its zone lit, ready for the next tap.
 * Start must run before any turn, because it creates the animation that requested and automatic
 * turns share.
 */
#include "game/cars/player_car_controller_easy.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/cars/car_animation_bezier_turn.h"
#include "game/level/level_scene_contract.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/map_block.h"
#include "game/map/utility.h"

namespace mr {

void PlayerCarController_Easy::Start() {
  PlayerCarController::Start();
  auto turn = std::make_unique<CarAnimation_BezierTurn>(*this);
  // The typed pointer is taken before the move, which leaves turn empty.
  bezierTurn = turn.get();
  turnAnim = std::move(turn);
}

void PlayerCarController_Easy::ResetStartPosition(const Vec3& direction, Vec2i startCoords) {
  // The zone is switched off while turnPointBlock still refers to its block; after the reset
  // nothing here could find the lit block again.
  if (MapBlock* lit = turnPointBlock.Get()) lit->SwitchOffTurnZone();
  turnPointBlock.Reset();
  turnZone.Reset();
  PlayerCarController::ResetStartPosition(direction, startCoords);
}

bool PlayerCarController_Easy::IsInAnimation() const { return turnAnim && turnAnim->IsInAnimation(); }

// Turn requests ----------------------------------------------------------------------------

void PlayerCarController_Easy::TurnLeft() { RequestTurn(Vec3::Left()); }

void PlayerCarController_Easy::TurnRight() { RequestTurn(Vec3::Right()); }

void PlayerCarController_Easy::RequestTurn(const Vec3& sense) {
  LevelSceneContract* scene = levelSceneManager.Get();
  if (!scene || !bezierTurn) return;
  bool left = sense == Vec3::Left();
  // The button state is the gate for a tap: a request for a closed side is dropped before anything
  // changes.
  if (left ? !scene->IsLeftTurnButtonEnable() : !scene->IsRightTurnButtonEnable()) return;
  float distance = GetDistanceToTurnZone(movingDirection);
  bezierTurn->StartAnimation(currBlock.Get(), movingDirection, sense, Difficulty(), distance);
  PlayTireSkid();
  // The turn belongs to the crossing the curve goes through, also when it is asked for on the
  // road just before it.
  MapBlock* reported = currBlock.Get();
  // Read only after StartAnimation, so that it describes the new turn. A cell outside the map or
  // without a block leaves currBlock as the reported one.
  Vec2i turnCell = bezierTurn->turnAnimInfo.turnCoords;
  if (levelMap && levelMap->IsInside(turnCell)) {
    if (MapBlock* block = levelMap->GetMapCell(turnCell)->mapBlock.Get()) reported = block;
  }
  scene->Turned(reported, TurnQuality::Perfect);
  // With both buttons closed, a second tap fails the check above while this turn runs.
  scene->SetTurnButtonEnable(false, false);
}

// Unlike RequestTurn, this checks no button and reports no turn to the scene, so the turn gets no
// rating. The block is dereferenced and must not be null.
void PlayerCarController_Easy::AutomaticTurn(MapBlock* block, float zoneDistance) {
  if (IsInAnimation()) turnAnim->AbortAnimation();
  Vec3 sense = GetRandomTurnDirection(Utility::ClampDirectionVector2(movingDirection), *block);
  bezierTurn->StartAnimation(block, carDirection, sense, Difficulty(), zoneDistance);
  PlayTireSkid();
}

float PlayerCarController_Easy::GetDistanceToTurnZone(const Vec3& movingDir) const {
  const GameObject* zone = turnZone.Get();
  if (!zone) return CarAnimation_BezierTurn::CURVE_START_DISTANCE;
  Vec3 dir = Utility::ClampDirectionVector2(movingDir);
  Vec3 centre = zone->transform.Position();
  Vec3 front = FrontEndPosition();
  if (dir == Vec3::Forward()) return centre.z - front.z;
  // Back runs towards smaller z, so the operands swap: a front end at z 10.5 and a centre at z 10
  // give 0.5 ahead, and at z 9.8 the result is -0.2, already past.
  if (dir == Vec3::Back()) return front.z - centre.z;
  if (dir == Vec3::Right()) return centre.x - front.x;
  if (dir == Vec3::Left()) return front.x - centre.x;
  throw Error("invalid direction..." + Format::Vector(movingDir));
}

// Turn life --------------------------------------------------------------------------------

void PlayerCarController_Easy::TurnAnimationStarted(CarTurnAnimation& anim) {
  CarController::TurnAnimationStarted(anim);
}

void PlayerCarController_Easy::TurnAnimationEnded(CarTurnAnimation& anim) {
  CarController::TurnAnimationEnded(anim);
  if (anim.GetAnimationType() == CarAnimationType::DriftTurn) {
    didFirstTurn = true;
    PrepareNextIntersection();
  }
  if (movingDirection == Vec3::Forward() || movingDirection == Vec3::Back()) {
    if (PlayerCamPosChangeRequired.HasListeners()) PlayerCamPosChangeRequired.Invoke(movingDirection);
  }
  // HitWall leaves the throttle at 0. The curve moves the car regardless, but straight driving
  // needs it back once the curve ends.
  if (throttle == 0) throttle = 1;
}

void PlayerCarController_Easy::PrepareNextIntersection() {
  // The zone of the intersection just left must not stay lit: driving into it later from
  // another road would open the buttons for an intersection that is not the one ahead.
  if (MapBlock* previous = turnPointBlock.Get()) previous->SwitchOffTurnZone();
  turnPointBlock = GetTurningPointBlockAhead(movingDirection);
  // Without an intersection ahead turnPointBlock stays empty, and OnTriggerEnter then opens no
  // buttons.
  if (MapBlock* next = turnPointBlock.Get()) next->SwitchOnTurnZone(movingDirection);
}

// Frame, physics step, after frame ---------------------------------------------------------

void PlayerCarController_Easy::Update() {
  if (isPaused || !IsTurnAllowed() || isCaught) return;
  if (IsInAnimation()) turnAnim->UpdateAnimation();
}

void PlayerCarController_Easy::FixedUpdate() {
  if (isPaused || isCaught) return;
  if (IsInAnimation()) {
    // The curve sets the position directly and ignores the throttle, which lets a car stopped at a
    // wall turn away.
    GetTransform().SetPosition(bezierTurn->GetCurvePoint());
  } else if (throttle > 0) {
    MoveStraight(maxSpeed);
  }
}

void PlayerCarController_Easy::LateUpdate() {
  if (!isPaused && !isCaught) UpdateSteer();
}

// Contacts ---------------------------------------------------------------------------------

void PlayerCarController_Easy::OnTriggerEnter(Collider& other) {
  CarController::OnTriggerEnter(other);
  GameObject* object = other.GetGameObject();
  LevelSceneContract* scene = levelSceneManager.Get();
  if (object->CompareTag("Road") || object->CompareTag("TurningPoint")) {
    if (MapBlock* block = object->GetComponent<MapBlock>()) EnteredBlock(block);
  } else if (object->CompareTag("TurnZone")) {
    // Before the first turn the car steers itself, so entering a zone must not open the buttons
    // yet.
    if (IsTurnAllowed() && didFirstTurn && turnPointBlock) {
      SetTurnButtonEnable(turnPointBlock.Get());
      turnZone = object;
    }
  } else if (object->CompareTag("NotTurnZone")) {
    // A car caught in the middle of a turn stands with its travel between grid directions:
    // there is no intersection ahead of it to prepare.
    if (IsTurnAllowed() && didFirstTurn && !isCaught) PassedIntersection();
  } else if (object->CompareTag("BestTurnTrigger")) {
    if (scene) scene->BestTurnTriggerEntered();
  } else if (ReportPickUpOrGoal(*object)) {
    // The road ends right behind the end point, so the turn starts here with distance 0, as if the
    // front end were at the zone's centre.
    AutomaticTurn(currBlock.Get(), 0);
  }
}

void PlayerCarController_Easy::EnteredBlock(MapBlock* block) {
  if (isCaught) return;
  prevBlock = currBlock;
  currBlock = block;
  ConsiderCarDirectionChange();
  // Once the first turn has ended, a crossing no longer triggers a turn by itself unless
  // autoDrivingMode is set.
  if (IsLevelStarted() && (autoDrivingMode || !didFirstTurn) && block->HasTurningPoint()) {
    AutomaticTurn(block, AUTOMATIC_TURN_DISTANCE);
  }
}

void PlayerCarController_Easy::PassedIntersection() {
  if (MapBlock* block = turnPointBlock.Get()) block->SwitchOffTurnZone();
  if (LevelSceneContract* scene = levelSceneManager.Get()) scene->SetTurnButtonEnable(false, false);
  // During a turn the travel direction is not final, so the search ahead is left to
  // TurnAnimationEnded.
  if (IsInAnimation()) return;
  turnPointBlock = GetTurningPointBlockAhead(movingDirection);
  if (MapBlock* next = turnPointBlock.Get()) next->SwitchOnTurnZone(movingDirection);
}

void PlayerCarController_Easy::OnCollisionEnter(const Collision& collision) {
  CarController::OnCollisionEnter(collision);
  GameObject* other = collision.gameObject;
  if (!other) return;
  if (other->CompareTag("PoliceCar")) {
    if (IsInAnimation()) turnAnim->AbortAnimation();
    StartCaughtRoll();
    // From here on Update, FixedUpdate and LateUpdate return early, so the car is no longer driven
    // or steered.
    isCaught = true;
  } else if (other->CompareTag("Wall") || other->CompareTag("Block")) {
    // Wall contact during a turn is ignored, as the curve is already carrying the car onto its new
    // road.
    if (!IsInAnimation()) HitWall();
  }
}

void PlayerCarController_Easy::HitWall() {
  throttle = 0;
  // The front end may already be over the next road; the side blocks tested for the buttons must
  // be those of the cell the car will turn from.
  if (MapBlock* road = RoadUnderFrontEnd()) currBlock = road;
  // Opens the buttons without a turn zone, since a stopped car cannot drive into one and needs a
  // turn to get going again.
  SetTurnButtonEnable(currBlock.Get());
}

// Pause ------------------------------------------------------------------------------------

void PlayerCarController_Easy::Pause() {
  if (isPaused) Log::Error("already paused.");
  isPaused = true;
  pausedTime = Time::GameTime();
  if (turnAnim) turnAnim->PauseAnimation();
  PausePhysicsBody();
  PauseWheelDust();
}

void PlayerCarController_Easy::Resume() {
  if (!isPaused) Log::Error("cannot resume.");
  isPaused = false;
  if (turnAnim) turnAnim->ResumeAnimation();
  ResumePhysicsBody();
  ResumeWheelDust();
}

}  // namespace mr
