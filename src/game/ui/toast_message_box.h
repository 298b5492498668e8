// A larger message box whose text is typed out one character a frame once its show clip has
// ended, with an optional button in the panel's lower right corner. It is shown and hidden on
// request, and can be paused (hidden, keeping what was typed) and resumed, as the tutorial does
// while a dialog is open. Its panel is sized to the whole message before the typing starts.
//
// The box's object carries an animation controller with "Show" and "Hide" clips that call
// AnimationStarted and AnimationEnded with their names.
#pragma once

#include <functional>
#include <string>

#include "engine/anim/animation_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace mr {
class Animator;
class GameObject;
class TextLabel;
}  // namespace mr

namespace mr::ui {

class Button;

class ToastMessageBox : public Behaviour, public AnimationEventReceiver {
 public:
  /// Room round the text on the panel, in the box's units.
  static constexpr float PADDING_X = 1.5f;
  static constexpr float PADDING_Y = 0.5f;

  /// Raised when the show clip ends (not after a resume).
  std::function<void(ToastMessageBox*)> ToastShown;
  /// Raised when the hide clip ends (not after a pause).
  std::function<void(ToastMessageBox*)> ToastHided;
  Ref<TextLabel> toastText;
  /// The panel, scaled to the text.
  Ref<GameObject> toastBG;
  /// Optional.
  Ref<Button> button;
  Ref<Animator> animator;
  /// The button's measured size, taken when first activated.
  Vec3 buttonSize;
  std::string lastTrigger = "Ready";
  std::string message;
  /// The running typing, or none.
  RoutineHandle textDisplayer;
  bool isPaused = false;

  void Start() override;

  /// Sizes the panel to the message, places or hides the button and shows the box; the text is
  /// typed once the show clip has ended. Fails with "toast message is already showing.." while
  /// it shows.
  void ShowToastMessage(const std::string& text, bool displayButton);
  /// Fails with "toast message is not showing.." unless it shows.
  void HideToastMessage();
  void PauseMessage();
  void ResumeMessage();
  bool IsShowing() const { return lastTrigger == "Show"; }
  bool IsPaused() const { return isPaused; }
  bool IsTyping() const;

  void AnimationStarted(const std::string& trigger);
  void AnimationEnded(const std::string& trigger);
  bool OnAnimationEvent(const AnimationEvent& event) override;

 private:
  Routine TypeMessage(std::string text);
  void SetTrigger(const std::string& trigger);
  Animator* Controller();
};

}  // namespace mr::ui
