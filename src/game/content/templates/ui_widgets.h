// The game's widgets as the player sees them, in the one style of UiStyle: push buttons with a
// label and an icon, round icon buttons, on/off icon toggles, a bar of choices (radio buttons),
// rounded panels, texts and counters. Each is a UI object under the given parent with its
// behaviour, collider and click clip; its callbacks are the caller's to set. UiWiring hands a
// screen's buttons the game's input blocker and the UI's sound.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/text_label.h"
#include "game/content/art/ui_icons.h"

namespace mr {

class Animator;
class GameObject;
class Transform;
namespace ui {
class Button;
class InputBlocker;
class RadioButton;
class RadioButtonGroup;
class ToggleButton;
class UiSound;
}  // namespace ui

/// What every control of a screen is handed: the set that blocks taps while a click clip runs
/// and what the UI's sounds play through.
struct UiWiring {
  std::shared_ptr<ui::InputBlocker> inputBlocker;
  std::shared_ptr<ui::UiSound> uiSound;
  /// Hands both to every button at or below root.
  void Wire(GameObject* root) const;
};

enum class ButtonLook { Primary, Secondary, Quiet, Danger };

struct ButtonSpec {
  std::string name;
  std::string text;
  ButtonLook look = ButtonLook::Primary;
  /// An icon before the text.
  bool hasIcon = false;
  UiIcon icon = UiIcon::Play;
  /// 0 fits the text.
  float width = 0;
};

/// A push button: a rounded face in its look's colour, a pressed shade, its icon and label.
ui::Button* CreateButton(Transform* parent, const ButtonSpec& form);
/// A round button showing only an icon.
ui::Button* CreateIconButton(Transform* parent, const std::string& name, UiIcon icon,
                             ButtonLook look = ButtonLook::Secondary);
/// A round on/off button: the icon on a teal face when on, crossed on a dark face when off.
ui::ToggleButton* CreateIconToggle(Transform* parent, const std::string& name, UiIcon icon);
/// A bar of choices, one selected: radio buttons named after their texts (their objects after
/// prefix + text), in one group.
ui::RadioButtonGroup* CreateChoiceBar(Transform* parent, const std::string& name,
                                      const std::vector<std::string>& choices, std::vector<ui::RadioButton*>* buttons,
                                      const std::string& prefix = "", float segmentWidth = 0);
/// The width a bar of choices gives each of them when it fits them.
float ChoiceWidth(const std::vector<std::string>& choices);
/// The width of a line of text at a font size (world units).
float MeasureText(const std::string& text, float size);

/// A rounded panel of this size, with a soft shadow below it if asked.
GameObject* CreatePanel(Transform* parent, const std::string& name, const Vec3& size, const Color& color, float radius,
                        bool shadow);
/// A 1 x 1 rounded panel for a layout or a widget to stretch; its corners stay round.
GameObject* CreateStretchPanel(Transform* parent, const std::string& name, const Color& color, float radius);
/// A text label on the UI layer, drawn over panels.
TextLabel* CreateText(Transform* parent, const std::string& name, const std::string& text, float size,
                      const Color& color, TextAnchor anchor = TextAnchor::MiddleCenter, const Vec3& position = {});
/// An icon of `size` units.
GameObject* CreateIcon(Transform* parent, const std::string& name, UiIcon icon, const Color& color, float size,
                       const Vec3& position = {});
/// A dark pill with an icon and a count ("1,250"); returns the count's label.
TextLabel* CreateCounter(Transform* parent, const std::string& name, UiIcon icon, const std::string& count);

/// Draw-order bands of the screens over the scene's UI: within the UI camera's picture a higher
/// band draws over a lower one whatever the depths (texts of one screen never show through the
/// card of the screen over it).
enum class DrawBand { Hud = 0, Banner = 1, Dialog = 2, Notice = 3, Screen = 4, Card = 5 };
/// Lifts every renderer and text below root into the band (their order within it stays).
void SetDrawBand(GameObject* root, DrawBand band);

/// The clip every button plays when tapped ("ButtonClick": a quick press in, on the real clock).
void AddButtonClickClip(Animator& animator);

}  // namespace mr
