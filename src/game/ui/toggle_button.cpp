/*
 * Keeps an on/off value and shows one of two objects for it. OnTap flips and reports the value at
 * once, while the picture changes in ButtonClickAnimationEnded, or directly when BeginClick
 * returns false. Start stores the materials and colours of both objects, so that SetEnable can
 * hand the base class the set that fits the current value.
 */
#include "game/ui/toggle_button.h"

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

namespace mr::ui {
namespace {

void Collect(GameObject* object, std::vector<MaterialPtr>& materials, std::vector<Color>& colors) {
  materials.clear();
  colors.clear();
  Renderer* renderer = object ? object->GetComponent<Renderer>() : nullptr;
  if (!renderer) return;
  for (const MaterialPtr& material : renderer->Materials()) {
    materials.push_back(material);
    // A missing material still gets a colour, which keeps both lists the same length and matched
    // by index.
    colors.push_back(material ? material->GetColor() : Color::White());
  }
}

}  // namespace

void ToggleButton::Start() {
  // The value and both objects' colours first: a button disabled in the scene greys the object
  // of its value in the base's step.
  if (initialValue) toggleValue = initialValue(buttonName);
  Collect(toggleOnObject.Get(), onObjectMaterials, onObjectColors);
  Collect(toggleOffObject.Get(), offObjectMaterials, offObjectColors);
  ButtonObject::Start();
  SetToggleButton();
}

void ToggleButton::SetToggleButton() {
  if (GameObject* on = toggleOnObject.Get()) on->SetActive(toggleValue);
  if (GameObject* off = toggleOffObject.Get()) off->SetActive(!toggleValue);
}

void ToggleButton::SetToggleValue(bool value) {
  toggleValue = value;
  SetToggleButton();
}

void ToggleButton::OnTap() {
  if (!enableState || IsInputBlocked()) return;
  if (buttonClicked) {
    LogRepeatedTap();
    return;
  }
  // During a clip the value runs ahead of the picture: tapping an "off" button reports true now,
  // yet toggleOffObject stays visible until the clip ends.
  bool animated = BeginClick();
  toggleValue = !toggleValue;
  if (!animated) {
    SetToggleButton();
    PlayClickSound();
  }
  if (toggleCallBack) toggleCallBack(toggleValue);
}

void ToggleButton::ButtonClickAnimationStarted() { PlayClickSound(); }

void ToggleButton::ButtonClickAnimationEnded() {
  SetToggleButton();
  EndClick();
}

void ToggleButton::SetEnable(bool buttonEnable) {
  // The choice has to come before the base call, which then works on the object now visible.
  if (useCurrentObjectAsDisabled) {
    if (toggleValue) {
      disabledObject = toggleOnObject.Get();
      materials = onObjectMaterials;
      orgColors = onObjectColors;
    } else {
      disabledObject = toggleOffObject.Get();
      materials = offObjectMaterials;
      orgColors = offObjectColors;
    }
  }
  ButtonObject::SetEnable(buttonEnable);
}

}  // namespace mr::ui
