// The menu's part of the game playing itself (--autoplay): once the menu has shown for a moment
// it taps the engine-start button, as a player would, so that a first-time player goes through
// the tutorial and a returning one into the level (where the level's bot takes over).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace mr {

class MainSceneManager;
namespace ui {
class Button;
}

class MainMenuAutoPlayer : public Behaviour {
 public:
  /// Seconds the menu shows before the tap.
  static constexpr float LOOK_SECONDS = 1.5f;

  Ref<MainSceneManager> menu;
  Ref<ui::Button> startButton;

  void Start() override;
  void Update() override;

 private:
  float shownAt = -1;
};

}  // namespace mr
