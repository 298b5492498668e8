// The main menu's engine-start button: a push button with a lamp that is out until the button is
// pressed, then flickers three times and stays lit while the run starts.
#pragma once

#include "engine/core/routine.h"
#include "game/core/button_light.h"
#include "game/ui/button.h"

namespace mr {

class EngineStartButton : public ui::Button, public ButtonLight {
 public:
  /// The button's own first activation, then the lamp's material, which starts out.
  void Start() override;
  /// The blink (ending lit), then the button's own click start (its sound).
  void ButtonClickAnimationStarted() override;

 private:
  RoutineHandle blink;
};

}  // namespace mr
