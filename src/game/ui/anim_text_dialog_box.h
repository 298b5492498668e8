// A dialog whose message is typed out once its show clip has ended: one character a frame, and
// every tab in the message a half-second pause that is never shown. It can be paused ("Pause"
// clip: not showing) and resumed ("Resume": showing again), as the tutorial does while another
// dialog is open, and has a continue button it switches on and off.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/ui/dialog_box.h"

namespace mr {
class TextLabel;
}

namespace mr::ui {

class Button;

class AnimTextDialogBox : public DialogBox {
 public:
  /// Real seconds a tab in the message holds the typing (the reveal goes on in a paused game).
  static constexpr float TAB_PAUSE = 0.5f;

  Ref<TextLabel> messageText;
  /// The message being revealed.
  std::string message;
  Ref<Button> continueButton;
  /// The running reveal, or none.
  RoutineHandle textDisplayer;

  bool isShowing() const override { return lastTrigger == "Show" || lastTrigger == "Resume"; }
  bool isPaused() const { return lastTrigger == "Pause"; }
  /// A reveal still types.
  bool IsRevealing() const;

  using DialogBox::ShowDialog;
  /// Stops a running reveal, empties the label and shows the dialog; the message is typed once
  /// the show clip has ended.
  void ShowDialog(const std::string& message) override;
  void DialogAnimationEnded(const std::string& trigger) override;
  /// "Pause" (logged as an error when already paused).
  void PauseDialog();
  /// "Resume" (logged as an error when already resumed).
  void ResumeDialog();
  void SetContinueButtonActive(bool active);

 private:
  Routine Reveal(std::string text);
};

}  // namespace mr::ui
