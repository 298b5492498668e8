#include "game/level_play/level_scene_manager.h"

#include "engine/core/time.h"
#include "game/cars/player_car_controller.h"
#include "game/level/item.h"
#include "game/level_data/level_config.h"

namespace mr {

Vec2i LevelSceneManager::GetPlayerMapCoordinates() const { return playerCar->GetMapCoordinates(); }

TurnAnimInfo LevelSceneManager::GetPlayerTurnAnimInfo() const { return playerCar->GetTurnAnimInfo(); }

CarController* LevelSceneManager::GetPlayer() const { return playerCar.Get(); }

bool LevelSceneManager::DidPlayerCarFirstTurn() const { return playerCar->didFirstTurn; }

bool LevelSceneManager::IsPlayerCaught() const { return playerCar->isCaught; }

void LevelSceneManager::AddItem(Item* item) { itemList.emplace_back(item); }

void LevelSceneManager::UpdateLevelStartSec() {
  currStartSec -= Time::DeltaTime();
  if (currStartSec > 0) return;
  LevelStarted.Invoke();
  if (levelConfig) levelConfig->StartPlayingTime();
}

}  // namespace mr
