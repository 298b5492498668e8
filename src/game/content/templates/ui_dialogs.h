// Dialogs, toasts and the tip box as the player sees them. Each lives on a screen of its own
// over the scene's UI (so it covers the game and takes taps first) and is laid out for both
// ways the screen is held: dialogs in the middle over a dimmed game, toasts at the bottom, the
// tip box at the top.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/content/scenes/screen_ui.h"
#include "game/content/templates/ui_widgets.h"

namespace mr {

class Animator;
namespace ui {
class DialogBox;
class Toast;
class ToastMessageBox;
}  // namespace ui

/// The tip box's panel before a message sizes it: room for a line or two.
constexpr float TIP_BOX_WIDTH = 8.9f;
constexpr float TIP_BOX_HEIGHT = 1.2f;

struct DialogButtonSpec {
  std::string text;
  /// "OK" and "CANCEL" close through the positive and negative operations, anything else is the
  /// result itself.
  std::string result;
  ButtonLook look = ButtonLook::Primary;
};

struct DialogSpec {
  enum class Kind { Text, AnimText };
  /// The name the dialog manager knows it by; its screen is called name + "Dialog".
  std::string name;
  Kind kind = Kind::Text;
  std::string title;
  std::string message;
  std::vector<DialogButtonSpec> buttons;
  /// Lines of message the card has room for.
  int messageLines = 3;
};

/// Clips that bring a child in ("Show", "Resume") and take it away ("Hide", "Pause"), calling
/// the given receivers with their names, on the real clock so that they run in a paused game.
void AddPopClips(Animator& animator, const std::string& child, const std::string& started, const std::string& ended,
                 bool pauseClips);
/// A dialog's dimmed backdrop on its screen: a full-screen shade that fades in and out with the
/// dialog ("Show", "Hide") and takes every tap that misses the card.
Animator* CreateBackdrop(GameObject* screen);

/// A dialog's card on ui's screen: "Card" with its "Body" (where the contents go; the show clip
/// switches it on) on a sand panel of width x height with the accent stripe. Returns the body.
GameObject* CreateDialogCard(const ScreenUi& ui, float width, float height);

/// A dialog being built on a screen of its own over the scene's UI: its box (with the pop clips
/// and the dimmed backdrop) and the card whose body takes the contents.
struct CardDialog {
  ScreenUi ui;
  ui::DialogBox* dialog = nullptr;
  GameObject* card = nullptr;
  Transform* body = nullptr;
};
/// Starts a dialog named name (its screen is name + "Dialog") over base: addBox puts the dialog's
/// box on the screen's object; the card is width x height. Pause clips hide and bring back the
/// card as the typed-out dialogs do.
CardDialog BeginCardDialog(const ScreenUi& base, const std::string& name, float width, float height, bool pauseClips,
                           const std::function<ui::DialogBox*(GameObject*)>& addBox);
template <class Box>
CardDialog BeginCardDialog(const ScreenUi& base, const std::string& name, float width, float height,
                           bool pauseClips = false) {
  return BeginCardDialog(base, name, width, height, pauseClips,
                         [](GameObject* screen) -> ui::DialogBox* { return screen->AddComponent<Box>(); });
}
/// Once the contents are in: hides the card until the dialog shows, centres it over the dimmed
/// screen both ways up (the whole screen, the banner's strip too) and lifts it into the dialogs'
/// draw band.
void FinishCardDialog(const CardDialog& built);

/// A full-screen shade: the holder (what a layout stretches over the screen) with a dark quad
/// that darkens what is behind and takes every tap that misses what stands on it.
GameObject* CreateShade(Transform* parent, const std::string& name, const Color& color);
/// Lays card out in the middle of ui's screen over shade, both ways up, keeping its proportions.
void CentreOverShade(const ScreenUi& ui, GameObject* card, GameObject* shade);

/// A dialog card (title, message, a row of buttons) over a dimmed backdrop that blocks taps to
/// what is behind; a TextDialogBox or an AnimTextDialogBox with its show, hide, pause and resume
/// clips.
ui::DialogBox* CreateDialog(const ScreenUi& ui, const DialogSpec& form);

/// "Confirm": the game's name over a question (given when it shows) and the two answers
/// "Cancel" and "OK" in the player's language (buttons "ConfirmCANCELButton", "ConfirmOKButton").
ui::DialogBox* CreateConfirmDialog(const ScreenUi& ui);

/// The toast: a dark pill of text at the bottom of the screen with its notice sound.
ui::Toast* CreateToast(const ScreenUi& ui);

/// The tip box at the top of the screen (a sand panel that fits its text, typed out), with a
/// button in its corner. Its band on the screen is laid out for a panel of width x height (the
/// box's units): a box for longer messages asks for a taller band.
ui::ToastMessageBox* CreateTipBox(const ScreenUi& ui, const std::string& buttonText, float width = TIP_BOX_WIDTH,
                                  float height = TIP_BOX_HEIGHT);

}  // namespace mr
