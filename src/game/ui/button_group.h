// Enables and disables a screen's buttons by name, each either by a given state or by a
// predicate of its own (a ButtonEnabler) that the group asks when told to update.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace mr::ui {

class ButtonObject;

using ButtonEnabler = std::function<bool()>;

class ButtonGroup : public Behaviour {
 public:
  std::vector<Ref<ButtonObject>> buttons;
  /// Parallel to buttons; an empty entry has no predicate.
  std::vector<ButtonEnabler> buttonEnablers;

  /// The first button of that name, or nullptr.
  ButtonObject* GetButton(const std::string& buttonName) const;
  void SetAllEnable(bool buttonEnable);
  /// Every button of that name.
  void SetEnable(const std::string& buttonName, bool buttonEnable);
  /// The predicate of every button of that name.
  void SetButtonEnabler(const std::string& buttonName, const ButtonEnabler& buttonEnabler);
  /// Buttons of that name with a predicate take its answer; the others keep their state.
  void UpdateButtonEnableState(const std::string& buttonName);
  /// A name written in quotes means the name (not the bool overload a pointer would convert to).
  void UpdateButtonEnableState(const char* buttonName) { UpdateButtonEnableState(std::string(buttonName)); }
  /// Every button with a predicate takes its answer.
  void UpdateButtonEnableState();
  /// Every button takes its predicate's answer, or buttonEnable when it has none.
  void UpdateButtonEnableState(bool buttonEnable);

 private:
  /// A predicate list that does not fit the buttons is replaced by an empty one of their number.
  void FitEnablers();
};

}  // namespace mr::ui
