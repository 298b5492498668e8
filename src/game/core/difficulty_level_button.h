// A difficulty choice of the main menu: a radio button whose selection shows as a lamp. The
// stored difficulty's button is lit when the menu opens; choosing another flickers its lamp and
// leaves it lit, while the others go out.
#pragma once

#include "engine/core/routine.h"
#include "game/core/button_light.h"
#include "game/ui/radio_button.h"

namespace mr {

class DifficultyLevelButton : public ui::RadioButton, public ButtonLight {
 public:
  /// Finds the lamp's material, then the radio button's own first activation (which takes the
  /// stored choice and shows it).
  void Start() override;
  /// Selected: the blink (animated or not); not selected: the lamp goes out.
  void MakeSelected(bool animated) override;

 private:
  RoutineHandle blink;
};

}  // namespace mr
