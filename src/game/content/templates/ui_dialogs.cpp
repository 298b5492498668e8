/*
 * Builds dialogs, toasts and the tip box as object trees, each on an overlay screen with its own
 * clips. A dialog goes through three steps: BeginCardDialog makes the box, clips, backdrop and
 * empty card, the caller fills the body, and FinishCardDialog hides the body and lays the card
 * out. Toast and tip box follow the same pattern by hand, with the Animator on an object that
 * stays active and a "Body" child that starts hidden. Clips find that child by its path, so object
 * names here are part of the wiring. One set of objects serves both orientations, placed once in
 * the layout of each.
 */
#include "game/content/templates/ui_dialogs.h"

#include <algorithm>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_library.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/art/ui_shapes.h"
#include "game/content/art/ui_style.h"
#include "game/content/scenes/localized_label.h"
#include "game/content/scenes/screen_ui.h"
#include "game/ui/anim_text_dialog_box.h"
#include "game/ui/button.h"
#include "game/ui/layout_manager.h"
#include "game/ui/layout_object.h"
#include "game/ui/linear_layout.h"
#include "game/ui/screen_layout.h"
#include "game/ui/text_dialog_box.h"
#include "game/ui/toast.h"
#include "game/ui/toast_message_box.h"
#include "game/ui/toast_size_calculator.h"
#include "game/ui/utility.h"

namespace mr {
namespace {

using O = ScreenUi::Orientation;
using V = ScreenUi::Vertical;
using H = ScreenUi::Horizontal;

constexpr float DIALOG_WIDTH = 8.6f;
// The height reserved for one line of body text: the font size plus a quarter for spacing.
constexpr float LINE = UiStyle::BODY * 1.25f;

}  // namespace

// The child is a path from the animator's own object, and started and ended are receiver names, so
// renaming a child or a receiver means changing the strings passed in. Show and Resume share one
// motion, as do Hide and Pause; without pauseClips just Show and Hide exist.
void AddPopClips(Animator& animator, const std::string& child, const std::string& started, const std::string& ended,
                 bool pauseClips) {
  const Vec3 small{0.9f, 0.9f, 1};
  std::vector<std::string> in{"Show"}, out{"Hide"};
  if (pauseClips) {
    in.push_back("Resume");
    out.push_back("Pause");
  }
  // The child is switched on as the clip begins, because it rests inactive. OutBack carries the
  // scale a little past full size before it settles at 1.
  for (const std::string& name : in) {
    animator.AddClip(AnimationClip(name, UiStyle::SHOW_SECONDS)
                         .RealTime()
                         .Child(child)
                         .Active(true)
                         .Scale(small, Vec3::One(), Ease::OutBack)
                         .OnStart(started)
                         .OnEnd(ended));
  }
  // The child is switched off at the clip's last moment, not at its start, or the shrinking would
  // never be seen.
  for (const std::string& name : out) {
    animator.AddClip(AnimationClip(name, UiStyle::HIDE_SECONDS)
                         .RealTime()
                         .Child(child)
                         .Scale(Vec3::One(), small, Ease::InQuad)
                         .ActiveAt(UiStyle::HIDE_SECONDS, false)
                         .OnStart(started)
                         .OnEnd(ended));
  }
}

// The Animator sits on the holder, which stays active, and drives the "Shade" child, which does
// not. Callers also reach the holder through the returned animator: FinishCardDialog stretches
// that object over the screen.
Animator* CreateBackdrop(GameObject* screen) {
  GameObject* fade = CreateShade(&screen->transform, "Fade", UiStyle::BACKDROP);
  GameObject* shade = fade->transform.Find("Shade")->GetGameObject();
  // Starts off so that a dialog not yet shown neither darkens the game nor takes its taps; the
  // Show clip turns it on.
  shade->SetActive(false);
  auto* animator = fade->AddComponent<Animator>();
  // The fade ends at the backdrop colour's own alpha, not at 1, so the game stays visible behind
  // the dialog.
  float alpha = UiStyle::BACKDROP.a;
  animator->AddClip(
      AnimationClip("Show", UiStyle::SHOW_SECONDS).RealTime().Child("Shade").Active(true).Alpha(0, alpha));
  animator->AddClip(AnimationClip("Hide", UiStyle::HIDE_SECONDS)
                        .RealTime()
                        .Child("Shade")
                        .Alpha(alpha, 0)
                        .ActiveAt(UiStyle::HIDE_SECONDS, false));
  return animator;
}

// Returns the holder with the shade left active; a caller that wants it hidden at first does that
// itself, as CreateBackdrop does. The child's name "Shade" is what CreateBackdrop and its clips
// look for.
GameObject* CreateShade(Transform* parent, const std::string& name, const Color& color) {
  GameObject* holder = GameObject::Create(name, parent);
  holder->SetLayer(Layers::UI);
  // Only just behind the screen's plane: the camera sees in perspective, and a shade much further
  // back would fall short of the screen's edges.
  GameObject* shade =
      UiPart("Shade", &holder->transform, MeshPrimitives::Quad(), UiShapes::Tinted(name, color), {0, 0, 0.01f});
  // Under everything else of its screen, whatever the depths.
  shade->GetComponent<MeshRenderer>()->SetSortingOrder(-5);
  // One unit square like the quad, so stretching the holder scales picture and tap area together.
  shade->AddComponent<BoxCollider>()->SetSize({1, 1, 0.05f});
  return holder;
}

void CentreOverShade(const ScreenUi& ui, GameObject* card, GameObject* shade) {
  // Each orientation gets a Cover of its own, but both refer to the same card and shade; nothing
  // is duplicated.
  for (O o : {O::Landscape, O::Portrait}) {
    ui::LayoutManager* root = ui.Root(o, V::center);
    auto* cover = GameObject::Create("Cover", &root->GetTransform())->AddComponent<ui::LinearLayout>();
    cover->GetGameObject()->SetLayer(Layers::UI);
    cover->layoutWidth = ui::LayoutSize::matchParent;
    cover->layoutHeight = ui::LayoutSize::matchParent;
    cover->horizontalAlign = H::center;
    cover->verticalAlign = V::center;
    // As the cover's background the shade takes the cover's full size, while the card is placed
    // inside it with a gap to the edges.
    cover->backgroundObject = shade;
    ui.Place(cover, card, 1, ScreenUi::EDGE_GAP)->preserveAspect = true;
  }
}

/// How far behind its contents a card or a box panel lies.
constexpr float BEHIND_CONTENTS = 0.02f;

// The tree is Card, then Body, then the panel. The layout moves and scales Card while the clips
// scale Body, so the two never write to the same transform. The stripe is shorter than the panel
// by a corner radius at each end, which keeps it between the rounded corners.
GameObject* CreateDialogCard(const ScreenUi& ui, float width, float height) {
  GameObject* card = ui.Object("Card");
  GameObject* body = GameObject::Create("Body", &card->transform);
  body->SetLayer(Layers::UI);
  GameObject* panel =
      CreatePanel(&body->transform, "DialogCard", {width, height, 0}, UiStyle::SAND, UiStyle::PANEL_RADIUS, true);
  // The card lies a little behind what stands on it: buttons and texts of the same draw order
  // are drawn farther first, never in the order they happen to be registered in.
  panel->transform.SetLocalPosition({0, 0, BEHIND_CONTENTS});
  // An accent stripe along the card's top edge.
  UiPart("Stripe", &panel->transform, UiShapes::Panel(width - 2 * UiStyle::PANEL_RADIUS, 0.09f, 0.045f),
         UiShapes::Tinted("DialogStripe", UiStyle::ACCENT), {0, height / 2 - 0.14f, 0.03f});
  return body;
}

// The box that addBox returns is used at once, so it must not be null. The result carries the
// overlay's ScreenUi along, because FinishCardDialog lays out that screen and not the base one.
CardDialog BeginCardDialog(const ScreenUi& base, const std::string& name, float width, float height, bool pauseClips,
                           const std::function<ui::DialogBox*(GameObject*)>& addBox) {
  ScreenUi ui = base.Overlay(name + "Dialog", 0.1f);
  GameObject* screen = ui.Screen();
  ui::DialogBox* dialog = addBox(screen);
  dialog->dialogName = name;
  // The path is given before the card exists; CreateDialogCard below must keep the names "Card"
  // and "Body" for the clips to find their target.
  AddPopClips(*screen->AddComponent<Animator>(), "Card/Body", "DialogAnimationStarted", "DialogAnimationEnded",
              pauseClips);
  dialog->dialogFade = CreateBackdrop(screen);
  GameObject* body = CreateDialogCard(ui, width, height);
  return CardDialog{ui, dialog, body->transform.Parent()->GetGameObject(), &body->transform};
}

// Needs the dialogFade and card set by BeginCardDialog, and is called once the contents are under
// the body.
void FinishCardDialog(const CardDialog& built) {
  // Hides the body, not the card: the Show clip activates "Card/Body" alone, so an inactive card
  // would keep the dialog out of sight.
  built.body->GetGameObject()->SetActive(false);
  CentreOverShade(built.ui, built.card, built.dialog->dialogFade->GetGameObject());
  // A modal dialog dims the whole screen, the banner's strip too.
  built.ui.Layout()->respectScreenInsets = false;
  SetDrawBand(built.ui.Screen(), DrawBand::Dialog);
}

// Lays the contents out from the top down in the card's units, with the origin at the card's
// centre. The height is fixed from messageLines before any text is measured, so a message that
// wraps to more lines than that runs on towards the buttons.
ui::DialogBox* CreateDialog(const ScreenUi& base, const DialogSpec& form) {
  bool typed = form.kind == DialogSpec::Kind::AnimText;
  const float pad = UiStyle::PADDING + 0.1f, w = DIALOG_WIDTH;
  // Zero or negative messageLines still reserves one line.
  const float messageHeight = static_cast<float>(std::max(1, form.messageLines)) * LINE;
  // From top to bottom: padding, title row, a 0.25 gap, message, a 0.4 gap, buttons, padding. The
  // y steps below use the same numbers, so a change here has to be made there too.
  const float h = 2 * pad + UiStyle::HEADING * 1.3f + 0.25f + messageHeight + 0.4f + UiStyle::BUTTON_HEIGHT;
  // The typed-out kind asks for the Pause and Resume clips; the plain one leaves them out by
  // default.
  CardDialog built = typed ? BeginCardDialog<ui::AnimTextDialogBox>(base, form.name, w, h, true)
                           : BeginCardDialog<ui::TextDialogBox>(base, form.name, w, h);
  ui::DialogBox* dialog = built.dialog;
  // The same flag chose the box's class above, which is what makes these casts valid; exactly one
  // of the two pointers is set.
  auto* textDialog = typed ? nullptr : static_cast<ui::TextDialogBox*>(dialog);
  auto* animDialog = typed ? static_cast<ui::AnimTextDialogBox*>(dialog) : nullptr;
  GameObject* body = built.body->GetGameObject();
  // The middle of the title row, which is 1.3 headings high, hence half of that: 0.65.
  float y = h / 2 - pad - UiStyle::HEADING * 0.65f;
  CreateText(&body->transform, "Title", form.title, UiStyle::HEADING, UiStyle::TEXT_DARK, TextAnchor::MiddleCenter,
             {0, y, 0});
  // Now the top of the message: the other half of the title row and the gap. The text is anchored
  // at its upper edge and grows downwards from here.
  y -= UiStyle::HEADING * 0.65f + 0.25f;
  TextLabel* message = CreateText(&body->transform, "Message", form.message, UiStyle::BODY, UiStyle::TEXT_SOFT,
                                  TextAnchor::UpperCenter, {0, y, 0});
  message->SetAlignment(TextAlignment::Center);
  message->SetWrapWidth(w - 2 * pad);
  if (textDialog) textDialog->messageText = message;
  if (animDialog) animDialog->messageText = message;

  std::vector<ui::Button*> buttons;
  float total = 0;
  // The callbacks hold this handle instead of a bare pointer, so a tap after the dialog is gone
  // finds null and does nothing.
  Ref<ui::DialogBox> target(dialog);
  for (const DialogButtonSpec& b : form.buttons) {
    ButtonSpec look{form.name + b.result + "Button", b.text, b.look};
    ui::Button* button = CreateButton(&body->transform, look);
    button->buttonName = b.result;
    // Copied because b refers into the caller's form, which may not outlive the button.
    std::string result = b.result;
    button->callback = [target, result] {
      ui::DialogBox* d = target.Get();
      if (!d) return;
      if (result == ui::DialogBox::OK) {
        d->PositiveButtonClicked();
      } else if (result == ui::DialogBox::CANCEL) {
        d->NegativeButtonClicked();
      } else {
        d->ButtonClicked(result);
      }
    };
    buttons.push_back(button);
    // Widths are measured from the finished buttons, since they are needed before the row can be
    // centred.
    total += ui::Utility::GetRealSize(*button->GetGameObject()).size.x;
  }
  const float gap = 0.3f;
  // The empty case is handled apart because size() is unsigned and 0 - 1 would wrap to a huge
  // number.
  total += gap * static_cast<float>(buttons.empty() ? 0 : buttons.size() - 1);
  // Two buttons 3 wide give a total of 6.3, so x starts at -3.15 and the centres land at -1.65 and
  // 1.65.
  float x = -total / 2;
  float by = -h / 2 + pad + UiStyle::BUTTON_HEIGHT / 2;
  for (ui::Button* button : buttons) {
    float bw = ui::Utility::GetRealSize(*button->GetGameObject()).size.x;
    button->GetTransform().SetLocalPosition({x + bw / 2, by, 0});
    x += bw + gap;
  }
  // The last button in the form is the one that continues, so the order of form.buttons matters
  // for this kind.
  if (animDialog && !buttons.empty()) animDialog->continueButton = buttons.back();
  FinishCardDialog(built);
  return dialog;
}

// The message is empty until the dialog is shown, so the two lines of room are asked for outright.
// Cancel comes first in the list and so stands on the left.
ui::DialogBox* CreateConfirmDialog(const ScreenUi& ui) {
  DialogSpec confirm{"Confirm",
                     DialogSpec::Kind::Text,
                     LocalizedTextNow("app.title"),
                     "",
                     {{LocalizedTextNow("common.cancel"), ui::DialogBox::CANCEL, ButtonLook::Secondary},
                      {LocalizedTextNow("common.ok"), ui::DialogBox::OK, ButtonLook::Primary}},
                     2};
  return CreateDialog(ui, confirm);
}

// Toast, sound and Animator sit on the root, which stays active; the body and the shadow are
// hidden separately.
ui::Toast* CreateToast(const ScreenUi& base) {
  ScreenUi ui = base.Overlay("ToastScreen", 0.2f);
  GameObject* root = ui.Object("Toast");
  auto* toast = root->AddComponent<ui::Toast>();
  auto* sound = root->AddComponent<AudioSource>();
  sound->SetClip(SoundLibrary::Get("toast"));
  GameObject* body = GameObject::Create("Body", &root->transform);
  body->SetLayer(Layers::UI);
  GameObject* background = CreateStretchPanel(&body->transform, "ToastBG", UiStyle::INK.WithAlpha(1), 0.5f);
  // The panel's scale is its size: 8 wide, which leaves 0.3 on each side of text wrapped at 7.4.
  background->transform.SetLocalScale({8, 1, 1});
  // A soft shadow that follows the panel's size, shown only while a toast is up.
  GameObject* glow = CreateStretchPanel(&root->transform, "ToastShadow", UiStyle::SHADOW, 0.55f);
  glow->transform.SetLocalPosition({0, -UiStyle::SHADOW_DROP, 0.05f});
  // The shadow hangs from the root, outside the body that the pop clips scale, so it takes its
  // size from the background, 0.1 larger in width and height.
  auto* follow = glow->GetComponentInChildren<RoundedPanel>(true);
  follow->sizeOf = background;
  follow->grow = {0.1f, 0.1f, 0};
  TextLabel* text = CreateText(&body->transform, "ToastText", "", UiStyle::BODY, UiStyle::TEXT_LIGHT);
  text->SetAlignment(TextAlignment::Center);
  text->SetWrapWidth(7.4f);
  toast->toastText = text;
  toast->toastBG = background;
  // The toast gets the shadow as its own object because the clips, which act on "Body", do not
  // switch it.
  toast->toastFade = glow;
  glow->SetActive(false);
  body->SetActive(false);
  AddPopClips(*root->AddComponent<Animator>(), "Body", "AnimationStarted", "AnimationEnded", false);
  for (O o : {O::Landscape, O::Portrait}) {
    ui.Place(ui.Group(o, V::bottom, H::center), root, 1, 24);
  }
  SetDrawBand(ui.Screen(), DrawBand::Notice);
  return toast;
}

// Built like the toast, with a button in the body and a band on the screen whose height follows
// the panel's proportions.
ui::ToastMessageBox* CreateTipBox(const ScreenUi& base, const std::string& buttonText, float width, float height) {
  ScreenUi ui = base.Overlay("TipScreen", 0.15f);
  GameObject* root = ui.Object("TipBox");
  auto* box = root->AddComponent<ui::ToastMessageBox>();
  GameObject* body = GameObject::Create("Body", &root->transform);
  body->SetLayer(Layers::UI);
  GameObject* background = CreateStretchPanel(&body->transform, "TipBG", UiStyle::SAND, UiStyle::PANEL_RADIUS);
  // Sized for the messages to come until the first one sizes it (the layout measures it so).
  background->transform.SetLocalScale({width, height, 1});
  background->transform.SetLocalPosition({0, 0, BEHIND_CONTENTS});
  TextLabel* text = CreateText(&body->transform, "TipText", "", UiStyle::BODY, UiStyle::TEXT_DARK);
  text->SetAlignment(TextAlignment::Center);
  // Narrower than the default panel of 8.9 by 1.5, or 0.75 on each side.
  text->SetWrapWidth(7.4f);
  box->toastText = text;
  box->toastBG = background;
  ButtonSpec form{"TipButton", buttonText, ButtonLook::Primary};
  ui::Button* button = CreateButton(&body->transform, form);
  button->GetTransform().SetLocalScale({0.8f, 0.8f, 1});
  // Just the scale is set here; the box gets the button itself along with the text and background.
  box->button = button;
  body->SetActive(false);
  AddPopClips(*root->AddComponent<Animator>(), "Body", "AnimationStarted", "AnimationEnded", false);
  for (O o : {O::Landscape, O::Portrait}) {
    // Room above it for a second line of message, which makes the panel taller both ways.
    ui::LayoutObject* place = ui.Place(ui.Group(o, V::top, H::center), root, 1, ScreenUi::EDGE_GAP);
    // Each orientation has its own calculator. The share grows with height / width relative to the
    // default panel: 8.9 x 1.2 gives a factor of 1, and 8.9 x 2.4 gives 2, a band twice as tall.
    auto* band = place->GetGameObject()->AddComponent<ui::ToastSizeCalculator>();
    // The same scale as the default box: a taller panel, a taller band.
    band->heightShare = ui::ToastSizeCalculator::HEIGHT_SHARE * (height / width) / (TIP_BOX_HEIGHT / TIP_BOX_WIDTH);
    place->sizeCalculator = band;
    place->preserveAspect = true;
  }
  // The same band as the toast, set after the text, panel and button have been built.
  SetDrawBand(ui.Screen(), DrawBand::Notice);
  return box;
}

}  // namespace mr
