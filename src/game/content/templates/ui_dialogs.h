// Dialogs, toasts and the tip box as the player sees them. Each lives on a screen of its own
// over the scene's UI (so it covers the game and takes taps first) and is laid out for both
// ways the screen is held: dialogs in the middle over a dimmed game, toasts at the bottom, the
// tip box at the top.
#pragma once

#include <string>
#include <vector>

#include "game/content/templates/ui_widgets.h"

namespace mr {

class Animator;
class ScreenUi;
namespace ui {
class DialogBox;
class Toast;
class ToastMessageBox;
}  // namespace ui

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

/// A full-screen shade: the holder (what a layout stretches over the screen) with a dark quad
/// that darkens what is behind and takes every tap that misses what stands on it.
GameObject* CreateShade(Transform* parent, const std::string& name, const Color& color);
/// Lays card out in the middle of ui's screen over shade, both ways up, keeping its proportions.
void CentreOverShade(const ScreenUi& ui, GameObject* card, GameObject* shade);

/// A dialog card (title, message, a row of buttons) over a dimmed backdrop that blocks taps to
/// what is behind; a TextDialogBox or an AnimTextDialogBox with its show, hide, pause and resume
/// clips.
ui::DialogBox* CreateDialog(const ScreenUi& ui, const DialogSpec& spec);

/// The toast: a dark pill of text at the bottom of the screen with its notice sound.
ui::Toast* CreateToast(const ScreenUi& ui);

/// The tip box at the top of the screen (a sand panel that fits its text, typed out), with a
/// button in its corner.
ui::ToastMessageBox* CreateTipBox(const ScreenUi& ui, const std::string& buttonText);

}  // namespace mr
