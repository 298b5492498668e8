/*
 * Plays the level through button taps. Each Update first deals with an open dialog and then, while
 * the level runs unpaused, passes the car to hardTurn or DriveEasy according to its type. Both get
 * their side from ChooseSide, which asks the route planner. DriveEasy remembers the block it has
 * decided on, and AnswerDialogs remembers the dialog being answered, since when, and its continue
 * tries.
 */
#include "game/level_play/level_auto_player.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/cars/player_car_controller_easy.h"
#include "game/cars/player_car_controller_hard.h"
#include "game/level_play/desert_scene_manager.h"
#include "game/level_play/fail_dialog_box.h"
#include "game/level_play/level_route_planner.h"
#include "game/map/map_block.h"
#include "game/map/utility.h"
#include "game/ui/ad_card.h"
#include "game/ui/button.h"
#include "game/ui/dialog_box.h"
#include "game/ui/dialog_box_manager.h"
#include "game/ui/turn_button.h"

namespace mr {

void LevelAutoPlayer::Start() {
  // A scene assigned beforehand is kept; otherwise it must sit on the same object.
  if (!scene) scene = GetGameObject()->GetComponent<DesertSceneManager>();
  adCard = FindObjectOfType<ui::AdCard>(true);
  // hardTurn does the tapping itself, so the tap is counted here, when a side is chosen. The
  // lambda may hold this because hardTurn is a member of the same object.
  hardTurn.chooseSide = [this](MapBlock& block, const Vec3& heading, bool stuck) {
    int side = ChooseSide(block, heading, stuck);
    if (side != 0) ++turnTaps;
    return side;
  };
}

// A stuck car needs a turn, so it is given ChooseTurn, while a moving one gets ChooseExit. No
// level or no choice gives 0, which callers take as no tap.
int LevelAutoPlayer::ChooseSide(MapBlock& block, const Vec3& heading, bool stuck) const {
  DesertSceneManager* level = scene.Get();
  if (!level) return 0;
  std::optional<LevelRoutePlanner::Choice> choice = stuck ? LevelRoutePlanner::ChooseTurn(*level, block, heading)
                                                          : LevelRoutePlanner::ChooseExit(*level, block, heading);
  return choice ? choice->side : 0;
}

void LevelAutoPlayer::Update() {
  DesertSceneManager* level = scene.Get();
  if (!level) return;
  // Comes before the pause check, as a "Pause" dialog could otherwise never be answered while the
  // level is paused.
  AnswerDialogs();
  if (level->isPaused || !level->IsLevelRunning() || !level->playerCar) return;
  if (auto* hard = dynamic_cast<PlayerCarController_Hard*>(level->playerCar.Get())) {
    hardTurn.Update(*hard, *level, Time::DeltaTime());
  } else if (auto* easy = dynamic_cast<PlayerCarController_Easy*>(level->playerCar.Get())) {
    DriveEasy(*easy);
  }
}

void LevelAutoPlayer::DriveEasy(PlayerCarController_Easy& car) {
  DesertSceneManager& level = *scene;
  if (car.isCaught || car.IsPaused() || car.IsInAnimation()) return;
  bool left = level.IsLeftTurnButtonEnable(), right = level.IsRightTurnButtonEnable();
  // Standing against a wall (the turn zone missed), or inside the lit turn zone near its centre.
  bool atWall = car.throttle <= 0;
  MapBlock* block = atWall ? car.currBlock.Get() : car.turnPointBlock.Get();
  if (!block) return;
  if (block != decidedBlock.Get()) {
    decidedBlock = block;
    decidedTapped = false;
  }
  // While both buttons are off the block stays undecided, so the choice is made in a later frame,
  // once a button is on.
  if (decidedTapped || (!left && !right)) return;
  if (!atWall && car.GetDistanceToTurnZone(car.movingDirection) > EASY_TAP_DISTANCE) return;
  // Marked before the side is known, so going straight on or finding the wanted button off also
  // settles this block, and the planner is not asked again every frame.
  decidedTapped = true;
  int side = ChooseSide(*block, Utility::ClampDirectionVector2(car.movingDirection), atWall);
  if (side == 0) return;
  if (side < 0 && !left) return;
  if (side > 0 && !right) return;
  if (ui::TurnButton* button = side < 0 ? level.leftTurnButton.Get() : level.rightTurnButton.Get()) {
    button->OnTap();
    ++turnTaps;
  }
}

void LevelAutoPlayer::AnswerDialogs() {
  DesertSceneManager& level = *scene;
  ui::DialogBoxManager* dialogs = level.dialogManager.Get();
  std::string showing = level.ShowingDialog();
  if (showing.empty() || !dialogs) {
    // Forgetting the name gives the same dialog a fresh reading time and fresh tries when it opens
    // again.
    answering.clear();
    return;
  }
  // An ad on the screen plays to its end by itself.
  if (ui::AdCard* card = adCard.Get(); card && card->IsOpen()) return;
  ui::DialogBox* dialog = dialogs->GetDialog(showing);
  if (!dialog || dialog->isInAnimation()) return;
  // Real time keeps running when game time is slowed or stopped, so the waits below still end.
  float now = Time::RealTimeSinceStartup();
  if (showing != answering) {
    answering = showing;
    answeringSince = now;
    continueTries = 0;
    nextContinue = 0;
  }
  if (now - answeringSince < DIALOG_READ_SECONDS) return;
  if (showing == "Fail") {
    FailDialogBox* fail = level.GetFailDialog();
    bool canContinue = fail && fail->continueButton && fail->continueButton->ActiveSelf();
    // Once the tries are used up, or when the button is hidden, control falls through to "Replay".
    if (canContinue && continueTries < CONTINUE_TRIES) {
      // The ad started by the last tap is still to pay out (or the dialog is about to go); an ad
      // that closed without paying is tried again after a while.
      if (now < nextContinue || (fail->IsWaitingForReward() && now < nextContinue + AD_WAIT_SECONDS)) return;
      ++continueTries;
      // After a tap at 10 s the next try comes at 12 s if no reward is pending; while one is
      // pending it waits until 42 s.
      nextContinue = now + CONTINUE_RETRY_SECONDS;
      Tap(*dialog, "Continue");
      return;
    }
    Tap(*dialog, "Replay");
  } else if (showing == "NextLevel") {
    Tap(*dialog, "NextLevel");
  } else if (showing == "Pause") {
    Tap(*dialog, "Play");
  } else if (showing == "Confirm") {
    Tap(*dialog, ui::DialogBox::CANCEL);
  }
}

bool LevelAutoPlayer::Tap(ui::DialogBox& dialog, const std::string& buttonName) {
  for (ui::Button* button : dialog.GetGameObject()->GetComponentsInChildren<ui::Button>()) {
    // A disabled button of the right name is passed over and the search goes on, so only a real
    // tap is counted.
    if (button->buttonName != buttonName || !button->IsEnable()) continue;
    button->OnTap();
    ++dialogAnswers;
    return true;
  }
  return false;
}

}  // namespace mr
