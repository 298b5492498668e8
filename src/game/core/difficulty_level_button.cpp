/*
 * Shows a radio button's selection on a lamp, one blink at a time.
 */
#include "game/core/difficulty_level_button.h"

namespace mr {

void DifficultyLevelButton::Start() {
  FindLightMaterial();
  ui::RadioButton::Start();
}

void DifficultyLevelButton::MakeSelected(bool) {
  // A blink left running could relight the lamp after deselection.
  if (blink) StopRoutine(blink);
  blink = {};
  if (isSelected) {
    blink = StartRoutine(Blink([this] { return isSelected; }));
  } else {
    SetLight(false);
  }
}

}  // namespace mr
