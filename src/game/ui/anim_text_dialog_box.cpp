/*
 * Types a dialog's message in two stages tied to the show clip. ShowDialog stores the text and
 * fires the trigger; the clip's end event then starts the Reveal routine, whose handle in
 * textDisplayer tells whether typing goes on. Pausing and resuming only change the animation
 * trigger and leave a running reveal alone.
 */
#include "game/ui/anim_text_dialog_box.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/text_label.h"
#include "game/ui/button.h"
#include "game/ui/text_characters.h"

namespace mr::ui {

bool AnimTextDialogBox::IsRevealing() const {
  Engine* engine = Engine::CurrentOrNull();
  return textDisplayer && engine && engine->Routines().IsRunning(textDisplayer);
}

void AnimTextDialogBox::ShowDialog(const std::string& text) {
  // An older reveal left running would write its own text over the label just emptied.
  StopRoutine(textDisplayer);
  message = text;
  if (TextLabel* label = messageText.Get()) label->SetText("");
  SetDialogTrigger("Show");
}

void AnimTextDialogBox::DialogAnimationEnded(const std::string& trigger) {
  DialogBox::DialogAnimationEnded(trigger);
  if (trigger == "Show") textDisplayer = StartRoutine(Reveal(message));
}

// The text is taken by value because the routine outlives the call that starts it, and message may
// be replaced meanwhile.
Routine AnimTextDialogBox::Reveal(std::string text) {
  if (TextLabel* label = messageText.Get()) label->SetText("");
  std::string shown;
  for (const std::string& character : SplitCharacters(text)) {
    if (character == "\t") {
      co_await WaitRealSeconds{TAB_PAUSE};
      continue;
    }
    shown += character;
    if (TextLabel* label = messageText.Get()) label->SetText(shown);
    co_await NextFrame{};
  }
  textDisplayer = RoutineHandle{};
}

void AnimTextDialogBox::PauseDialog() {
  if (lastTrigger == "Pause") {
    Log::Error(dialogName + " already paused.");
    return;
  }
  SetDialogTrigger("Pause");
}

void AnimTextDialogBox::ResumeDialog() {
  if (lastTrigger == "Resume") {
    Log::Error(dialogName + " already resumed.");
    return;
  }
  SetDialogTrigger("Resume");
}

void AnimTextDialogBox::SetContinueButtonActive(bool active) {
  if (Button* button = continueButton.Get()) button->GetGameObject()->SetActive(active);
}

}  // namespace mr::ui
