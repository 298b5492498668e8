/*
 * Builds UI widgets out of small mesh parts and text labels hung under an unscaled root object.
 * Sizes are worked out first, from the text measured off the font metrics, and the meshes and tap
 * box are then made to fit. Parts are layered by local z, where a larger value lies further back:
 * shadow, face, pressed shade, then icon and label. The button builders finish by putting an
 * animator with the shared click clip on the root, so the parts shrink together. Wiring and the
 * draw band work on what already exists below a root, so they belong after building.
 */
#include "game/content/templates/ui_widgets.h"

#include <algorithm>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "game/content/art/ui_shapes.h"
#include "game/content/art/ui_style.h"
#include "game/ui/button.h"
#include "game/ui/radio_button.h"
#include "game/ui/toggle_button.h"

namespace mr {
namespace {

struct LookColors {
  Color face;
  Color text;
};

LookColors ColorsOf(ButtonLook look) {
  switch (look) {
    case ButtonLook::Primary:
      return {UiStyle::ACCENT, UiStyle::TEXT_LIGHT};
    case ButtonLook::Secondary:
      return {UiStyle::INK_RAISED, UiStyle::TEXT_LIGHT};
    case ButtonLook::Quiet:
      return {UiStyle::SAND_DEEP, UiStyle::TEXT_DARK};
    case ButtonLook::Danger:
      return {UiStyle::DANGER, UiStyle::TEXT_LIGHT};
  }
  // Reached only by a value outside the enum, which then gets the primary colours.
  return {UiStyle::ACCENT, UiStyle::TEXT_LIGHT};
}

const char* LookName(ButtonLook look) {
  switch (look) {
    case ButtonLook::Primary:
      return "Primary";
    case ButtonLook::Secondary:
      return "Secondary";
    case ButtonLook::Quiet:
      return "Quiet";
    case ButtonLook::Danger:
      return "Danger";
  }
  return "Button";
}

/// One shared material per face colour: faces batch, and a disabled face gets its own instance.
MaterialPtr FaceMaterial(ButtonLook look) {
  // One slot per ButtonLook, indexed by the enum's value, so a fifth look needs a larger array as
  // well as new cases in ColorsOf and LookName. A slot is filled on first use and kept until the
  // program ends.
  static MaterialPtr materials[4];
  MaterialPtr& m = materials[static_cast<int>(look)];
  if (!m) m = UiShapes::Tinted(std::string("ButtonFace") + LookName(look), ColorsOf(look).face);
  return m;
}

// The tap box sits on the root rather than on the face, so callers can make it a little larger
// than what is drawn, as the buttons do with 0.1 extra in width and height.
GameObject* Root(Transform* parent, const std::string& name, const Vec3& tapSize) {
  GameObject* root = GameObject::Create(name, parent);
  root->SetLayer(Layers::UI);
  root->AddComponent<BoxCollider>()->SetSize(tapSize);
  return root;
}

GameObject* Shaded(Transform* parent, const std::string& name, const MeshPtr& mesh, const Color& color, float z) {
  return UiPart(name, parent, mesh, UiShapes::Tinted(name, color), {0, 0, z});
}

}  // namespace

void UiWiring::Wire(GameObject* root) const {
  if (!root) return;
  // Only buttons present at this moment are reached; one added below root later needs another
  // call. An empty member of the wiring leaves what the button already holds instead of clearing
  // it.
  for (ui::ButtonObject* button : root->GetComponentsInChildren<ui::ButtonObject>(true)) {
    if (inputBlocker) button->inputBlocker = inputBlocker;
    if (uiSound) button->uiSound = uiSound;
  }
}

void SetDrawBand(GameObject* root, DrawBand band) {
  // With Dialog (2) the lift is 20, so a text of order 2 ends at 22, still below a Notice panel at
  // 30. The lift is added to the current order, so calling this twice on the same root raises it
  // twice.
  if (!root) return;
  // Within a screen the orders run from 0 (panels) to a few (texts); ten apart keeps them apart.
  int lift = static_cast<int>(band) * 10;
  for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) {
    r->SetSortingOrder(r->SortingOrder() + lift);
  }
  for (TextLabel* t : root->GetComponentsInChildren<TextLabel>(true)) {
    t->SetSortingOrder(t->SortingOrder() + lift);
  }
}

void AddButtonClickClip(Animator& animator) {
  // Scale goes from 1 down to 0.92 at 40% of the clip and is back at 1 by the end, so the widget
  // finishes at its starting size. Depth stays at 1 throughout.
  AnimationKey start{0, {1, 1, 1, 0}, Ease::Linear};
  AnimationKey in{UiStyle::CLICK_SECONDS * 0.4f, {0.92f, 0.92f, 1, 0}, Ease::OutQuad};
  AnimationKey out{UiStyle::CLICK_SECONDS, {1, 1, 1, 0}, Ease::OutBack};
  animator.AddClip(AnimationClip("ButtonClick", UiStyle::CLICK_SECONDS)
                       .RealTime()
                       .Keys(TrackProperty::Scale, {start, in, out}, true)
                       .OnStart("ButtonClickAnimationStarted")
                       .OnEnd("ButtonClickAnimationEnded"));
}

float MeasureText(const std::string& text, float size) {
  // A label of no object: the text is laid out from the font's metrics alone.
  TextLabel probe;
  probe.SetText(text);
  probe.SetFontSize(size);
  return probe.RenderedWidth();
}

TextLabel* CreateText(Transform* parent, const std::string& name, const std::string& text, float size,
                      const Color& color, TextAnchor anchor, const Vec3& position) {
  GameObject* o = GameObject::Create(name, parent);
  o->SetLayer(Layers::UI);
  o->transform.SetLocalPosition(position);
  auto* label = o->AddComponent<TextLabel>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAnchor(anchor);
  // Above the panels' 0 and well below 10, the distance between two bands in SetDrawBand.
  label->SetSortingOrder(2);
  return label;
}

GameObject* CreateIcon(Transform* parent, const std::string& name, UiIcon icon, const Color& color, float size,
                       const Vec3& position) {
  // The colour goes into the mesh, not the material, so icons of different colours can use the
  // same material. The unit mesh is scaled to the wanted size.
  return UiPart(name, parent, UiIcons::Mesh(icon, color), UiShapes::Material(), position, {size, size, 1});
}

// The meshes are built at the final size, so the returned object keeps a scale of 1 and children
// laid out on it are not distorted. Use CreateStretchPanel when the size is to change later.
GameObject* CreatePanel(Transform* parent, const std::string& name, const Vec3& size, const Color& color, float radius,
                        bool shadow) {
  GameObject* panel = GameObject::Create(name, parent);
  panel->SetLayer(Layers::UI);
  if (shadow) {
    // Under an opaque face only the shadow's lower band shows; a translucent face shows it all.
    MeshPtr shape = color.a >= 1 ? UiShapes::ShadowRim(size.x, size.y, radius, UiStyle::SHADOW_DROP)
                                 : UiShapes::Panel(size.x, size.y, radius);
    // Slightly further back than the face at 0.04, and shifted down by the drop so that its lower
    // edge shows.
    UiPart(name + "Shadow", &panel->transform, shape, UiShapes::Tinted("PanelShadow", UiStyle::SHADOW),
           {0, -UiStyle::SHADOW_DROP, 0.05f});
  }
  UiPart(name + "Face", &panel->transform, UiShapes::Panel(size.x, size.y, radius), UiShapes::Tinted(name, color),
         {0, 0, 0.04f});
  return panel;
}

GameObject* CreateStretchPanel(Transform* parent, const std::string& name, const Color& color, float radius) {
  // The holder is what gets stretched and placed; the face stands a little behind it, so that
  // whatever is laid out on the panel draws over it (only a little: the UI camera sees depth in
  // perspective, and a face far behind would look smaller than the box it covers).
  GameObject* holder = GameObject::Create(name, parent);
  holder->SetLayer(Layers::UI);
  GameObject* face = UiPart(name + "Face", &holder->transform, UiShapes::UnitPanel(radius, 1, 1),
                            UiShapes::Tinted(name, color), {0, 0, 0.06f});
  auto* shape = face->AddComponent<RoundedPanel>();
  // The same radius the unit mesh was built with; the component needs it to keep the corners round
  // when the holder, not the face itself, is scaled.
  shape->radius = radius;
  shape->stretchedByParent = true;
  return holder;
}

TextLabel* CreateCounter(Transform* parent, const std::string& name, UiIcon icon, const std::string& count) {
  GameObject* root = GameObject::Create(name, parent);
  root->SetLayer(Layers::UI);
  // Created before the pill because the pill's width depends on the rendered text; it is moved to
  // its final place at the end.
  TextLabel* text =
      CreateText(&root->transform, name + "Count", count, UiStyle::BODY, UiStyle::TEXT_LIGHT, TextAnchor::MiddleLeft);
  // A count 1.0 wide is treated as 1.2, giving a pill of 2.55 with its left edge at -1.275. The
  // icon is then centred at -0.795 and the text starts at -0.355, leaving 0.43 free on the right.
  // The width is set once, from the count passed in here.
  float w = std::max(1.2f, text->RenderedWidth()) + 1.35f, h = 0.84f;
  UiPart(name + "Pill", &root->transform, UiShapes::Panel(w, h, h / 2), UiShapes::Tinted("CounterPill", UiStyle::INK),
         {0, 0, 0.04f});
  CreateIcon(&root->transform, name + "Icon", icon, UiStyle::GOLD, 0.62f, {-w / 2 + 0.48f, 0, 0});
  text->GetTransform().SetLocalPosition({-w / 2 + 0.92f, 0, 0});
  return text;
}

ui::Button* CreateButton(Transform* parent, const ButtonSpec& form) {
  LookColors colors = ColorsOf(form.look);
  const float h = UiStyle::BUTTON_HEIGHT;
  float textWidth = MeasureText(form.text, UiStyle::LABEL);
  // The 0.18 is the gap between icon and text; without an icon neither takes up room.
  float iconWidth = form.hasIcon ? h * UiStyle::ICON_SHARE + 0.18f : 0;
  // A given width is used as it stands and the text is not shrunk to it, so the caller has to
  // leave enough room. A fitted button is at least 2.2 times as wide as it is high, which keeps
  // very short labels from making a stub.
  float w = form.width > 0 ? form.width : std::max(h * 2.2f, textWidth + iconWidth + 2 * UiStyle::PADDING + 0.1f);

  GameObject* root = Root(parent, form.name, {w + 0.1f, h + 0.1f, 0.2f});
  auto* button = root->AddComponent<ui::Button>();
  button->buttonName = form.name;
  button->disabledTextAlpha = UiStyle::DISABLED_TEXT_ALPHA;
  // One mesh serves shadow, face and pressed shade, so their outlines match exactly.
  MeshPtr face = UiShapes::Panel(w, h, UiStyle::BUTTON_RADIUS);
  UiPart("Shadow", &root->transform, face, UiShapes::Tinted("ButtonShadow", UiStyle::SHADOW),
         {0, -UiStyle::SHADOW_DROP * 0.75f, 0.05f});
  button->disabledObject = UiPart("Face", &root->transform, face, FaceMaterial(form.look), {0, 0, 0.04f});
  GameObject* pressed = Shaded(&root->transform, "Pressed", face, UiStyle::PRESSED, 0.03f);
  button->pressedLook = pressed;
  // Icon and text are centred as one group, with x running along its left edge. For a text of 2
  // and an icon width of 1, x starts at -1.5, the icon ends at -0.68, and the label is centred at
  // 0.5, covering -0.5 to 1.5.
  float x = -(textWidth + iconWidth) / 2;
  if (form.hasIcon) {
    CreateIcon(&root->transform, "Icon", form.icon, colors.text, h * UiStyle::ICON_SHARE,
               {x + h * UiStyle::ICON_SHARE / 2, 0, 0});
    x += iconWidth;
  }
  CreateText(&root->transform, "Label", form.text, UiStyle::LABEL, colors.text, TextAnchor::MiddleCenter,
             {x + textWidth / 2, -0.02f, 0});
  AddButtonClickClip(*root->AddComponent<Animator>());
  return button;
}

ui::Button* CreateIconButton(Transform* parent, const std::string& name, UiIcon icon, ButtonLook look) {
  LookColors colors = ColorsOf(look);
  const float d = UiStyle::ICON_BUTTON;
  GameObject* root = Root(parent, name, {d + 0.1f, d + 0.1f, 0.2f});
  auto* button = root->AddComponent<ui::Button>();
  button->buttonName = name;
  // A disc of diameter 1, scaled by d where it is used. CreateIconToggle asks for the same "disc"
  // key, so both builders must describe the same shape.
  MeshPtr disc = UiShapes::Cached("disc", [] { return UiShapes().Disc({}, 0.5f, Color::White(), 40).Build("Disc"); });
  UiPart("Shadow", &root->transform, disc, UiShapes::Tinted("ButtonShadow", UiStyle::SHADOW),
         {0, -UiStyle::SHADOW_DROP * 0.75f, 0.05f}, {d, d, 1});
  button->disabledObject = UiPart("Face", &root->transform, disc, FaceMaterial(look), {0, 0, 0.04f}, {d, d, 1});
  GameObject* pressed = UiPart("Pressed", &root->transform, disc, UiShapes::Tinted("Pressed", UiStyle::PRESSED),
                               {0, 0, 0.03f}, {d, d, 1});
  button->pressedLook = pressed;
  // The parent is the unscaled root, so the size has to include d.
  CreateIcon(&root->transform, "Icon", icon, colors.text, d * UiStyle::ICON_SHARE);
  AddButtonClickClip(*root->AddComponent<Animator>());
  return button;
}

ui::ToggleButton* CreateIconToggle(Transform* parent, const std::string& name, UiIcon icon) {
  const float d = UiStyle::ICON_BUTTON;
  GameObject* root = Root(parent, name, {d + 0.1f, d + 0.1f, 0.2f});
  auto* toggle = root->AddComponent<ui::ToggleButton>();
  toggle->buttonName = name;
  toggle->useCurrentObjectAsDisabled = true;
  MeshPtr disc = UiShapes::Cached("disc", [] { return UiShapes().Disc({}, 0.5f, Color::White(), 40).Build("Disc"); });
  UiPart("Shadow", &root->transform, disc, UiShapes::Tinted("ButtonShadow", UiStyle::SHADOW),
         {0, -UiStyle::SHADOW_DROP * 0.75f, 0.05f}, {d, d, 1});
  GameObject* on =
      UiPart("On", &root->transform, disc, UiShapes::Tinted("ToggleOn", UiStyle::TEAL), {0, 0, 0.04f}, {d, d, 1});
  // The parent face is already scaled by d, so the share alone gives the same final size as in
  // CreateIconButton; multiplying by d here would apply it twice.
  CreateIcon(&on->transform, "Icon", icon, UiStyle::TEXT_LIGHT, UiStyle::ICON_SHARE);
  GameObject* off = UiPart("Off", &root->transform, disc, UiShapes::Tinted("ToggleOff", UiStyle::INK_RAISED),
                           {0, 0, 0.04f}, {d, d, 1});
  // Built with UiPart directly because CreateIcon has no way to ask for the crossed form of the
  // icon.
  UiPart("Icon", &off->transform, UiIcons::Mesh(icon, UiStyle::TEXT_MUTED, true), UiShapes::Material(), {},
         {UiStyle::ICON_SHARE, UiStyle::ICON_SHARE, 1});
  toggle->toggleOnObject = on;
  toggle->toggleOffObject = off;
  toggle->pressedLook = UiPart("Pressed", &root->transform, disc, UiShapes::Tinted("Pressed", UiStyle::PRESSED),
                               {0, 0, 0.03f}, {d, d, 1});
  AddButtonClickClip(*root->AddComponent<Animator>());
  return toggle;
}

float ChoiceWidth(const std::vector<std::string>& choices) {
  // The floor of 1.6 button heights keeps short choices easy to tap, and is also the result for an
  // empty list. Otherwise the widest text decides, since the segments share one width.
  float segment = UiStyle::BUTTON_HEIGHT * 1.6f;
  for (const std::string& choice : choices) {
    segment = std::max(segment, MeasureText(choice, UiStyle::LABEL) + 2 * UiStyle::PADDING * 0.65f);
  }
  return segment;
}

ui::RadioButtonGroup* CreateChoiceBar(Transform* parent, const std::string& name,
                                      const std::vector<std::string>& choices, std::vector<ui::RadioButton*>* buttons,
                                      const std::string& prefix, float segmentWidth) {
  GameObject* bar = GameObject::Create(name, parent);
  bar->SetLayer(Layers::UI);
  auto* group = bar->AddComponent<ui::RadioButtonGroup>();
  const float h = UiStyle::BUTTON_HEIGHT, inset = 0.1f;
  float segment = segmentWidth > 0 ? segmentWidth : ChoiceWidth(choices);
  // Three segments of width 2 give a bar of 6.2; with the inset of 0.1 the segment centres below
  // come out at -2, 0 and 2.
  float w = segment * static_cast<float>(choices.size()) + 2 * inset;
  UiPart("Shadow", &bar->transform, UiShapes::Panel(w, h, h / 2), UiShapes::Tinted("ButtonShadow", UiStyle::SHADOW),
         {0, -UiStyle::SHADOW_DROP * 0.75f, 0.06f});
  UiPart("Track", &bar->transform, UiShapes::Panel(w, h, h / 2), UiShapes::Tinted("ChoiceTrack", UiStyle::INK_RAISED),
         {0, 0, 0.05f});
  // Narrower than its segment by 0.06, which leaves a thin gap between neighbouring pills.
  MeshPtr pill = UiShapes::Panel(segment - 0.06f, h - 2 * inset, (h - 2 * inset) / 2);
  for (size_t i = 0; i < choices.size(); ++i) {
    float x = -w / 2 + inset + segment * (static_cast<float>(i) + 0.5f);
    GameObject* root = Root(&bar->transform, prefix + choices[i], {segment, h, 0.2f});
    root->transform.SetLocalPosition({x, 0, 0});
    auto* radio = root->AddComponent<ui::RadioButton_Highlight>();
    radio->buttonName = choices[i];
    radio->radioButtonGroup = group;
    GameObject* on =
        UiPart("Selected", &root->transform, pill, UiShapes::Tinted("ChoiceSelected", UiStyle::ACCENT), {0, 0, 0.03f});
    // The label hangs under the pill so that it appears and disappears with it. Its z of -0.03
    // cancels the pill's 0.03, putting it at the same depth as the unselected label, so the text
    // does not shift when the selection changes.
    CreateText(&on->transform, "Label", choices[i], UiStyle::LABEL, UiStyle::TEXT_LIGHT, TextAnchor::MiddleCenter,
               {0, -0.02f, -0.03f});
    GameObject* off = GameObject::Create("Unselected", &root->transform);
    off->SetLayer(Layers::UI);
    CreateText(&off->transform, "Label", choices[i], UiStyle::LABEL, UiStyle::TEXT_MUTED, TextAnchor::MiddleCenter,
               {0, -0.02f, 0});
    radio->selectedObject = on;
    radio->unselectedObject = off;
    radio->pressedLook =
        UiPart("Pressed", &root->transform, pill, UiShapes::Tinted("Pressed", UiStyle::PRESSED), {0, 0, 0.02f});
    AddButtonClickClip(*root->AddComponent<Animator>());
    // Appended in the order of choices, without clearing what the caller's vector already holds;
    // pass null when the buttons are not needed.
    if (buttons) buttons->push_back(radio);
  }
  return group;
}

}  // namespace mr
