// The on-screen left or right turn button of the level scenes. A tap on it (while it is enabled,
// input is not blocked and its click clip is not playing) calls its callback, which the scene
// sets to its LeftTurnClicked / RightTurnClicked. The player car enables and disables the two
// buttons through the scene; an enabled button shows enableColor on its coloured parts, a
// disabled one disableColor. With an animation controller a tap also plays "ButtonClick" and,
// with an input blocker, blocks every other control's taps until the clip's end event.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/render/material.h"

namespace mr {

class Animator;
class GameObject;
class InputBlocker;

class TurnButton : public Behaviour, public AnimationEventReceiver {
 public:
  /// Used in logs.
  std::string buttonName;
  /// Whether the button reacts to taps.
  bool enableState = true;
  /// What a tap does.
  std::function<void()> callback;
  /// Call the callback when the click clip ends instead of at the tap (only with a controller).
  bool belateCallback = false;
  Color enableColor = Color::White();
  Color disableColor{0.6f, 0.6f, 0.6f, 1};
  /// The parts that change colour.
  std::vector<Ref<GameObject>> enableStateObjects;
  /// Per part, the start of the name of the material to colour.
  std::vector<std::string> materialNames;
  /// Per part, the material coloured (none when no material matched); filled on first use.
  std::vector<MaterialPtr> enableStateMaterials;
  /// The set that locks every control's taps while a click clip runs; none never blocks.
  std::shared_ptr<InputBlocker> inputBlocker;

  bool IsEnable() const { return enableState; }
  /// True from a tap until the click clip has ended.
  bool IsClicked() const { return buttonClicked; }

  void Start() override;
  /// Stores the state and colours the parts (filling the materials first if needed).
  virtual void SetEnable(bool buttonEnable);
  void OnTap() override;
  /// Finds, for each part, the last material of its renderer whose name starts with the part's
  /// material name.
  void InitializeEnableStateMaterials();

  void ButtonClickAnimationStarted();
  void ButtonClickAnimationEnded();
  bool OnAnimationEvent(const AnimationEvent& event) override;

 private:
  Ref<Animator> animator;
  bool buttonClicked = false;
  bool inputBlocked = false;
  bool materialinitialized = false;
};

}  // namespace mr
