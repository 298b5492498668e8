// Radio buttons: one of a group is selected. A tap on an unselected button selects it (whatever
// its enable state), deselects the others of its group at once and reports the button's name.
// A subclass gives the selected and unselected looks through MakeSelected; RadioButton_Highlight
// is the usual one: it shows one object when selected and another when not.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/ui/button_object.h"

namespace mr::ui {

class RadioButtonGroup;

class RadioButton : public ButtonObject {
 public:
  /// The group this button belongs to.
  Ref<RadioButtonGroup> radioButtonGroup;
  /// Called with buttonName when the button becomes selected by a tap.
  std::function<void(const std::string&)> radioCallBack;
  bool isSelected = false;
  /// Asked for the initial selection with buttonName when first activated (the game manager's
  /// stored choice); without it the button keeps isSelected as set in the scene.
  std::function<bool(const std::string&)> initialValue;

  /// The base's step, the initial selection, the unanimated look, then joins the group.
  void Start() override;
  /// Shows the selected or unselected look according to isSelected.
  virtual void MakeSelected(bool animated) = 0;
  void OnTap() override;
  void SetSelected(bool animated, bool selected);
  bool IsSelected() const { return isSelected; }

  /// The animated selected look, then the click sound.
  void ButtonClickAnimationStarted() override;
  /// Releases the input block; a button deselected meanwhile shows its unselected look.
  void ButtonClickAnimationEnded() override;
};

class RadioButtonGroup : public Behaviour {
 public:
  std::vector<Ref<RadioButton>> buttonList;

  void RegisterButton(RadioButton* button) { buttonList.emplace_back(button); }
  void AddButton(RadioButton* button) { buttonList.emplace_back(button); }
  /// Every other button of the list is deselected, without animation.
  void ButtonSelected(RadioButton* button);
  /// The first selected button of the list, or nullptr.
  RadioButton* GetSelectedButton() const;
};

/// A radio button that shows selectedObject while selected and unselectedObject while not; an
/// animated selection also plays "Selected" on selectedObject's own controller, if it has one.
// NOLINTNEXTLINE(readability-identifier-naming)
class RadioButton_Highlight : public RadioButton {
 public:
  Ref<GameObject> selectedObject;
  Ref<GameObject> unselectedObject;

  void MakeSelected(bool animated) override;
};

}  // namespace mr::ui
