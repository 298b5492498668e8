// A push button: a tap calls what the scene configured, at the tap or, with belateCallback,
// once its click clip has ended. A button without an animation controller has no clip to wait
// for: it clicks and calls back at the tap, whatever belateCallback says.
#pragma once

#include <functional>

#include "game/ui/button_object.h"

namespace mr::ui {

class Button : public ButtonObject {
 public:
  /// What the button does.
  std::function<void()> callback;
  /// Call the callback when the click clip ends instead of at the tap.
  bool belateCallback = false;
  /// Play no click sound.
  bool mute = false;

  /// Ignored while disabled, while input is blocked and while its own click clip runs.
  void OnTap() override;
  /// The click sound (unless muted).
  void ButtonClickAnimationStarted() override;
  /// Releases the input block, then the late callback.
  void ButtonClickAnimationEnded() override;

 protected:
  void Call();
};

}  // namespace mr::ui
