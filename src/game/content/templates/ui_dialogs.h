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
class GameObject;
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
/// The dimmed backdrop of a dialog's screen: fades in and out with the dialog and takes every
/// tap that misses it.
Animator* CreateBackdrop(GameObject* screen);
/// Lays `card` out in the middle of the screen over `backdrop`, both ways up.
void CentreOverBackdrop(const ScreenUi& ui, GameObject* card, GameObject* backdrop);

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
