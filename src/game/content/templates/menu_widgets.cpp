/*
 * Assembles the menu's two kinds of lamp button from flat layers stacked by depth. TappableRoot
 * makes the object that takes the taps, the layers become its children, and the button component
 * on the root is given the parts it works with: the face, the pressed overlay and the lamp with
 * its material name and two colours. A larger z lies further back, so the shadow has the largest
 * and the label sits at 0. Callbacks are left unset.
 */
#include "game/content/templates/menu_widgets.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/layers.h"
#include "engine/render/text_label.h"
#include "game/content/art/ui_icons.h"
#include "game/content/art/ui_shapes.h"
#include "game/content/art/ui_style.h"
#include "game/content/templates/ui_widgets.h"
#include "game/core/difficulty_level_button.h"
#include "game/core/engine_start_button.h"

namespace mr {
namespace {

// Each name is used twice, for the lamp's material and for the button's lightMaterialName. The two
// uses have to agree, hence the constants.
constexpr const char* DIFFICULTY_LIGHT = "DifficultyLight";
constexpr const char* ENGINE_START_LIGHT = "EngineStartLight";
/// Out, a lamp reads as a dark olive on the ink faces; lit, it is the buttons' bright yellow.
constexpr Color LAMP_OFF = Color::FromHex(0x4A4A1C);
constexpr Color LAMP_ON = ButtonLight::LIGHT_ON_COLOR;

// Diameter of the whole button; ring and face are fractions of it.
constexpr float ENGINE_START_SIZE = 2.7f;

// The collider sits on the root, not on the drawn parts, so the tap area doesn't depend on which
// layers are showing.
GameObject* TappableRoot(Transform* parent, const std::string& name, const Vec3& tapSize) {
  GameObject* root = GameObject::Create(name, parent);
  root->SetLayer(Layers::UI);
  root->AddComponent<BoxCollider>()->SetSize(tapSize);
  return root;
}

MeshPtr Disc() {
  // One shared mesh of diameter 1, so a part's scale is its diameter in world units. It is white
  // and takes its colour from the material of each part.
  return UiShapes::Cached("disc", [] { return UiShapes().Disc({}, 0.5f, Color::White(), 40).Build("Disc"); });
}

}  // namespace

// The longest text plus padding on both sides, but at least 2.2 times the button height. An empty
// list gives that minimum. Texts are measured at LABEL size, the size CreateDifficultyButton draws
// them in, and the two must stay the same.
float DifficultyButtonWidth(const std::vector<std::string>& texts) {
  float widest = 0;
  for (const std::string& text : texts) {
    widest = std::max(widest, MeasureText(text, UiStyle::LABEL));
  }
  return std::max(UiStyle::BUTTON_HEIGHT * 2.2f, widest + 2 * UiStyle::PADDING + 0.2f);
}

DifficultyLevelButton* CreateDifficultyButton(Transform* parent, const std::string& name, const std::string& text,
                                              float width) {
  const float w = width, h = UiStyle::BUTTON_HEIGHT;
  // The tap box reaches 0.05 beyond the face on each side.
  GameObject* root = TappableRoot(parent, name, {w + 0.1f, h + 0.1f, 0.2f});
  auto* button = root->AddComponent<DifficultyLevelButton>();
  button->buttonName = name;
  // Shadow, face and pressed overlay share this one outline, so they match at any width.
  MeshPtr face = UiShapes::Panel(w, h, UiStyle::BUTTON_RADIUS);
  UiPart("Shadow", &root->transform, face, UiShapes::Tinted("ButtonShadow", UiStyle::SHADOW),
         {0, -UiStyle::SHADOW_DROP * 0.75f, 0.05f});
  button->disabledObject =
      UiPart("Face", &root->transform, face, UiShapes::Tinted("DifficultyFace", UiStyle::INK_RAISED), {0, 0, 0.04f});
  button->pressedLook =
      UiPart("Pressed", &root->transform, face, UiShapes::Tinted("Pressed", UiStyle::PRESSED), {0, 0, 0.03f});
  CreateText(&root->transform, "Label", text, UiStyle::LABEL, UiStyle::TEXT_LIGHT, TextAnchor::MiddleCenter,
             {0, 0.1f, 0});
  // The lamp: a strip along the chip's lower edge, in a dark groove.
  const float strip = w - 0.7f;
  UiPart("LampGroove", &root->transform, UiShapes::Panel(strip + 0.08f, 0.2f, 0.1f),
         UiShapes::Tinted("LampGroove", UiStyle::INK), {0, -0.3f, 0.02f});
  button->buttonLight = UiPart("Lamp", &root->transform, UiShapes::Panel(strip, 0.12f, 0.06f),
                               UiShapes::Tinted(DIFFICULTY_LIGHT, LAMP_OFF), {0, -0.3f, 0.01f});
  // The lamp is created with LAMP_OFF, the same colour as lightOffColor, so it starts out as the
  // component would show it unlit.
  button->lightMaterialName = DIFFICULTY_LIGHT;
  button->lightOnColor = LAMP_ON;
  button->lightOffColor = LAMP_OFF;
  AddButtonClickClip(*root->AddComponent<Animator>());
  return button;
}

EngineStartButton* CreateEngineStartButton(Transform* parent, const std::string& name, const std::string& text) {
  const float d = ENGINE_START_SIZE;
  GameObject* root = TappableRoot(parent, name, {d, d, 0.2f});
  auto* button = root->AddComponent<EngineStartButton>();
  button->buttonName = name;
  UiPart("Shadow", &root->transform, Disc(), UiShapes::Tinted("ButtonShadow", UiStyle::SHADOW),
         {0, -UiStyle::SHADOW_DROP, 0.06f}, {d, d, 1});
  // At 2.7 across, the bezel has radius 1.35. The ring covers about 1.09 to 1.27 and the face ends
  // near 1.0, so dark bands remain on both sides of the lamp.
  UiPart("Bezel", &root->transform, Disc(), UiShapes::Tinted("EngineStartBezel", UiStyle::INK), {0, 0, 0.05f},
         {d, d, 1});
  // Radii are for a diameter of 1, like Disc, and grow with the part's scale.
  MeshPtr ring = UiShapes::Cached("engineStartRing", [] {
    return UiShapes().Arc({}, 0.5f, 0.43f, 0, 360, Color::White(), 72).Build("EngineStartRing");
  });
  button->buttonLight = UiPart("Lamp", &root->transform, ring, UiShapes::Tinted(ENGINE_START_LIGHT, LAMP_OFF),
                               {0, 0, 0.04f}, {d * 0.94f, d * 0.94f, 1});
  button->lightMaterialName = ENGINE_START_LIGHT;
  button->lightOnColor = LAMP_ON;
  button->lightOffColor = LAMP_OFF;
  const float faceSize = d * 0.74f;
  button->disabledObject =
      UiPart("Face", &root->transform, Disc(), UiShapes::Tinted("EngineStartFace", UiStyle::ACCENT), {0, 0, 0.03f},
             {faceSize, faceSize, 1});
  button->pressedLook = UiPart("Pressed", &root->transform, Disc(), UiShapes::Tinted("Pressed", UiStyle::PRESSED),
                               {0, 0, 0.02f}, {faceSize, faceSize, 1});
  CreateIcon(&root->transform, "Icon", UiIcon::Play, UiStyle::TEXT_LIGHT, 0.62f, {0.05f, 0.3f, 0});
  TextLabel* label = CreateText(&root->transform, "Label", text, UiStyle::HEADING, UiStyle::TEXT_LIGHT,
                                TextAnchor::MiddleCenter, {0, -0.32f, 0});
  // A long word in another language still fits the face.
  float room = faceSize - 0.35f;
  // Shrinks the label in proportion, which relies on width growing evenly with font size. The room
  // is 1.998 - 0.35 = 1.648, so a label 2.06 wide is set at 0.8 of HEADING. Shorter ones keep
  // their size.
  if (label->RenderedWidth() > room) label->SetFontSize(UiStyle::HEADING * room / label->RenderedWidth());
  AddButtonClickClip(*root->AddComponent<Animator>());
  return button;
}

}  // namespace mr
