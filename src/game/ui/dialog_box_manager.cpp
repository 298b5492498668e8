/*
 * Finds a scene's dialogs, looks them up by name and relays their notifications. Awake must run
 * before any lookup, since it fills both the list and the dictionary. Calls that take a name go
 * through GetDialog and throw for an unknown one, while IsShowing without a name and HideDialogs
 * walk the list. Notifications travel the other way, from a dialog's callbacks through the Forward
 * methods to the manager's events.
 */
#include "game/ui/dialog_box_manager.h"

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "game/ui/dialog_box.h"

namespace mr::ui {

void DialogBoxManager::Awake() {
  dialogBoxes.clear();
  for (DialogBox* dialog : FindObjectsOfType<DialogBox>())
    dialogBoxes.emplace_back(dialog);
  for (const Ref<DialogBox>& ref : dialogBoxes) {
    if (DialogBox* dialog = ref.Get()) Register(dialog);
  }
}

void DialogBoxManager::Register(DialogBox* dialog) {
  // Checked before anything is stored, so the first dialog of a name keeps its entry and its
  // callbacks.
  if (dialogDictionary.count(dialog->dialogName) > 0) {
    throw Error("a dialog named \"" + dialog->dialogName + "\" is already registered");
  }
  dialogDictionary[dialog->dialogName] = dialog;
  // The callbacks hold a Ref instead of a bare this, because a dialog can outlive the manager; its
  // notifications are then dropped.
  Ref<DialogBoxManager> self(this);
  dialog->DialogShown = [self](DialogBox* shown) {
    if (DialogBoxManager* manager = self.Get()) manager->ForwardDialogShown(shown);
  };
  dialog->DialogHided = [self](DialogBox* hidden, const std::string& result) {
    if (DialogBoxManager* manager = self.Get()) manager->ForwardDialogHided(hidden, result);
  };
}

DialogBox* DialogBoxManager::GetDialog(const std::string& dialogName) const {
  auto found = dialogDictionary.find(dialogName);
  DialogBox* dialog = found == dialogDictionary.end() ? nullptr : found->second.Get();
  // A dialog destroyed since registration fails like an unknown name, so callers can use the
  // result without a null check.
  if (!dialog) throw Error("dialog not found: " + dialogName);
  return dialog;
}

void DialogBoxManager::ShowDialog(const std::string& dialogName) { GetDialog(dialogName)->ShowDialog(); }

void DialogBoxManager::ShowDialog(const std::string& dialogName, const std::string& message) {
  GetDialog(dialogName)->ShowDialog(message);
}

void DialogBoxManager::ShowDialog(const std::string& dialogName, const std::vector<std::string>& parameters) {
  DialogBox* dialog = GetDialog(dialogName);
  // If the initializer rejects the number of parameters, its error leaves here before the dialog
  // starts to show.
  dialog->InitializeContents(parameters);
  dialog->ShowDialog();
}

bool DialogBoxManager::IsShowing() const {
  for (const Ref<DialogBox>& ref : dialogBoxes) {
    if (DialogBox* dialog = ref.Get(); dialog && dialog->isShowing()) return true;
  }
  return false;
}

bool DialogBoxManager::IsShowing(const std::string& dialogName) const { return GetDialog(dialogName)->isShowing(); }

bool DialogBoxManager::IsInAnimation(const std::string& dialogName) const {
  return GetDialog(dialogName)->isInAnimation();
}

void DialogBoxManager::HideDialog(const std::string& dialogName) { GetDialog(dialogName)->HideDialog(); }

void DialogBoxManager::HideDialogs() {
  for (const Ref<DialogBox>& ref : dialogBoxes) {
    // A dialog already hiding is passed over and keeps the result it was closed with. One without
    // a controller raises DialogHided inside this loop, so a listener must not change dialogBoxes.
    if (DialogBox* dialog = ref.Get(); dialog && dialog->isShowing()) dialog->NegativeButtonClicked();
  }
}

void DialogBoxManager::ForwardDialogShown(DialogBox* dialog) {
  if (DialogShown.HasListeners()) DialogShown.Invoke(dialog);
}

void DialogBoxManager::ForwardDialogHided(DialogBox* dialog, const std::string& result) {
  if (DialogHided.HasListeners()) DialogHided.Invoke(dialog, result);
}

}  // namespace mr::ui
