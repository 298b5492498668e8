// Texts of the game's own screens: a label under a screen layout that shows its key's text from
// the localization table, optionally on a dark panel that keeps fitting the text.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

namespace mr {

class GameObject;
class ScreenUi;
class TextLabel;

/// Keeps a panel (a child quad) the size of its label's text plus a margin.
class LabelPanelFitter : public Behaviour {
 public:
  Ref<TextLabel> label;
  Ref<GameObject> panel;
  float marginX = 0.6f, marginY = 0.24f;
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }
  void Fit();
};

/// A centred label under the screen named `name`, with the text of `key` (at once when the
/// table is ready, else when the label first activates) and, with `panel`, on a dark panel.
TextLabel* CreateLocalizedLabel(const ScreenUi& ui, const std::string& name, const std::string& key, float fontSize,
                                const Color& color, bool panel);

}  // namespace mr
