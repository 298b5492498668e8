// The base of every button of the screen UI: a behaviour on a scene object with a tappable
// collider. It holds the button's name and enable state, greys chosen materials of a chosen
// object while disabled, shows a pressed look while a finger holds it, and runs the shared part
// of a click: with an animation controller a tap blocks every control's taps (through the input
// blocker the scene hands it) and plays "ButtonClick", whose clip calls
// ButtonClickAnimationStarted at its first frame and ButtonClickAnimationEnded at its last.
// Push buttons (Button), radio buttons (RadioButton) and on/off buttons (ToggleButton) derive
// from it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_event.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/render/material.h"

namespace mr {
class Animator;
class GameObject;
class TextLabel;
}  // namespace mr

namespace mr::ui {

class InputBlocker;
class UiSound;

class ButtonObject : public Behaviour, public AnimationEventReceiver {
 public:
  /// The tint of a disabled button's greyed materials.
  static const Color DISABLED_COLOR;

  /// Used for lookups, logs and as the argument of radio callbacks.
  std::string buttonName;
  /// Whether the button reacts to taps.
  bool enableState = true;
  /// The object whose materials are greyed when disabled (optional).
  Ref<GameObject> disabledObject;
  /// Which of its materials are greyed: those whose name starts with one of these; all when empty.
  std::vector<std::string> disabledMaterialNames;
  /// The click; the sound's default click when none.
  AudioClipPtr clickSFX;
  /// The materials of disabledObject and their colours when first activated.
  std::vector<MaterialPtr> materials;
  std::vector<Color> orgColors;
  /// Alpha given to the text labels below the button while it is disabled (1 leaves them).
  float disabledTextAlpha = 1;
  /// Shown while a finger or the mouse holds the enabled button down (optional).
  Ref<GameObject> pressedLook;
  /// The set that locks every control's taps while a click clip runs; none never blocks.
  std::shared_ptr<InputBlocker> inputBlocker;
  /// What the click plays through; none is silent.
  std::shared_ptr<UiSound> uiSound;

  bool IsEnable() const { return enableState; }
  /// True from an animated tap until its click clip has ended.
  bool IsClicked() const { return buttonClicked; }
  Animator* GetAnimator() const;

  /// Takes the own controller, collects disabledObject's materials and colours, and applies a
  /// disabled state set in the scene.
  void Start() override;
  void Update() override;
  /// A button switched off during its click clip never gets the clip's end event: it lets go of
  /// its input block here instead of locking every control for good.
  void OnDisable() override;
  virtual void SetEnable(bool buttonEnable);

  /// Called by the start and end events of the "ButtonClick" clip.
  virtual void ButtonClickAnimationStarted() {}
  virtual void ButtonClickAnimationEnded() {}
  bool OnAnimationEvent(const AnimationEvent& event) override;

 protected:
  bool IsInputBlocked() const;
  /// With an animation controller: blocks input under the own object, plays "ButtonClick" and
  /// marks the button clicked; returns whether it did.
  bool BeginClick();
  /// Clears the clicked mark and releases the block this button holds (only that).
  void EndClick();
  /// The click sound, with sound effects on.
  void PlayClickSound() const;
  /// Logs a tap that arrived while the click clip still runs.
  void LogRepeatedTap() const;

  Ref<Animator> animator;
  bool buttonClicked = false;

 private:
  void ShowPressed(bool pressed);
  void TintLabels(bool enabled);

  bool inputBlocked = false;
  bool pressedShown = false;
  std::vector<Ref<TextLabel>> labels;
  std::vector<Color> labelColors;
};

}  // namespace mr::ui
