// An on/off button: a tap flips its value and reports it; the visible object (one for on, one
// for off) follows when the click clip ends, or at once for a button without a clip.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/ui/button_object.h"

namespace mr::ui {

class ToggleButton : public ButtonObject {
 public:
  /// Shown while the value is on / off.
  Ref<GameObject> toggleOnObject;
  Ref<GameObject> toggleOffObject;
  /// Called with the new value at each accepted tap.
  std::function<void(bool)> toggleCallBack;
  /// Grey whichever of the two objects is visible instead of disabledObject.
  bool useCurrentObjectAsDisabled = false;
  bool toggleValue = false;
  std::vector<MaterialPtr> onObjectMaterials;
  std::vector<Color> onObjectColors;
  std::vector<MaterialPtr> offObjectMaterials;
  std::vector<Color> offObjectColors;
  /// Asked for the initial value with buttonName when first activated (the game manager's
  /// "Music" and "Sound" switches); without it the button keeps toggleValue as set in the scene.
  std::function<bool(const std::string&)> initialValue;

  void Start() override;
  /// Shows the object of the current value.
  void SetToggleButton();
  /// Stores the value and shows its object at once.
  void SetToggleValue(bool value);
  bool GetToggleValue() const { return toggleValue; }
  void OnTap() override;
  void SetEnable(bool buttonEnable) override;

  void ButtonClickAnimationStarted() override;
  /// The visible object follows the value, then the input block is released.
  void ButtonClickAnimationEnded() override;
};

}  // namespace mr::ui
