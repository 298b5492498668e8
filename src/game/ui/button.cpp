/*
 * Turns taps and click-clip events into one sound and one callback, using the click state kept by
 * the base class.
 */
#include "game/ui/button.h"

namespace mr::ui {

void Button::OnTap() {
  if (!enableState || IsInputBlocked()) return;
  if (buttonClicked) {
    LogRepeatedTap();
    return;
  }
  bool animated = BeginClick();
  if (!animated && !mute) PlayClickSound();
  if (!belateCallback || !animated) Call();
}

void Button::ButtonClickAnimationStarted() {
  if (!mute) PlayClickSound();
}

void Button::ButtonClickAnimationEnded() {
  // Ending the click first lets the callback run with this button's input block already released.
  EndClick();
  if (belateCallback) Call();
}

void Button::Call() {
  if (callback) callback();
}

}  // namespace mr::ui
