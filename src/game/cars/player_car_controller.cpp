#include "game/cars/player_car_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_body.h"
#include "game/core/game_manager.h"
#include "game/level/level_scene_contract.h"
#include "game/level_data/level_config.h"
#include "game/map/map_block.h"

namespace mr {

void PlayerCarController::Start() {
  carPhysicsBody = GetGameObject()->GetComponent<PhysicsBody>();
  if (PhysicsBody* body = carPhysicsBody.Get()) body->SetFreezeRotation(true);
  rollAnim = std::make_unique<CarBodyRollAnimation>(*this);
}

void PlayerCarController::SetStartValues(LevelSceneContract* sceneManager, const Vec3& direction, Vec2i startCoords) {
  CarController::SetStartValues(sceneManager, direction, startCoords);
  sceneManager->SetTurnButtonEnable(false, false);
}

void PlayerCarController::ResetStartPosition(const Vec3& direction, Vec2i startCoords) {
  if (turnAnim) turnAnim->AbortAnimation();
  if (rollAnim) rollAnim->AbortAnimation();
  isStuck = false;
  didFirstTurn = false;
  isCaught = false;
  stuckStartTime = -1;
  previousStuckPos = Vec3::Zero();
  if (LevelSceneContract* scene = levelSceneManager.Get()) scene->SetTurnButtonEnable(false, false);
  CarController::ResetStartPosition(direction, startCoords);
}

TurnAnimInfo PlayerCarController::GetTurnAnimInfo() const {
  if (IsInAnimation() && turnAnim) return turnAnim->turnAnimInfo;
  return TurnAnimInfo(TurnType::TPDistance, location(), carDirection);
}

void PlayerCarController::SetTurnButtonEnable(MapBlock* block) {
  LevelSceneContract* scene = levelSceneManager.Get();
  if (!scene || !block) return;
  bool left = block->CanMove(GetTurnDirection(movingDirection, Vec3::Left()));
  bool right = block->CanMove(GetTurnDirection(movingDirection, Vec3::Right()));
  scene->SetTurnButtonEnable(left, right);
}

void PlayerCarController::UpdateSteer() {
  CarController::UpdateSteer();
  const LevelSceneContract* scene = levelSceneManager.Get();
  if (GameObject* wheel = scene ? scene->steeringWheel.Get() : nullptr) {
    wheel->transform.SetLocalRotation(Quat::AngleAxis(-2.0f * steer, Vec3::Forward()));
  }
}

void PlayerCarController::StartCaughtRoll() { StartRoutine(CaughtRoll()); }

Routine PlayerCarController::CaughtRoll() {
  float yaw = 0;
  if (const GameObject* body = carBody.Get()) yaw = DeltaAngle(0, body->transform.LocalEulerAngles().y);
  rollAnim->StartAnimation(CAUGHT_ROLL_DURATION, CAUGHT_ROLL_ANGLE - yaw);
  while (rollAnim->IsInAnimation()) {
    co_await NextFrame{};
    rollAnim->UpdateAnimation();
  }
}

void PlayerCarController::PlayTireSkid() {
  if (!tireSkidAudioClip) return;
  if (const GameManager* manager = GameManager::instance; manager && !manager->gameSettings.soundEffectOn) return;
  if (AudioSource* source = GetGameObject()->GetComponent<AudioSource>()) source->PlayOneShot(tireSkidAudioClip);
}

GameDifficulty PlayerCarController::Difficulty() const {
  const LevelSceneContract* scene = levelSceneManager.Get();
  return scene && scene->levelConfig ? scene->levelConfig->gameDifficulty() : GameDifficulty::Easy;
}

}  // namespace mr
