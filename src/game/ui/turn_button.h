// The on-screen left or right turn button of the level scenes: a push button whose callback the
// scene sets to its LeftTurnClicked / RightTurnClicked. The player car enables and disables the
// two buttons through the scene; an enabled button shows enableColor on its coloured parts, a
// disabled one disableColor (instead of the grey tint of other buttons).
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "game/ui/button.h"

namespace mr::ui {

class TurnButton : public Button {
 public:
  Color enableColor = Color::White();
  Color disableColor{0.6f, 0.6f, 0.6f, 1};
  /// The parts that change colour.
  std::vector<Ref<GameObject>> enableStateObjects;
  /// Per part, the start of the name of the material to colour.
  std::vector<std::string> materialNames;
  /// Per part, the material coloured (none when no material matched); filled on first use.
  std::vector<MaterialPtr> enableStateMaterials;

  void Start() override;
  /// Stores the state and colours the parts (filling the materials first if needed).
  void SetEnable(bool buttonEnable) override;
  /// Finds, for each part, the last material of its renderer whose name starts with the part's
  /// material name.
  void InitializeEnableStateMaterials();

 private:
  bool materialinitialized = false;
};

}  // namespace mr::ui
