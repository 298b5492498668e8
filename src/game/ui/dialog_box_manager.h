// The dialogs of a scene, by name. Created with the scene, it finds the scene's dialog boxes,
// registers them under their names and passes their "shown" and "hidden" notifications on to
// its listeners (the scene manager, which acts on the result string once a dialog has hidden).
// A scene shows a dialog by name, with a message or a list of texts to fill in.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace mr::ui {

class DialogBox;

class DialogBoxManager : public Behaviour {
 public:
  /// Raised when any registered dialog has finished showing.
  Event<DialogBox*> DialogShown;
  /// Raised with the result when any registered dialog has finished hiding.
  Event<DialogBox*, const std::string&> DialogHided;
  /// Every dialog found at creation, in the order the engine lists them.
  std::vector<Ref<DialogBox>> dialogBoxes;
  std::map<std::string, Ref<DialogBox>> dialogDictionary;

  /// Registers the dialog boxes of the scene's active objects; a second dialog of a name already
  /// registered fails, and it and the ones after it stay unregistered.
  void Awake() override;

  void ShowDialog(const std::string& dialogName);
  void ShowDialog(const std::string& dialogName, const std::string& message);
  /// Fills the texts first, then shows.
  void ShowDialog(const std::string& dialogName, const std::vector<std::string>& parameters);
  /// Fails with "dialog not found: " and the name for a name not registered.
  DialogBox* GetDialog(const std::string& dialogName) const;
  /// Any registered dialog shows.
  bool IsShowing() const;
  bool IsShowing(const std::string& dialogName) const;
  bool IsInAnimation(const std::string& dialogName) const;
  /// Hides it; its result stays what it was.
  void HideDialog(const std::string& dialogName);
  /// Every showing dialog closes as "CANCEL".
  void HideDialogs();

  /// What every registered dialog's own callbacks call: each raises the manager's event of the
  /// same name (a leading underscore before a capital is not ours to use in C++).
  void ForwardDialogShown(DialogBox* dialog);
  void ForwardDialogHided(DialogBox* dialog, const std::string& result);

 private:
  void Register(DialogBox* dialog);
};

}  // namespace mr::ui
