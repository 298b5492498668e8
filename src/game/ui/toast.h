// Toasts: small notices any code posts with one call, Toast::ShowToast("No ad is ready", 1.8f).
// Messages wait in a queue shared by the whole program (kept across scene changes) until a
// toast object takes them; it shows one at a time with its sound, sized to the text, for the
// message's display time. Messages posted together collapse to the newest: only the last one of
// a burst is shown. Display times are real seconds, so a toast also leaves a paused game.
//
// The toast's object carries an animation controller with "Show" and "Hide" clips that call
// AnimationStarted and AnimationEnded with their names.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/anim/animation_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace mr {
class Animator;
class AudioSource;
class GameObject;
class TextLabel;
}  // namespace mr

namespace mr::ui {

class UiSound;

struct ToastMessage {
  std::string message;
  /// Seconds on screen.
  float displayTime = 0;
};

class Toast : public Behaviour, public AnimationEventReceiver {
 public:
  static constexpr float TOAST_LONG_DISPLAY = 1.8f;
  static constexpr float TOAST_NORMAL_DISPLAY = 1.3f;
  /// Horizontal and vertical room round the text on the background, in the toast's units.
  static constexpr float PADDING_X = 1.5f;
  static constexpr float PADDING_Y = 0.5f;

  /// Active only while a toast shows.
  Ref<GameObject> toastFade;
  Ref<TextLabel> toastText;
  /// Scaled to the text.
  Ref<GameObject> toastBG;
  /// The own controller and sound source, from the own object.
  Ref<Animator> animator;
  Ref<AudioSource> audioSource;
  /// Whether the player's sound effects are on; without it the toast's sound always plays.
  std::shared_ptr<UiSound> uiSound;

  /// Queues a message; it works whether or not a toast object exists.
  static void ShowToast(const std::string& message, float displayTime = TOAST_NORMAL_DISPLAY);
  /// Takes every waiting message and returns the newest (an empty one when none wait).
  static ToastMessage GetLastMessage();
  static size_t WaitingCount() { return messageQueue.size(); }
  /// Drops every waiting message (tests).
  static void ClearQueue() { messageQueue.clear(); }

  void Start() override;
  /// Takes the next message when none is on screen.
  void Update() override;
  bool IsDisplaying() const;
  /// Messages this toast has shown.
  int ShownCount() const { return shown; }

  void AnimationStarted(const std::string& trigger);
  void AnimationEnded(const std::string& trigger);
  bool OnAnimationEvent(const AnimationEvent& event) override;

 private:
  Routine Display(ToastMessage toast);
  void SetTrigger(const std::string& trigger);

  static inline std::deque<ToastMessage> messageQueue;
  RoutineHandle displayRoutine;
  int shown = 0;
};

}  // namespace mr::ui
