/*
 * Turns show and hide requests into animation triggers, and the clips' events back into dialog
 * state. A request goes through SetDialogTrigger to the controller, and the clip's events return
 * through OnAnimationEvent to DialogAnimationStarted and DialogAnimationEnded. The start updates
 * the state, the backdrop and the back key; the end notifies whoever set the callbacks.
 */
#include "game/ui/dialog_box.h"

#include "engine/anim/animator.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "game/ui/back_key.h"
#include "game/ui/clip_events.h"
#include "game/ui/dialog_box_initializer.h"

namespace mr::ui {

void DialogBox::Start() {
  if (!dialogAnimator) dialogAnimator = GetGameObject()->GetComponent<Animator>();
}

Animator* DialogBox::DialogAnimator() {
  // A scene may show a dialog in the frame it was built, before its first activation.
  if (!dialogAnimator) dialogAnimator = GetGameObject()->GetComponent<Animator>();
  return dialogAnimator.Get();
}

void DialogBox::SetDialogTrigger(const std::string& trigger) {
  if (Animator* animator = DialogAnimator()) {
    animator->SetTrigger(trigger);
    return;
  }
  // Without a controller the whole sequence runs inside this call, so DialogShown or DialogHided
  // is raised before ShowDialog or HideDialog returns.
  DialogAnimationStarted(trigger);
  DialogAnimationEnded(trigger);
}

void DialogBox::ShowDialog() { SetDialogTrigger("Show"); }

void DialogBox::ShowDialog(const std::string& /*message*/) { throw Error("not implemented."); }

void DialogBox::InitializeContents(const std::vector<std::string>& parameters) {
  if (DialogBoxInitializer* initializer = contentsInitializer.Get()) initializer->InitializeContents(parameters);
}

void DialogBox::HideDialog() { SetDialogTrigger("Hide"); }

void DialogBox::PositiveButtonClicked() {
  // The result must be set before hiding, because without a controller HideDialog reports it at
  // once.
  result = OK;
  HideDialog();
}

void DialogBox::NegativeButtonClicked() {
  result = CANCEL;
  HideDialog();
}

void DialogBox::ButtonClicked(const std::string& buttonName) {
  result = buttonName;
  HideDialog();
}

void DialogBox::DialogAnimationStarted(const std::string& trigger) {
  _inAnimation = true;
  lastTrigger = trigger;
  if (trigger == "Show" || trigger == "Hide") {
    if (Animator* fade = dialogFade.Get()) fade->SetTrigger(trigger);
  }
  // isShowing reads lastTrigger here, so the assignment above has to come first. Any trigger other
  // than "Show" gives up the back key.
  if (isShowing()) {
    BackKey::Enter(this, BackKey::DIALOG);
  } else {
    BackKey::Leave(this);
  }
}

void DialogBox::DialogAnimationEnded(const std::string& trigger) {
  if (trigger == "Show") {
    if (DialogShown) DialogShown(this);
  } else if (trigger == "Hide") {
    if (DialogHided) DialogHided(this, result);
  }
  // Cleared after the callbacks, so a listener that asks isInAnimation during them still gets
  // true.
  _inAnimation = false;
}

void DialogBox::Update() {
  if (!BackKey::Take(this)) return;
  if (closeOnBackKey) NegativeButtonClicked();
}

// A dialog switched off while showing may never start its hide clip, which is where it would
// otherwise leave the back key.
void DialogBox::OnDisable() { BackKey::Leave(this); }

bool DialogBox::OnAnimationEvent(const AnimationEvent& event) {
  return DispatchClipEvent(
      event, "DialogAnimationStarted", "DialogAnimationEnded",
      [this](const std::string& t) { DialogAnimationStarted(t); },
      [this](const std::string& t) { DialogAnimationEnded(t); });
}

}  // namespace mr::ui
