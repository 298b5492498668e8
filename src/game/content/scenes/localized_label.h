// Texts of the game's own screens: a label under a screen layout that shows its key's text from
// the localization table, optionally on a dark panel that keeps fitting the text.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/render/text_label.h"

namespace mr {

class GameObject;
class ScreenUi;
class Transform;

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

/// The language a run starts in: --language, else the one the player chose in the menu's
/// settings, else "" (the device's).
std::string LaunchLanguage();

/// The text of key as the player will read it, also while a scene is being built before the
/// localization manager has woken (a scene started directly): then from the table of the
/// language the run will use, read from the data folder. A key no table has reads "Localized
/// text not found".
std::string LocalizedTextNow(const std::string& key);

/// A label under parent with the text of key (now, and again when it first activates, from the
/// manager's table).
TextLabel* CreateLocalizedText(Transform* parent, const std::string& name, const std::string& key, float size,
                               const Color& color, TextAnchor anchor, const Vec3& position);

}  // namespace mr
