/*
 * Holds what the player's car adds to the common car: turn buttons, the on-screen steering wheel,
 * the roll when caught, pick-ups and the goal. Start creates the roll animation and must run
 * before StartCaughtRoll, which uses it unchecked. The level scene is the hub: button states,
 * pick-ups and the goal are reported to it, and the difficulty is read from it. Apart from
 * SetStartValues, the methods here tolerate a scene that is not set.
 */
#include "game/cars/player_car_controller.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_body.h"
#include "game/cars/wheel_controller.h"
#include "game/core/sound_manager.h"
#include "game/level/item.h"
#include "game/level/level_scene_contract.h"
#include "game/level_data/level_config.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/map_block.h"
#include "game/map/utility.h"

namespace mr {

void PlayerCarController::Start() {
  carPhysicsBody = GetGameObject()->GetComponent<PhysicsBody>();
  // Keeps physics contacts from rotating the body, since the turn animations set the heading
  // themselves.
  if (PhysicsBody* body = carPhysicsBody.Get()) body->SetFreezeRotation(true);
  rollAnim = std::make_unique<CarBodyRollAnimation>(*this);
}

void PlayerCarController::SetStartValues(LevelSceneContract* sceneManager, const Vec3& direction, Vec2i startCoords) {
  CarController::SetStartValues(sceneManager, direction, startCoords);
  // Both buttons start disabled; SetTurnButtonEnable with a block opens them according to the
  // walls around it.
  sceneManager->SetTurnButtonEnable(false, false);
}

void PlayerCarController::ResetStartPosition(const Vec3& direction, Vec2i startCoords) {
  // Aborting comes before the base class places the car, because an abort may itself turn the car,
  // as PathRecoverAnimation does.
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
  // Outside a turn, the info describes the car's present cell and grid heading, so callers get a
  // usable value either way.
  return TurnAnimInfo(TurnType::TPDistance, location(), carDirection);
}

void PlayerCarController::SetTurnButtonEnable(MapBlock* block) {
  LevelSceneContract* scene = levelSceneManager.Get();
  if (!scene || !block) return;
  // The senses are relative to the direction of travel: for a car moving Right, a left turn asks
  // whether the block is open towards Forward.
  bool left = block->CanMove(GetTurnDirection(movingDirection, Vec3::Left()));
  bool right = block->CanMove(GetTurnDirection(movingDirection, Vec3::Right()));
  scene->SetTurnButtonEnable(left, right);
}

void PlayerCarController::UpdateSteer() {
  CarController::UpdateSteer();
  const LevelSceneContract* scene = levelSceneManager.Get();
  if (GameObject* wheel = scene ? scene->steeringWheel.Get() : nullptr) {
    // The wheel turns twice as far as the front wheels and with the opposite sign: steer 30 gives
    // -60 degrees.
    wheel->transform.SetLocalRotation(Quat::AngleAxis(-2.0f * steer, Vec3::Forward()));
  }
}

void PlayerCarController::StartCaughtRoll() { StartRoutine(CaughtRoll()); }

Routine PlayerCarController::CaughtRoll() {
  float yaw = 0;
  // DeltaAngle makes the yaw signed, so a body at 350 degrees counts as -10 and the roll target
  // becomes CAUGHT_ROLL_ANGLE + 10.
  if (const GameObject* body = carBody.Get()) yaw = DeltaAngle(0, body->transform.LocalEulerAngles().y);
  rollAnim->StartAnimation(CAUGHT_ROLL_DURATION, CAUGHT_ROLL_ANGLE - yaw);
  while (rollAnim->IsInAnimation()) {
    // Waiting first puts the first update in the frame after the start.
    co_await NextFrame{};
    rollAnim->UpdateAnimation();
  }
}

void PlayerCarController::PlayTireSkid() {
  // The effect channel obeys the sound switch.
  if (SoundManager* sounds = SoundManager::instance) sounds->PlaySingle(tireSkidAudioClip);
}

GameDifficulty PlayerCarController::Difficulty() const {
  const LevelSceneContract* scene = levelSceneManager.Get();
  // Falls back to Easy while there is no scene or no level configuration.
  return scene && scene->levelConfig ? scene->levelConfig->gameDifficulty() : GameDifficulty::Easy;
}

// Returns true only at the end point, when a wall lies ahead in the current block; pick-ups and
// keys are reported and give false.
bool PlayerCarController::ReportPickUpOrGoal(GameObject& object) {
  LevelSceneContract* scene = levelSceneManager.Get();
  if (!scene) return false;
  if (object.CompareTag("Item")) {
    const Item* item = object.GetComponent<Item>();
    // An object tagged as an item but without an Item component is treated as decoration and
    // ignored.
    switch (item ? item->itemType : ItemType::Decoration) {
      case ItemType::Gold:
        scene->ObtainGold(&object);
        break;
      case ItemType::Banana:
        scene->ObtainBanana(&object);
        break;
      case ItemType::Diamond:
        scene->ObtainDiamond(&object);
        break;
      case ItemType::Coin:
        scene->ObtainCoin(&object);
        break;
      default:
        break;
    }
  } else if (object.CompareTag("Key")) {
    scene->GotKey(&object);
  } else if (object.CompareTag("EndPoint")) {
    scene->PassedEndPoint();
    autoDrivingMode = true;
    // Mid-turn the direction of travel lies between grid directions: ask about its axis.
    const MapBlock* block = currBlock.Get();
    return block && block->IsWallBlock(Utility::ClampDirectionVector2(movingDirection));
  }
  return false;
}

// Yields a block only when the front end has reached a plain road cell other than currBlock; off
// the map, on another block type or still on the same cell, the result is nullptr. While currBlock
// is none, any road cell counts.
MapBlock* PlayerCarController::RoadUnderFrontEnd() const {
  Vec2i coords;
  if (!levelMap || !levelMap->TryGetMapCoordinates(FrontEndPosition(), coords)) return nullptr;
  MapBlock* block = levelMap->GetMapCell(coords)->mapBlock.Get();
  if (!block || block->blockType != MapBlockType::Road) return nullptr;
  if (currBlock && block->GetMapCoords() == currBlock->GetMapCoords()) return nullptr;
  return block;
}

void PlayerCarController::PauseWheelDust() {
  for (const Ref<WheelController>& wheel : wheels) {
    // Wheel references that are no longer set are skipped, here and when resuming.
    if (WheelController* w = wheel.Get()) w->PauseDust();
  }
}

void PlayerCarController::ResumeWheelDust() {
  for (const Ref<WheelController>& wheel : wheels) {
    if (WheelController* w = wheel.Get()) w->ResumeDust();
  }
}

}  // namespace mr
