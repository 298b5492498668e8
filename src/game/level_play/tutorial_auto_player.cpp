/*
 * Picks the button the tutorial is waiting for and taps it after it has been wanted for
 * READ_SECONDS without a break. Wanted decides anew each frame from what is on screen, and Update
 * keeps the timer and makes the tap.
 */
#include "game/level_play/tutorial_auto_player.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/level_play/tutorial_scene_manager.h"
#include "game/ui/button.h"
#include "game/ui/dialog_box.h"
#include "game/ui/dialog_box_manager.h"
#include "game/ui/toast_message_box.h"
#include "game/ui/turn_button.h"

namespace mr {

void TutorialAutoPlayer::Start() {
  if (!scene) scene = GetGameObject()->GetComponent<TutorialSceneManager>();
}

ui::Button* TutorialAutoPlayer::Wanted() const {
  const TutorialSceneManager* tutorial = scene.Get();
  if (!tutorial) return nullptr;
  // The closing dialog goes first: while it shows, no turn button or message is considered, even
  // if its OK button cannot be tapped yet.
  if (tutorial->ShowingDialog() == TutorialSceneManager::COMPLETE) {
    ui::DialogBox* dialog = tutorial->dialogManager->GetDialog(TutorialSceneManager::COMPLETE);
    if (!dialog || dialog->isInAnimation()) return nullptr;
    for (ui::Button* button : dialog->GetGameObject()->GetComponentsInChildren<ui::Button>()) {
      if (button->buttonName == ui::DialogBox::OK && button->IsEnable()) return button;
    }
    return nullptr;
  }
  if (ui::TurnButton* left = tutorial->leftTurnButton.Get(); left && left->IsEnable()) return left;
  // A message with its button, once typed out.
  const ui::ToastMessageBox* box = tutorial->toastMessage.Get();
  if (!box || !box->IsShowing() || box->IsTyping() || box->IsPaused()) return nullptr;
  ui::Button* ok = box->button.Get();
  return ok && ok->GetGameObject()->ActiveInHierarchy() ? ok : nullptr;
}

void TutorialAutoPlayer::Update() {
  ui::Button* wanted = Wanted();
  float now = Time::RealTimeSinceStartup();
  // Any change of target restarts the wait, also a change to none. A button first wanted at 10.0 s
  // is tapped in the first frame from about 10.8 s on.
  if (wanted != waitingFor.Get()) {
    waitingFor = wanted;
    waitingSince = now;
    return;
  }
  if (!wanted || now - waitingSince < READ_SECONDS) return;
  wanted->OnTap();
  ++taps;
  // Forgetting the button makes the next frame treat it as new, so if it is still wanted it gets a
  // full wait before another tap.
  waitingFor.Reset();
}

}  // namespace mr
