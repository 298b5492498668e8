/*
 * Switches buttons on and off through a list of references, skipping those whose button is gone.
 * Predicates sit in a second list matched by index, so methods that use them call FitEnablers
 * first. A stored predicate has no effect until one of the update overloads asks it.
 */
#include "game/ui/button_group.h"

#include "game/ui/button_object.h"

namespace mr::ui {

ButtonObject* ButtonGroup::GetButton(const std::string& buttonName) const {
  for (const Ref<ButtonObject>& ref : buttons) {
    if (ButtonObject* button = ref.Get(); button && button->buttonName == buttonName) return button;
  }
  return nullptr;
}

// Sets the state directly and does not ask the predicates; a later update can override it.
void ButtonGroup::SetAllEnable(bool buttonEnable) {
  for (const Ref<ButtonObject>& ref : buttons) {
    if (ButtonObject* button = ref.Get()) button->SetEnable(buttonEnable);
  }
}

void ButtonGroup::SetEnable(const std::string& buttonName, bool buttonEnable) {
  for (const Ref<ButtonObject>& ref : buttons) {
    if (ButtonObject* button = ref.Get(); button && button->buttonName == buttonName) button->SetEnable(buttonEnable);
  }
}

void ButtonGroup::FitEnablers() {
  // Any difference in size drops every predicate, not just the surplus: going from three buttons
  // to four leaves four empty entries, and the predicates must be set again.
  if (buttonEnablers.size() != buttons.size()) buttonEnablers.assign(buttons.size(), ButtonEnabler());
}

void ButtonGroup::SetButtonEnabler(const std::string& buttonName, const ButtonEnabler& buttonEnabler) {
  FitEnablers();
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (ButtonObject* button = buttons[i].Get(); button && button->buttonName == buttonName) {
      buttonEnablers[i] = buttonEnabler;
    }
  }
}

void ButtonGroup::UpdateButtonEnableState(const std::string& buttonName) {
  FitEnablers();
  for (size_t i = 0; i < buttons.size(); ++i) {
    ButtonObject* button = buttons[i].Get();
    // A button without a predicate is skipped, since calling an empty std::function throws.
    if (button && button->buttonName == buttonName && buttonEnablers[i]) button->SetEnable(buttonEnablers[i]());
  }
}

void ButtonGroup::UpdateButtonEnableState() {
  FitEnablers();
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (ButtonObject* button = buttons[i].Get(); button && buttonEnablers[i]) button->SetEnable(buttonEnablers[i]());
  }
}

void ButtonGroup::UpdateButtonEnableState(bool buttonEnable) {
  FitEnablers();
  for (size_t i = 0; i < buttons.size(); ++i) {
    ButtonObject* button = buttons[i].Get();
    if (!button) continue;
    // The argument is only a fallback: with false passed, a button whose predicate answers true is
    // still enabled.
    button->SetEnable(buttonEnablers[i] ? buttonEnablers[i]() : buttonEnable);
  }
}

}  // namespace mr::ui
