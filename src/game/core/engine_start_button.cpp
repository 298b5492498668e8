/*
 * Puts the lamp out at start and begins a fresh blink on each click, ending lit.
 */
#include "game/core/engine_start_button.h"

namespace mr {

void EngineStartButton::Start() {
  ui::Button::Start();
  FindLightMaterial();
  SetLight(false);
}

void EngineStartButton::ButtonClickAnimationStarted() {
  if (blink) StopRoutine(blink);
  blink = StartRoutine(Blink([] { return true; }));
  ui::Button::ButtonClickAnimationStarted();
}

}  // namespace mr
