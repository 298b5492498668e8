/*
 * Shows posted messages one at a time. ShowToast only appends to the static queue; Update, while
 * no display routine runs, empties it and starts Display with the newest entry. Display fits the
 * background to the text, triggers the show clip, waits and triggers the hide clip, and the clip
 * events switch the fade object on and off.
 */
#include "game/ui/toast.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/text_label.h"
#include "game/ui/clip_events.h"
#include "game/ui/ui_sound.h"

namespace mr::ui {

void Toast::ShowToast(const std::string& message, float displayTime) { messageQueue.push_back({message, displayTime}); }

ToastMessage Toast::GetLastMessage() {
  ToastMessage last;
  if (!messageQueue.empty()) last = messageQueue.back();
  // With A, B and C waiting, C is returned and the other two are never shown.
  messageQueue.clear();
  return last;
}

void Toast::Start() {
  if (!animator) animator = GetGameObject()->GetComponent<Animator>();
  if (!audioSource) audioSource = GetGameObject()->GetComponent<AudioSource>();
}

bool Toast::IsDisplaying() const {
  Engine* engine = Engine::CurrentOrNull();
  // The engine is asked as well as the handle, so a routine that was stopped before it cleared its
  // handle does not block the queue.
  return displayRoutine && engine && engine->Routines().IsRunning(displayRoutine);
}

void Toast::Update() {
  if (IsDisplaying() || messageQueue.empty()) return;
  displayRoutine = StartRoutine(Display(GetLastMessage()));
}

void Toast::SetTrigger(const std::string& trigger) {
  if (Animator* controller = animator.Get()) {
    controller->SetTrigger(trigger);
    return;
  }
  // Without a controller no clip reports back, so both steps run here at once; each handler
  // ignores the trigger that is not its own.
  AnimationStarted(trigger);
  AnimationEnded(trigger);
}

Routine Toast::Display(ToastMessage toast) {
  ++shown;
  AudioSource* source = audioSource.Get();
  if (source && (!uiSound || uiSound->SoundEffectOn())) source->Play();
  float w = 0, h = 0;
  if (TextLabel* label = toastText.Get()) {
    label->SetText(toast.message);
    // The sizes read below must belong to the new text. A text of 4 by 1 gives a background scale
    // of 5.5 by 1.5.
    label->ForceLayout();
    w = label->RenderedWidth();
    h = label->RenderedHeight();
  }
  if (GameObject* background = toastBG.Get()) background->transform.SetLocalScale({w + PADDING_X, h + PADDING_Y, 1});
  SetTrigger("Show");
  co_await WaitRealSeconds{toast.displayTime};
  SetTrigger("Hide");
  displayRoutine = RoutineHandle{};
}

void Toast::AnimationStarted(const std::string& trigger) {
  if (trigger != "Show") return;
  if (GameObject* fade = toastFade.Get()) fade->SetActive(true);
}

void Toast::AnimationEnded(const std::string& trigger) {
  if (trigger != "Hide") return;
  if (GameObject* fade = toastFade.Get()) fade->SetActive(false);
}

bool Toast::OnAnimationEvent(const AnimationEvent& event) {
  return DispatchClipEvent(
      event, "AnimationStarted", "AnimationEnded", [this](const std::string& t) { AnimationStarted(t); },
      [this](const std::string& t) { AnimationEnded(t); });
}

}  // namespace mr::ui
