// The level's dialogs in the game's style, each on a screen of its own over the level screen:
// "Pause", "Fail" and "NextLevel" are results cards (a title, the difficulty, the record, the
// score, the level with its bonus and the coins, filled from their parameters in the order the
// level scene gives them) with their buttons; "Confirm" asks whether to leave the level. The
// pause card also carries the sound and music switches; the fail card's "Continue" wears an ad
// sign. Button objects are named after the results they give ("Play", "Replay", "Home",
// "Continue", "LeaderBoard", "NextLevel"), so scripted input can tap them by name.
#pragma once

namespace mr {

class FailDialogBox;
class ScreenUi;
struct UiWiring;
namespace ui {
class DialogBox;
class ToggleButton;
}  // namespace ui

struct LevelDialogs {
  ui::DialogBox* pause = nullptr;
  ui::DialogBox* confirm = nullptr;
  FailDialogBox* fail = nullptr;
  ui::DialogBox* nextLevel = nullptr;
  /// On the pause card; their callbacks are the scene's to set.
  ui::ToggleButton* sound = nullptr;
  ui::ToggleButton* music = nullptr;
};

/// Builds the four dialogs over ui (hidden), wired with the input blocker and the UI's sound.
LevelDialogs CreateLevelDialogs(const ScreenUi& ui, const UiWiring& wiring);

}  // namespace mr
