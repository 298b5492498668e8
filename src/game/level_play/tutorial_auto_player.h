// The tutorial's part of the game playing itself (--autoplay): it does what the tutorial asks of
// a player, through the same taps a player makes: it reads each message for a moment and taps its
// button, taps the left turn button once the tutorial enables it, and answers "Complete". It
// never moves a car and never calls the scene's handlers itself.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace mr {

class TutorialSceneManager;
namespace ui {
class Button;
}  // namespace ui

class TutorialAutoPlayer : public Behaviour {
 public:
  /// Real seconds a message, a dialog or an enabled button shows before the tap.
  static constexpr float READ_SECONDS = 0.8f;

  Ref<TutorialSceneManager> scene;
  /// Taps made so far.
  int taps = 0;

  void Start() override;
  void Update() override;

 private:
  /// The button the bot means to tap now, or none.
  ui::Button* Wanted() const;

  Ref<ui::Button> waitingFor;
  float waitingSince = 0;
};

}  // namespace mr
