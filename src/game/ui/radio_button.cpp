/*
 * A tap selects a button, clears the others of its group and then reports the name. With an
 * animated click the look and the sound wait for ButtonClickAnimationStarted; otherwise OnTap
 * applies both at once. ButtonSelected writes isSelected on the others directly, so their
 * callbacks stay silent.
 */
#include "game/ui/radio_button.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace mr::ui {

void RadioButton::Start() {
  ButtonObject::Start();
  if (initialValue) isSelected = initialValue(buttonName);
  MakeSelected(false);
  if (RadioButtonGroup* group = radioButtonGroup.Get()) group->RegisterButton(this);
}

void RadioButton::SetSelected(bool animated, bool selected) {
  isSelected = selected;
  MakeSelected(animated);
}

void RadioButton::OnTap() {
  // A selected button ignores taps, so tapping it again neither deselects it nor repeats the
  // callback.
  if (IsInputBlocked() || isSelected || buttonClicked) return;
  bool animated = BeginClick();
  isSelected = true;
  if (!animated) {
    MakeSelected(false);
    PlayClickSound();
  }
  // The group is updated before the callback runs, so a callback that asks for the selected button
  // no longer finds the previous one.
  if (RadioButtonGroup* group = radioButtonGroup.Get()) group->ButtonSelected(this);
  if (radioCallBack) radioCallBack(buttonName);
}

void RadioButton::ButtonClickAnimationStarted() {
  MakeSelected(true);
  PlayClickSound();
}

void RadioButton::ButtonClickAnimationEnded() {
  EndClick();
  if (!isSelected) MakeSelected(false);
}

void RadioButtonGroup::ButtonSelected(RadioButton* button) {
  for (const Ref<RadioButton>& ref : buttonList) {
    RadioButton* other = ref.Get();
    if (!other || other == button) continue;
    other->isSelected = false;
    other->MakeSelected(false);
  }
}

RadioButton* RadioButtonGroup::GetSelectedButton() const {
  for (const Ref<RadioButton>& ref : buttonList) {
    if (RadioButton* button = ref.Get(); button && button->isSelected) return button;
  }
  return nullptr;
}

void RadioButton_Highlight::MakeSelected(bool animated) {
  if (GameObject* on = selectedObject.Get()) {
    on->SetActive(isSelected);
    if (animated && isSelected) {
      if (auto* pop = on->GetComponent<Animator>(); pop && pop->HasClip("Selected")) pop->SetTrigger("Selected");
    }
  }
  if (GameObject* off = unselectedObject.Get()) off->SetActive(!isSelected);
}

}  // namespace mr::ui
