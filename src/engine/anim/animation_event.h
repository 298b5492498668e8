// Animation events: a clip calls named receivers of its object at chosen moments (always at its
// first and its last frame for the start and end events that UI clips use).
//
// Receivers are behaviours on the animated object that also derive from AnimationEventReceiver:
//
//   class Button : public ButtonObject, public AnimationEventReceiver {
//     bool OnAnimationEvent(const AnimationEvent& e) override {
//       if (e.function == "ButtonClickAnimationStarted") { ButtonClickAnimationStarted(); return true; }
//       if (e.function == "ButtonClickAnimationEnded") { ButtonClickAnimationEnded(); return true; }
//       return false;
//     }
//   };
//
// Every receiver of the object gets each event (enabled or not, like contacts), in component
// order; handlers registered on the Animator by name (Animator::SetReceiver) are called too.
// An event that nobody handles is logged as a warning (a scene set-up error).
#pragma once

#include <string>

namespace mr {

class Animator;

struct AnimationEvent {
  /// The receiver's name, e.g. "DialogAnimationStarted".
  std::string function;
  /// The value given in the clip; the clip's name when the clip gave none.
  std::string stringParameter;
  int intParameter = 0;
  float floatParameter = 0;
  /// The clip (trigger) that raised the event.
  std::string clipName;
  /// Seconds into the clip.
  float time = 0;
  Animator* animator = nullptr;
};

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  /// Returns true when this receiver handles event.function.
  virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace mr
