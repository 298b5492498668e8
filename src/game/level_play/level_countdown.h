// The start countdown as the player sees it: "Ready" pops up in the middle of the screen when
// the level shows and the cars roll, "Go!" when the countdown is over and play begins, then the
// text goes. The level scene drives it; the text's object carries an animation controller with
// a "Pop" clip.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace mr {

class Animator;
class GameObject;
class TextLabel;

class LevelCountdown : public Behaviour {
 public:
  /// Game seconds "Go!" stays on the screen.
  static constexpr float GO_SECONDS = 0.8f;

  Ref<TextLabel> text;
  /// What is switched on while a text shows (the label and what it stands on); the label's own
  /// object when not set. Never the countdown's own object.
  Ref<GameObject> shown;
  /// Plays "Pop" each time the text changes (optional).
  Ref<Animator> animator;
  /// Where the text stands on its screen, held wide and upright (local positions of the object
  /// that is switched on; the screen's top holds more upright).
  Vec3 landscapePlace;
  Vec3 portraitPlace;
  std::string readyText = "Ready";
  std::string goText = "Go!";

  void Awake() override;
  /// "Ready": the countdown runs.
  void Begin();
  /// "Go!", gone after GO_SECONDS.
  void Go();
  void Hide();
  bool IsShowing() const;
  const std::string& Showing() const;

 private:
  void Show(const std::string& value);
  GameObject* Shown() const;
  Routine HideLater();
  RoutineHandle hiding;
};

}  // namespace mr
