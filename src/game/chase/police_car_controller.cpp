#include "game/chase/police_car_controller.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "game/cars/car_body_roll_animation.h"
#include "game/cars/policar_car_animation_turn.h"
#include "game/cars/wheel_controller.h"
#include "game/chase/shortest_path_finder.h"
#include "game/core/game_manager.h"
#include "game/core/sound_manager.h"
#include "game/level/level_scene_contract.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/map_block.h"
#include "game/map/utility.h"

namespace mr {

PoliceCarController::PoliceCarController() = default;
PoliceCarController::~PoliceCarController() = default;

std::string PoliceCarController::carName() const { return "PoliceCar[" + std::to_string(policeCarNo) + "]"; }

// Set-up -------------------------------------------------------------------------------------

void PoliceCarController::SetStartValues(int carNo, LevelSceneContract* sceneManager, const Vec3& direction,
                                         Vec2i startCoords) {
  policeCarNo = carNo;
  CarController::SetStartValues(sceneManager, direction, startCoords);
  PlaceBesideLane(direction);
}

void PoliceCarController::ResetStartPosition(const Vec3& direction, Vec2i startCoords) {
  if (chasingPathUpdater) StopRoutine(chasingPathUpdater);
  if (rollRoutine) StopRoutine(rollRoutine);
  isChasingOn = false;
  isPlayerCaught = false;
  isFindingPath = false;
  didFirstTurn = false;
  chasingPath.reset();
  if (turnAnim) turnAnim->AbortAnimation();
  if (rollAnim) rollAnim->AbortAnimation();
  CarController::ResetStartPosition(direction, startCoords);
  PlaceBesideLane(direction);
}

void PoliceCarController::PlaceBesideLane(const Vec3& direction) {
  // Odd and even cars stand on opposite sides of the lane and first turn towards their own side,
  // so that a pack of cars fans out at the first crossing.
  bool odd = policeCarNo % 2 != 0;
  float side = LaneSide();
  Vec3 position = GetTransform().Position();
  bool alongZ = direction == Vec3::Forward() || direction == Vec3::Back();
  if (alongZ) {
    position.x += side * positionOffset;
  } else {
    position.z -= side * positionOffset;
  }
  // Put there at once: the step from the cell's centre must not be swept as a move.
  if (auto* body = GetGameObject()->GetComponent<PhysicsBody>()) {
    body->Teleport(position);
  } else {
    GetTransform().SetPosition(position);
  }
  bool rightOrForward = direction == Vec3::Right() || direction == Vec3::Forward();
  firstTurnDirection = (odd == rightOrForward) ? Vec3::Right() : Vec3::Left();
}

void PoliceCarController::SetPoliceCars(const std::vector<PoliceCarController*>& policeCars) {
  otherCars.clear();
  for (size_t i = 0; i < policeCars.size(); ++i) {
    if (static_cast<int>(i) != policeCarNo) otherCars.push_back(policeCars[i]);
  }
}

void PoliceCarController::LevelStarted() { CarController::LevelStarted(); }

void PoliceCarController::PlayerGotCaught() {
  if (turnAnim) turnAnim->AbortAnimation();
  isPlayerCaught = true;
}

void PoliceCarController::Pause() {
  if (isPaused) throw Error("already paused.");
  isPaused = true;
  pausedTime = Time::GameTime();
  if (turnAnim) turnAnim->PauseAnimation();
  PausePhysicsBody();
  for (const Ref<WheelController>& wheel : wheels) {
    if (wheel) wheel->PauseDust();
  }
}

void PoliceCarController::Resume() {
  if (!isPaused) throw Error("cannot resume.");
  isPaused = false;
  if (turnAnim) turnAnim->ResumeAnimation();
  ResumePhysicsBody();
  for (const Ref<WheelController>& wheel : wheels) {
    if (wheel) wheel->ResumeDust();
  }
}

// Siren ---------------------------------------------------------------------------------------

bool PoliceCarController::SoundEffectsOn() {
  // Developer scenes run without the persistent managers: their sirens follow the default setting.
  return GameManager::instance ? GameManager::instance->gameSettings.soundEffectOn : true;
}

void PoliceCarController::PlaySiren() {
  if (SoundEffectsOn() && sirenSfx && !sirenSfx->IsPlaying()) sirenSfx->Play();
}

void PoliceCarController::StopSiren() {
  if (sirenSfx && sirenSfx->IsPlaying()) sirenSfx->Pause();
}

void PoliceCarController::FadeOutSiren(float fadeTime) {
  if (!sirenSfx) return;
  if (!SoundEffectsOn()) {
    sirenSfx->Stop();
    return;
  }
  // A second fade would take the half-faded volume as the one to restore.
  bool fading = Engine::Current().Routines().IsRunning(sirenFade);
  if (sirenSfx->IsPlaying() && !fading) sirenFade = StartRoutine(FadeSiren(fadeTime));
}

Routine PoliceCarController::FadeSiren(float fadeTime) {
  float startVolume = sirenSfx->Volume();
  while (sirenSfx && sirenSfx->Volume() > 0) {
    float step = fadeTime > 0 ? startVolume * Time::DeltaTime() / fadeTime : startVolume;
    sirenSfx->SetVolume(sirenSfx->Volume() - step);
    co_await NextFrame{};
  }
  if (sirenSfx) {
    sirenSfx->Stop();
    sirenSfx->SetVolume(startVolume);
  }
}

void PoliceCarController::PlayCrash() {
  // The crash is an effect like any other (the siren keeps its own source).
  if (SoundManager* sounds = SoundManager::instance) sounds->PlaySingle(carCrashAudioClip);
}

// Queries -------------------------------------------------------------------------------------

bool PoliceCarController::IsInAnimation() const { return turnAnim && turnAnim->IsInAnimation(); }

TurnAnimInfo PoliceCarController::GetTurnAnimInfo() const {
  if (IsInAnimation()) return turnAnim->GetTurnAnimInfo();
  return TurnAnimInfo(TurnType::TPDistance, location(), carDirection);
}

void PoliceCarController::SetPath(std::shared_ptr<Path> path) {
  chasingPath = std::move(path);
  isChasingOn = true;
}

std::optional<TurnInfo> PoliceCarController::GetClosestTurnDirection(const Vec3& direction, const MapBlock& turnBlock,
                                                                     Vec2i playerCoords) {
  const TurningPoint* tp = turnBlock.GetTurningPoint();
  if (!tp) return std::nullopt;
  Vec2i cell = turnBlock.GetMapCoords();
  const Vec3 candidates[3] = {Utility::ClampDirectionVector(GridDirection::Rotate(direction, -90.0f)),
                              Utility::ClampDirectionVector(GridDirection::Rotate(direction, 90.0f)), direction};
  turnDirectionList.clear();
  for (const Vec3& d : candidates) {
    if (!tp->HasDirection(d)) continue;
    Vec2i beyond = ShortestPathFinder::GetNextCoords(d, cell);
    turnDirectionList.emplace_back(d, beyond, Utility::Distance(playerCoords, beyond));
  }
  const TurnInfo* best = nullptr;
  for (const TurnInfo& t : turnDirectionList) {
    if (!best || t.distance < best->distance) best = &t;
  }
  if (!best) return std::nullopt;
  return *best;
}

// Frames --------------------------------------------------------------------------------------

void PoliceCarController::Start() {
  carPhysicsBody = GetGameObject()->GetComponent<PhysicsBody>();
  if (carPhysicsBody) carPhysicsBody->SetFreezeRotation(true);
  turnAnim = std::make_unique<PolicarCarAnimation_Turn>(*this);
  rollAnim = std::make_unique<CarBodyRollAnimation>(*this);
  sirenSfx = GetGameObject()->GetComponent<AudioSource>();
  if (SoundEffectsOn() && sirenSfx && !sirenSfx->IsPlaying()) {
    sirenSfx->SetPitch(Random::Range(SIREN_MIN_PITCH, SIREN_MAX_PITCH));
    if (!sirenAudioClips.empty()) {
      size_t n = sirenAudioClips.size();
      sirenSfx->SetClip(sirenAudioClips[static_cast<size_t>(policeCarNo < 0 ? 0 : policeCarNo) % n]);
    }
    sirenSfx->Play();
  }
  currPathUpdateInterval = chasingPathUpdateInterval;
}

bool PoliceCarController::ChaseOn() const {
  return levelSceneManager && !isPlayerCaught && !levelSceneManager->IsPlayerCaught() &&
         levelSceneManager->DidPlayerCarFirstTurn();
}

void PoliceCarController::Update() {
  if (isPaused) return;
  if (!ChaseOn()) return;
  if (chasingType == ChasingType::ForecastChasing && didFirstTurn) {
    if (currPathUpdateInterval > 0) currPathUpdateInterval -= Time::DeltaTime();
    if (currPathUpdateInterval <= 0 && !isFindingPath) chasingPathUpdater = StartRoutine(UpdateChasingPath());
  }
  // Forecasting cars get stuck too (held up at a crossing they reached before the player's first
  // turn, or by another car) and have no other way out: they escape the same way.
  if (chasingType == ChasingType::BehindChasing || chasingType == ChasingType::ForecastChasing) StuckHandling();
  if (IsInAnimation()) turnAnim->UpdateAnimation();
}

void PoliceCarController::FixedUpdate() {
  if (isPaused || isPlayerCaught) return;
  CheckBlockChange();
  MoveStraight(didFirstTurn ? maxSpeed : startSpeed);
  if (throttle > 0 && !IsInAnimation()) KeepLane();
}

float PoliceCarController::LaneSide() const { return policeCarNo % 2 != 0 ? 1.0f : -1.0f; }

void PoliceCarController::KeepLane() {
  // A turn's arc depends on the car's speed, so it ends a little off the car's line; steered back
  // gently, the car never scrapes along the buildings and catches on a corner.
  const LevelMap* map = levelMap.Get();
  int axis = GridDirection::IndexOf(carDirection);
  if (!map || !currBlock || axis < 0 || movingDirection != carDirection) return;
  Vec3 centre = map->GetMapCellPosition(location());
  Transform& t = GetTransform();
  Vec3 p = t.Position();
  bool alongZ = axis < 2;
  float& lateral = alongZ ? p.x : p.z;
  // Of the two lines positionOffset either side of the centre line, the nearer one.
  float line = alongZ ? centre.x : centre.z;
  float target = lateral >= line ? line + positionOffset : line - positionOffset;
  float step = LANE_KEEPING_SPEED * Time::FixedDeltaTime();
  float error = target - lateral;
  if (std::fabs(error) < 1e-4f) return;
  lateral += error > step ? step : (error < -step ? -step : error);
  t.SetPosition(p);
}

void PoliceCarController::LateUpdate() {
  if (isPaused || isPlayerCaught) return;
  UpdateSteer();
}

void PoliceCarController::StuckHandling() {
  Vec3 position = GetTransform().Position();
  if (position != previousStuckPos) {
    stuckStartTime = -1;
    previousStuckPos = position;
    return;
  }
  if (stuckStartTime < 0) stuckStartTime = Time::GameTime();
  if (Time::GameTime() - stuckStartTime < STUCK_DECISION_INTERVAL || IsInAnimation()) return;
  Log::Info(carName() + "POLICE CAR STUCK.");
  // movingDirection is a grid direction here up to rounding (no turn runs); snapping keeps the
  // turn's angle table from refusing a vector a hair off the grid.
  Vec3 heading = Utility::ClampDirectionVector2(movingDirection);
  // The escape leaves any plan behind; the car chases behind until the next one.
  isChasingOn = false;
  if (currBlock && currBlock->HasTurningPoint()) {
    std::optional<TurnInfo> closest =
        GetClosestTurnDirection(movingDirection, *currBlock, levelSceneManager->GetPlayerMapCoordinates());
    if (closest && closest->direction != carDirection) StartTurn(location(), heading, closest->direction);
  } else {
    StartTurnSense(location(), heading, Vec3::Left());
  }
  stuckStartTime = -1;
  previousStuckPos = Vec3::Zero();
}

// Chase decisions ----------------------------------------------------------------------------

bool PoliceCarController::StartTurnSense(Vec2i turnCoords, const Vec3& from, const Vec3& sense) {
  if (IsInAnimation()) {
    Log::Debug(carName() + " cannot start a turn while turning.");
    return false;
  }
  turnAnim->StartAnimation(turnCoords, from, sense, turnThrottle, TURN_ANGLE, TURN_DURATION);
  return true;
}

bool PoliceCarController::StartTurn(Vec2i turnCoords, const Vec3& from, const Vec3& newDirection) {
  float angle = 0;
  Vec3 sense;
  GetTurnDirectionAngle(from, newDirection, angle, sense);
  if (sense != Vec3::Left() && sense != Vec3::Right()) return false;  // straight on, or a reversal
  return StartTurnSense(turnCoords, from, sense);
}

void PoliceCarController::TurnNearestPlayer(bool skipOnPlayersCell) {
  if (!currBlock || !currBlock->HasTurningPoint()) return;
  Vec2i player = levelSceneManager->GetPlayerMapCoordinates();
  if (skipOnPlayersCell && currBlock->GetMapCoords() == player) return;
  std::optional<TurnInfo> closest = GetClosestTurnDirection(carDirection, *currBlock, player);
  if (!closest || closest->direction == carDirection) return;
  if (IsInAnimation()) turnAnim->CompleteAnimation();
  StartTurn(location(), carDirection, closest->direction);
}

void PoliceCarController::FirstTurn() {
  // Towards the car's own side when that side is open, else towards the other; a crossing open
  // on neither side is driven straight through. A turn into a closed side would push the car
  // into a building for good.
  Vec3 sense = firstTurnDirection;
  if (!currBlock->CanTurn(carDirection, sense)) sense = -firstTurnDirection;
  if (!currBlock->CanTurn(carDirection, sense)) return;
  StartTurnSense(location(), carDirection, sense);
}

void PoliceCarController::BehindChasing() {
  if (!currBlock || !currBlock->HasTurningPoint()) return;
  if (!didFirstTurn) {
    FirstTurn();
    return;
  }
  TurnNearestPlayer(true);
}

void PoliceCarController::ForecastChasing() {
  if (isChasingOn && chasingPath) {
    if (!chasingPath->IsSynchronized && !chasingPath->SynchronizeWayPoints(location())) {
      isChasingOn = false;
      return;
    }
    std::optional<WayPoint> wayPoint = chasingPath->ConsumeWayPoint();
    if (!wayPoint) {
      isChasingOn = false;
      if (currBlock->IsWallBlock(carDirection)) {
        StartTurnSense(location(), carDirection, GetRandomTurnDirection(carDirection, *currBlock));
      }
      return;
    }
    if (!wayPoint->turnRequired) {
      if (IsInAnimation() || wayPoint->direction == carDirection) return;
      Log::Error(carName() + "invalid direction : " + wayPoint->ToString() + " ::: " + Format::Vector(carDirection));
      return;
    }
    StartTurn(wayPoint->mapCoords, carDirection, wayPoint->direction);
    return;
  }
  if (!currBlock || !currBlock->HasTurningPoint()) return;
  if (!didFirstTurn) {
    FirstTurn();
    return;
  }
  TurnNearestPlayer(false);
}

Routine PoliceCarController::UpdateChasingPath() {
  isFindingPath = true;
  auto path = std::make_shared<Path>();
  bool planned = false;
  try {
    TurnAnimInfo player = levelSceneManager->GetPlayerTurnAnimInfo();
    LevelMapCell* ahead = levelMap->GetTurningPointCellAhead(player.destDirection, player.destCoords);
    path->targetCoords = ahead ? ahead->mapCoords : player.destCoords;
    path->targetDirection = -player.destDirection;
    path->playerCoords = player.destCoords;
    TurnAnimInfo own = GetTurnAnimInfo();
    // Straight on is closed at the crossing ahead: the car turns there before any plan could
    // start, so this plan is skipped and the next one waits a full interval.
    if (own.isTurning || !levelMap->IsWallCell(own.destDirection, own.destCoords)) {
      path->AddWayPoint(WayPoint(own.destCoords, own.destDirection));
      Stopwatch slice;
      while (!path->foundPath) {
        ShortestPathFinder::FindNextPath(*levelMap, *path);
        if (!path->foundPath && slice.ElapsedSeconds() > PLAN_SLICE_SECONDS) {
          co_await NextFrame{};
          slice.Restart();
        }
      }
      planned = true;
    }
  } catch (const std::exception& e) {
    // A plan that fails is dropped; the car chases behind until the next one.
    Log::Error(carName() + " cannot plan a path: " + e.what());
  }
  currPathUpdateInterval = chasingPathUpdateInterval;
  isFindingPath = false;
  if (planned) SetPath(std::move(path));
}

// Contacts ------------------------------------------------------------------------------------

void PoliceCarController::OnTriggerEnter(Collider& other) {
  CarController::OnTriggerEnter(other);
  GameObject* object = other.GetGameObject();
  if (object->CompareTag("Road") || object->CompareTag("TurningPoint")) CheckBlockChange();
}

MapBlock* PoliceCarController::BlockUnderFront() const {
  const LevelMap* map = levelMap.Get();
  Vec2i coords;
  if (!map || !map->TryGetMapCoordinates(FrontEndPosition(), coords)) return nullptr;
  MapBlock* block = map->GetMapCell(coords)->mapBlock.Get();
  return block && block->blockType == MapBlockType::Road ? block : nullptr;
}

bool PoliceCarController::DrivesInto(const MapBlock& block) const {
  // A shove from another car or a building can push the front back into the cell behind, or
  // sideways into the exit of a crossing the car is driving straight through. Taken as entered,
  // such a cell would use up a way point the car never reached and turn carDirection without a
  // turn, so a cell counts only when the car's own travel leads into it.
  const MapBlock* curr = currBlock.Get();
  const LevelMap* map = levelMap.Get();
  if (!curr || !map) return true;
  Vec3 step = map->GetMapCellPosition(block.GetMapCoords()) - map->GetMapCellPosition(curr->GetMapCoords());
  return Vec3::Dot(step, movingDirection) > ENTRY_MIN_COSINE * std::sqrt(Vec3::Dot(step, step));
}

void PoliceCarController::CheckBlockChange() {
  // The car has entered a new cell when its front has: a road trigger also reports the cell
  // beside the lane that a corner grazes, the cell behind that the tail swings into in a turn,
  // and the start cell late, all of which would turn carDirection the wrong way.
  MapBlock* block = BlockUnderFront();
  if (!block || block == currBlock.Get()) return;
  if (!DrivesInto(*block)) return;
  prevBlock = currBlock;
  currBlock = block;
  ConsiderCarDirectionChange();
  if (!ChaseOn()) return;
  if (chasingType == ChasingType::ForecastChasing) {
    ForecastChasing();
  } else if (chasingType == ChasingType::BehindChasing) {
    BehindChasing();
  }
}

void PoliceCarController::OnCollisionEnter(const Collision& collision) {
  CarController::OnCollisionEnter(collision);
  GameObject* object = collision.gameObject;
  if (!object) return;
  if (object->CompareTag("Player")) {
    // A chase that is over catches no one twice (two cars touching the player in one step).
    if (isPlayerCaught) return;
    if (turnAnim) turnAnim->AbortAnimation();
    rollRoutine = StartRoutine(BodyRoll());
    if (levelSceneManager) {
      levelSceneManager->lastCatch = {policeCarNo, chasingType};
      levelSceneManager->CatchPlayer();
    }
    throttle = 0;
    isPlayerCaught = true;
    if (carPhysicsBody) {
      carPhysicsBody->SetVelocity(Vec3::Zero());
      carPhysicsBody->SetAngularVelocity(Vec3::Zero());
    }
    PlayCrash();
  } else if (object->CompareTag("PoliceCar") || object->CompareTag("Wall") || object->CompareTag("Block")) {
    Log::Debug(carName() + " hit " + object->Tag() + " " + object->Name());
  }
}

void PoliceCarController::OnDisable() {
  CarController::OnDisable();
  // Switching the car off ends its routines: a plan cut short must not block the next one.
  isFindingPath = false;
}

void PoliceCarController::TurnAnimationEnded(CarTurnAnimation& anim) {
  CarController::TurnAnimationEnded(anim);
  // Normally the front has entered the exit cell by now and carDirection follows the turn; a car
  // held up in the crossing ends its turn there, and without this a second turn in the same cell
  // (a stuck escape) would leave carDirection opposite to its travel for good.
  carDirection = anim.GetTurnAnimInfo().destDirection;
  didFirstTurn = true;
}

Routine PoliceCarController::BodyRoll() {
  // The body normally sits level (yaw 0); a yaw a hair below 360 must count as 0, not 360.
  float bodyYaw = carBody ? DeltaAngle(0, carBody->transform.LocalEulerAngles().y) : 0.0f;
  rollAnim->StartAnimation(1.0f, 15.0f - bodyYaw);
  while (rollAnim->IsInAnimation()) {
    co_await NextFrame{};
    rollAnim->UpdateAnimation();
  }
}

}  // namespace mr
