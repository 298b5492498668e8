/*
 * Holds what clickable buttons share: the enabled look, the pressed look and the state of a
 * running click. Start records the original colours, and SetEnable later tints from those records.
 * A click runs from BeginClick, which blocks input and triggers the clip, to EndClick, which
 * normally follows the clip's end event. Subclasses decide what a tap and the two clip events do.
 */
#include "game/ui/button_object.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/render/renderer.h"
#include "engine/render/text_label.h"
#include "game/ui/input_blocker.h"
#include "game/ui/ui_sound.h"

namespace mr::ui {

const Color ButtonObject::DISABLED_COLOR{0.6f, 0.6f, 0.6f, 1};

Animator* ButtonObject::GetAnimator() const { return animator.Get(); }

void ButtonObject::Start() {
  animator = GetGameObject()->GetComponent<Animator>();
  materials.clear();
  orgColors.clear();
  if (GameObject* target = disabledObject.Get()) {
    if (auto* renderer = target->GetComponent<Renderer>()) {
      for (const MaterialPtr& material : renderer->Materials()) {
        materials.push_back(material);
        // A missing material still gets a colour entry, so both lists keep the same indexes.
        orgColors.push_back(material ? material->GetColor() : Color::White());
      }
    }
  }
  labels.clear();
  labelColors.clear();
  // With an alpha of 1 disabling would not change the labels, so none are collected and TintLabels
  // has nothing to do.
  if (disabledTextAlpha < 1) {
    for (TextLabel* label : GetGameObject()->GetComponentsInChildren<TextLabel>(true)) {
      labels.emplace_back(label);
      labelColors.push_back(label->GetColor());
    }
  }
  if (GameObject* look = pressedLook.Get()) look->SetActive(false);
  // A disable that came before Start found the lists empty and only set the flag; repeating it now
  // applies the tint.
  if (!enableState) SetEnable(false);
}

void ButtonObject::SetEnable(bool buttonEnable) {
  enableState = buttonEnable;
  TintLabels(buttonEnable);
  if (!disabledObject) return;
  for (size_t i = 0; i < materials.size(); ++i) {
    Material* material = materials[i].get();
    if (!material) continue;
    if (buttonEnable) {
      if (i < orgColors.size()) material->SetColor(orgColors[i]);
      continue;
    }
    // No names listed means every material is greyed.
    bool chosen = disabledMaterialNames.empty();
    for (const std::string& name : disabledMaterialNames) {
      // This tests for a prefix, so a listed "Face" also matches a material called "Face 2".
      if (material->Name().rfind(name, 0) == 0) chosen = true;
    }
    if (chosen) material->SetColor(DISABLED_COLOR);
  }
}

void ButtonObject::TintLabels(bool enabled) {
  for (size_t i = 0; i < labels.size(); ++i) {
    TextLabel* label = labels[i].Get();
    if (!label) continue;
    // Starting from the recorded colour keeps repeated disabling from fading further: alpha 0.8
    // with a factor of 0.5 gives 0.4 each time.
    Color c = labelColors[i];
    if (!enabled) c.a *= disabledTextAlpha;
    label->SetColor(c);
  }
}

void ButtonObject::Update() {
  if (!pressedLook) return;
  const InputSystem* input = InputSystem::Current();
  bool pressed = enableState && input && input->PressedObject() == GetGameObject() && !IsInputBlocked();
  ShowPressed(pressed);
}

void ButtonObject::OnDisable() {
  // A button switched off in mid-click may never get its clip's end event, so the click is ended
  // here to release the input block.
  if (buttonClicked) EndClick();
  ShowPressed(false);
}

void ButtonObject::ShowPressed(bool pressed) {
  if (pressed == pressedShown) return;
  pressedShown = pressed;
  if (GameObject* look = pressedLook.Get()) look->SetActive(pressed);
}

bool ButtonObject::IsInputBlocked() const { return inputBlocker && inputBlocker->IsInputBlocked(); }

bool ButtonObject::BeginClick() {
  Animator* controller = animator.Get();
  // False tells the caller that no clip will run, so no end event will follow and it must finish
  // the click itself.
  if (!controller) return false;
  if (inputBlocker) {
    inputBlocker->SetBlockInput(GetGameObject(), true);
    // Remembers that this button placed a block, so EndClick lifts only its own and does so once.
    inputBlocked = true;
  }
  controller->SetTrigger("ButtonClick");
  buttonClicked = true;
  return true;
}

void ButtonObject::EndClick() {
  buttonClicked = false;
  if (!inputBlocked) return;
  inputBlocked = false;
  if (inputBlocker) inputBlocker->SetBlockInput(GetGameObject(), false);
}

void ButtonObject::PlayClickSound() const {
  if (uiSound) uiSound->PlayClick(clickSFX);
}

void ButtonObject::LogRepeatedTap() const { Log::Debug(buttonName + " already clicked."); }

// Returns true only for the two click events handled here, and false for any other name.
bool ButtonObject::OnAnimationEvent(const AnimationEvent& event) {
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

}  // namespace mr::ui
