#include "game/ui/turn_button.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "game/ui/input_blocker.h"

namespace mr {

void TurnButton::Start() {
  animator = GetGameObject()->GetComponent<Animator>();
  if (!enableState) SetEnable(false);
  if (!materialinitialized) InitializeEnableStateMaterials();
}

void TurnButton::InitializeEnableStateMaterials() {
  enableStateMaterials.assign(enableStateObjects.size(), nullptr);
  for (size_t i = 0; i < enableStateObjects.size() && i < materialNames.size(); ++i) {
    GameObject* part = enableStateObjects[i].Get();
    Renderer* renderer = part ? part->GetComponent<Renderer>() : nullptr;
    if (!renderer) continue;
    for (const MaterialPtr& material : renderer->Materials()) {
      if (material && material->Name().rfind(materialNames[i], 0) == 0) enableStateMaterials[i] = material;
    }
  }
  materialinitialized = true;
}

void TurnButton::SetEnable(bool buttonEnable) {
  enableState = buttonEnable;
  if (!materialinitialized) InitializeEnableStateMaterials();
  for (const MaterialPtr& material : enableStateMaterials) {
    if (material) material->SetColor(buttonEnable ? enableColor : disableColor);
  }
}

void TurnButton::OnTap() {
  if (!enableState) return;
  InputBlocker* blocker = inputBlocker.get();
  if (blocker && blocker->IsInputBlocked()) return;
  if (buttonClicked) {
    Log::Debug(buttonName + " already clicked.");
    return;
  }
  Animator* controller = animator.Get();
  if (controller) {
    if (blocker) {
      blocker->SetBlockInput(GetGameObject(), true);
      inputBlocked = true;
    }
    controller->SetTrigger("ButtonClick");
    buttonClicked = true;
  }
  // Without a click clip there is no end event to wait for: the callback comes at once.
  if (!belateCallback || !controller) {
    if (callback) callback();
  }
}

void TurnButton::ButtonClickAnimationStarted() {}

void TurnButton::ButtonClickAnimationEnded() {
  buttonClicked = false;
  if (inputBlocked) {
    inputBlocked = false;
    if (inputBlocker) inputBlocker->SetBlockInput(GetGameObject(), false);
  }
  if (belateCallback && callback) callback();
}

bool TurnButton::OnAnimationEvent(const AnimationEvent& event) {
  if (event.function == "ButtonClickAnimationStarted") {
    ButtonClickAnimationStarted();
    return true;
  }
  if (event.function == "ButtonClickAnimationEnded") {
    ButtonClickAnimationEnded();
    return true;
  }
  return false;
}

}  // namespace mr
