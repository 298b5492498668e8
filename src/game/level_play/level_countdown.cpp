/*
 * Shows a ready text and then a go text that hides itself after a delay. Begin and Go both pass
 * through Show, which cancels a pending hide before it changes the label, so an old delay cannot
 * remove a newer text. The object switched on and off is the one in shown or, without it, the
 * label's own.
 */
#include "game/level_play/level_countdown.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/render/text_label.h"

namespace mr {

void LevelCountdown::Awake() { Hide(); }

void LevelCountdown::Begin() { Show(readyText); }

void LevelCountdown::Go() {
  Show(goText);
  // Started after Show, because Show stops whatever routine hiding holds.
  hiding = StartRoutine(HideLater());
}

GameObject* LevelCountdown::Shown() const {
  if (GameObject* part = shown.Get()) return part;
  const TextLabel* label = text.Get();
  return label ? label->GetGameObject() : nullptr;
}

void LevelCountdown::Hide() {
  if (hiding) StopRoutine(hiding);
  if (GameObject* part = Shown()) part->SetActive(false);
}

bool LevelCountdown::IsShowing() const {
  const GameObject* part = Shown();
  return part && part->ActiveSelf();
}

const std::string& LevelCountdown::Showing() const {
  // The result is returned by reference, so the empty text has to outlive the call.
  static const std::string none;
  const TextLabel* label = text.Get();
  return IsShowing() ? label->Text() : none;
}

void LevelCountdown::Show(const std::string& value) {
  if (hiding) StopRoutine(hiding);
  TextLabel* label = text.Get();
  if (!label) return;
  label->SetText(value);
  if (GameObject* part = Shown()) {
    // A square screen counts as landscape.
    bool upright = Device::ScreenHeight() > Device::ScreenWidth();
    part->transform.SetLocalPosition(upright ? portraitPlace : landscapePlace);
    part->SetActive(true);
  }
  if (Animator* pop = animator.Get()) pop->SetTrigger("Pop");
}

Routine LevelCountdown::HideLater() {
  co_await WaitSeconds{GO_SECONDS};
  // The routine is about to end by itself, so its handle is dropped and a later Show or Hide has
  // nothing to stop.
  hiding = {};
  if (GameObject* part = Shown()) part->SetActive(false);
}

}  // namespace mr
