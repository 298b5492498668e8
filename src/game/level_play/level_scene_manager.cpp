#include "game/level_play/level_scene_manager.h"

#include "engine/core/time.h"
#include "game/cars/player_car_controller.h"
#include "game/level_data/level_config.h"
#include "game/level_play/item.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/ui/turn_button.h"

namespace mr {

void LevelSceneManager::CatchPlayer() {
  if (PlayerGotCaught.HasListeners()) PlayerGotCaught.Invoke();
}

void LevelSceneManager::SetTurnButtonEnable(bool left, bool right) {
  if (TurnButton* button = leftTurnButton.Get()) button->SetEnable(left);
  if (TurnButton* button = rightTurnButton.Get()) button->SetEnable(right);
}

Vec2i LevelSceneManager::GetPlayerMapCoordinates() const { return playerCar->GetMapCoordinates(); }

TurnAnimInfo LevelSceneManager::GetPlayerTurnAnimInfo() const { return playerCar->GetTurnAnimInfo(); }

CarController* LevelSceneManager::GetPlayer() const { return playerCar.Get(); }

LevelMapCell* LevelSceneManager::GetMapCell(const Vec3& position) const { return levelMap->GetMapCell(position); }

bool LevelSceneManager::DidPlayerCarFirstTurn() const { return playerCar->didFirstTurn; }

bool LevelSceneManager::IsPlayerCaught() const { return playerCar->isCaught; }

bool LevelSceneManager::IsLeftTurnButtonEnable() const {
  const TurnButton* button = leftTurnButton.Get();
  return button && button->enableState;
}

bool LevelSceneManager::IsRightTurnButtonEnable() const {
  const TurnButton* button = rightTurnButton.Get();
  return button && button->enableState;
}

void LevelSceneManager::AddItem(Item* item) { itemList.emplace_back(item); }

void LevelSceneManager::UpdateLevelStartSec() {
  currStartSec -= Time::DeltaTime();
  if (currStartSec > 0) return;
  LevelStarted.Invoke();
  if (levelConfig) levelConfig->StartPlayingTime();
}

}  // namespace mr
