/*
 * Fits a panel to a whole message, then types the message into it. ShowToastMessage measures and
 * triggers "Show"; the clip's start is recorded in lastTrigger, and its end starts TypeMessage and
 * raises ToastShown. Hiding takes the same path to ToastHided. A pause reuses both clips, with
 * isPaused holding the typing and keeping the callbacks quiet until the show clip of the resume
 * has ended.
 */
#include "game/ui/toast_message_box.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/render/text_label.h"
#include "game/ui/button.h"
#include "game/ui/clip_events.h"
#include "game/ui/text_characters.h"
#include "game/ui/utility.h"

namespace mr::ui {

void ToastMessageBox::Start() {
  Controller();
  if (Button* b = button.Get()) buttonSize = Utility::GetRealSize(*b->GetGameObject()).size;
}

Animator* ToastMessageBox::Controller() {
  // Looked up on demand, so a box can be shown before its Start has run.
  if (!animator) animator = GetGameObject()->GetComponent<Animator>();
  return animator.Get();
}

bool ToastMessageBox::IsTyping() const {
  Engine* engine = Engine::CurrentOrNull();
  return textDisplayer && engine && engine->Routines().IsRunning(textDisplayer);
}

void ToastMessageBox::SetTrigger(const std::string& trigger) {
  if (Animator* controller = Controller()) {
    controller->SetTrigger(trigger);
    return;
  }
  // Without a controller the clip's two reports are made here, in clip order: "Show" marks the box
  // as showing and starts the typing within this call.
  AnimationStarted(trigger);
  AnimationEnded(trigger);
}

void ToastMessageBox::ShowToastMessage(const std::string& text, bool displayButton) {
  StopRoutine(textDisplayer);
  if (lastTrigger == "Show") throw Error("toast message is already showing..");
  message = text;
  Vec3 panel{PADDING_X, PADDING_Y, 1};
  if (TextLabel* label = toastText.Get()) {
    label->SetText(text);
    label->ForceLayout();
    panel = {label->RenderedWidth() + PADDING_X, label->RenderedHeight() + PADDING_Y, 1};
    // The full text was set only to be measured; TypeMessage appends to what the label holds, so
    // it has to start empty.
    label->SetText("");
  }
  // The button sits on the panel's lower edge: the panel grows down by half its height, so that
  // the button never covers the last line.
  float below = 0;
  if (Button* b = button.Get()) {
    GameObject* object = b->GetGameObject();
    // A box shown before its first frame has not measured its button yet.
    if (buttonSize == Vec3::Zero()) buttonSize = Utility::GetRealSize(*object).size;
    object->SetActive(displayButton);
    if (displayButton) {
      below = buttonSize.y * 0.5f;
      // For a panel of 7.5 by 2 and a button of 2 by 1, below is 0.5 and the button goes to x
      // 1.75, y -1.5.
      object->transform.SetLocalPosition({panel.x * 0.5f - buttonSize.x, -(panel.y * 0.5f) - below, 0});
    }
  }
  if (GameObject* background = toastBG.Get()) {
    Vec3 at = background->transform.LocalPosition();
    background->transform.SetLocalScale({panel.x, panel.y + below, panel.z});
    // Moving down by half the added height keeps the upper edge in place: with a background one
    // unit high and centred, a height of 2 plus 0.5 at y -0.25 spans 1 to -1.5.
    background->transform.SetLocalPosition({at.x, -below * 0.5f, at.z});
  }
  SetTrigger("Show");
}

void ToastMessageBox::HideToastMessage() {
  if (lastTrigger != "Show") throw Error("toast message is not showing..");
  SetTrigger("Hide");
}

void ToastMessageBox::PauseMessage() {
  // Set before the trigger, because without a controller AnimationEnded runs inside SetTrigger and
  // would otherwise raise ToastHided.
  isPaused = true;
  SetTrigger("Hide");
}

// isPaused stays set here; AnimationEnded clears it when the show clip ends, so typing goes on
// only once the box is back.
void ToastMessageBox::ResumeMessage() { SetTrigger("Show"); }

// The text is taken by value because the routine outlives the call that starts it and needs its
// own copy across frames.
Routine ToastMessageBox::TypeMessage(std::string text) {
  std::string typed = toastText ? toastText->Text() : std::string();
  for (const std::string& character : SplitCharacters(text)) {
    // A paused box holds its typing where it is until it is resumed.
    while (isPaused)
      co_await NextFrame{};
    typed += character;
    if (TextLabel* label = toastText.Get()) label->SetText(typed);
    co_await NextFrame{};
  }
  textDisplayer = RoutineHandle{};
}

void ToastMessageBox::AnimationStarted(const std::string& trigger) { lastTrigger = trigger; }

void ToastMessageBox::AnimationEnded(const std::string& trigger) {
  if (isPaused) {
    // Back from a pause: the text typed so far stays, and nobody is told.
    if (trigger == "Show") isPaused = false;
    return;
  }
  if (trigger == "Show") {
    StopRoutine(textDisplayer);
    textDisplayer = StartRoutine(TypeMessage(message));
    if (ToastShown) ToastShown(this);
  } else if (trigger == "Hide") {
    if (ToastHided) ToastHided(this);
  }
}

bool ToastMessageBox::OnAnimationEvent(const AnimationEvent& event) {
  return DispatchClipEvent(
      event, "AnimationStarted", "AnimationEnded", [this](const std::string& t) { AnimationStarted(t); },
      [this](const std::string& t) { AnimationEnded(t); });
}

}  // namespace mr::ui
