// A dialog box: a panel of the screen UI that comes and goes by playing "Show" and "Hide" on its
// animation controller, whose clips call DialogAnimationStarted and DialogAnimationEnded with
// their trigger at their first and last frame. The dialog's state begins when a clip starts: it
// is showing from the start of its show clip to the start of its hide clip. Its buttons call
// PositiveButtonClicked ("OK"), NegativeButtonClicked ("CANCEL") or ButtonClicked(name), which
// set the result and hide it; the result reaches the DialogBoxManager's listeners once the hide
// clip has ended. While it shows it takes the back key, which closes it as "CANCEL".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animation_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace mr {
class Animator;
}

namespace mr::ui {

class DialogBoxInitializer;

class DialogBox : public Behaviour, public AnimationEventReceiver {
 public:
  static constexpr const char* OK = "OK";
  static constexpr const char* CANCEL = "CANCEL";

  /// Raised when the show clip has ended; set by the manager.
  std::function<void(DialogBox*)> DialogShown;
  /// Raised with the result when the hide clip has ended; set by the manager.
  std::function<void(DialogBox*, const std::string&)> DialogHided;
  /// The name the manager knows the dialog by; unique within a scene.
  std::string dialogName;
  /// A backdrop that plays "Show" and "Hide" with the dialog (optional).
  Ref<Animator> dialogFade;
  /// Reported when the dialog has hidden; kept from one showing to the next.
  std::string result = CANCEL;
  /// The dialog's own controller, from its object.
  Ref<Animator> dialogAnimator;
  /// Fills the dialog's texts from a parameter list (optional).
  Ref<DialogBoxInitializer> contentsInitializer;
  /// True from the start to the end of any dialog clip.
  bool _inAnimation = false;
  /// The dialog clip that started last.
  std::string lastTrigger = "Ready";
  /// The back key closes the dialog as "CANCEL"; off, the dialog still takes the key (nothing
  /// under it gets it) but stays.
  bool closeOnBackKey = true;

  virtual bool isShowing() const { return lastTrigger == "Show"; }
  bool isInAnimation() const { return _inAnimation; }
  bool isInHiding() const { return lastTrigger == "Hide"; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

  virtual void ShowDialog();
  /// Only dialogs that show a message have it; here it fails with "not implemented.".
  virtual void ShowDialog(const std::string& message);
  /// Hands the parameters to contentsInitializer, if there is one.
  virtual void InitializeContents(const std::vector<std::string>& parameters);
  /// The result stays as it is.
  void HideDialog();
  void PositiveButtonClicked();
  void NegativeButtonClicked();
  virtual void ButtonClicked(const std::string& buttonName);

  virtual void DialogAnimationStarted(const std::string& trigger);
  virtual void DialogAnimationEnded(const std::string& trigger);
  bool OnAnimationEvent(const AnimationEvent& event) override;

 protected:
  /// Sets a dialog trigger; a dialog without a controller goes through the clip's two events at
  /// once.
  void SetDialogTrigger(const std::string& trigger);
  Animator* DialogAnimator();
};

}  // namespace mr::ui
