// The level screen: what a player sees while driving, laid out for both ways the screen is held.
// Along the top: the pause and quit buttons, the level (difficulty, number, bonus), the score
// with the clock, the play time and the best record, the coin purse and the mini map; along the
// bottom edge the two turn buttons and the steering wheel; the start countdown in the middle.
// The middle of the screen, where the road ahead of the car is, stays clear. The level scenes
// build it and connect its texts and buttons to their manager.
#pragma once

#include <vector>

namespace mr {

class Clock;
class GameObject;
class LevelCountdown;
class MiniMapFrame;
class ScreenUi;
class TextLabel;
struct UiWiring;
namespace ui {
class Button;
class LayoutObject;
class TurnButton;
}  // namespace ui

struct LevelHud {
  ui::Button* pauseButton = nullptr;
  /// Asks whether to leave the level ("Confirm").
  ui::Button* quitButton = nullptr;
  ui::TurnButton* leftTurnButton = nullptr;
  ui::TurnButton* rightTurnButton = nullptr;
  GameObject* steeringWheel = nullptr;
  MiniMapFrame* miniMap = nullptr;
  /// The mini map's leaf in each orientation's tree (the scene sizes them for its map).
  std::vector<ui::LayoutObject*> miniMapPlaces;
  TextLabel* levelText = nullptr;
  TextLabel* levelNoText = nullptr;
  TextLabel* scoreText = nullptr;
  TextLabel* bonusRateText = nullptr;
  TextLabel* timerText = nullptr;
  TextLabel* bestRecordText = nullptr;
  TextLabel* coinText = nullptr;
  Clock* clock = nullptr;
  LevelCountdown* countdown = nullptr;
};

/// Builds the level screen on ui's screen; its buttons get wiring's input blocker and sound.
LevelHud CreateLevelHud(const ScreenUi& ui, const UiWiring& wiring);

}  // namespace mr
