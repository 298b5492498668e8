/*
 * Colours chosen parts of the button to show whether it is enabled. The materials are searched by
 * name once, in Start or in the first SetEnable, whichever needs them first.
 */
#include "game/ui/turn_button.h"

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

namespace mr::ui {

void TurnButton::Start() {
  ButtonObject::Start();
  if (!materialinitialized) InitializeEnableStateMaterials();
}

void TurnButton::InitializeEnableStateMaterials() {
  // One slot per part: a part without a name, a renderer or a match keeps null, which SetEnable
  // skips.
  enableStateMaterials.assign(enableStateObjects.size(), nullptr);
  for (size_t i = 0; i < enableStateObjects.size() && i < materialNames.size(); ++i) {
    GameObject* part = enableStateObjects[i].Get();
    Renderer* renderer = part ? part->GetComponent<Renderer>() : nullptr;
    if (!renderer) continue;
    for (const MaterialPtr& material : renderer->Materials()) {
      // rfind from position 0 tests for a prefix, so "Arrow" matches "ArrowLeft" but not
      // "LeftArrow".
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

}  // namespace mr::ui
