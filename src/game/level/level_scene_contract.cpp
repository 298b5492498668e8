/*
 * Supplies the parts of the contract that are the same for every scene: raising the catch event,
 * passing enable states to the turn buttons and cell lookups to the map.
 */
#include "game/level/level_scene_contract.h"

#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/ui/turn_button.h"

namespace mr {

void LevelSceneContract::CatchPlayer() {
  if (PlayerGotCaught.HasListeners()) PlayerGotCaught.Invoke();
}

void LevelSceneContract::SetTurnButtonEnable(bool left, bool right) {
  if (ui::TurnButton* button = leftTurnButton.Get()) button->SetEnable(left);
  if (ui::TurnButton* button = rightTurnButton.Get()) button->SetEnable(right);
}

// levelMap must be set before the first lookup.
LevelMapCell* LevelSceneContract::GetMapCell(const Vec3& position) const { return levelMap->GetMapCell(position); }

bool LevelSceneContract::IsLeftTurnButtonEnable() const {
  // A button that is not assigned reads as disabled.
  const ui::TurnButton* button = leftTurnButton.Get();
  return button && button->enableState;
}

bool LevelSceneContract::IsRightTurnButtonEnable() const {
  const ui::TurnButton* button = rightTurnButton.Get();
  return button && button->enableState;
}

}  // namespace mr
