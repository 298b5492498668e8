/*
 * Trades a rewarded ad for a continue. A tap subscribes to the game manager's AdRewarded event,
 * and the callback drops the subscription, sets the result and hides the dialog. rewardToken is
 * non-zero while the subscription is held, and rewardPaid blocks further continue taps until the
 * next "Show" trigger.
 */
#include "game/level_play/fail_dialog_box.h"

#include "engine/core/game_object.h"
#include "game/core/game_manager.h"
#include "game/level_play/desert_scene_manager.h"
#include "game/ui/localization_manager.h"
#include "game/ui/toast.h"

namespace mr {

void FailDialogBox::SetDesertSceneManager(DesertSceneManager* manager) { sceneManager = manager; }

void FailDialogBox::SetContinueButtonActive(bool active) {
  if (GameObject* button = continueButton.Get()) button->SetActive(active);
  if (GameObject* sign = adSign.Get()) sign->SetActive(active);
}

void FailDialogBox::ButtonClicked(const std::string& buttonName) {
  GameManager* game = GameManager::instance;
  if (buttonName == "Continue") {
    if (rewardPaid || isInHiding()) return;
    if (!game || !game->IsRewardedInterstitialReady()) {
      ui::Toast::ShowToast(LocalizationManager::Text("toast.rewardAdNotReady"), AD_TOAST_SECONDS);
      if (game) game->PrefloadRewardedInterstitial();
      return;
    }
    if (DesertSceneManager* scene = sceneManager.Get()) scene->TurnPoliceCarSirenOff();
    // Subscribes before the ad is shown, so the payout cannot come before the listener. A token
    // left from an earlier tap is kept, so repeated taps never add a second callback for one
    // payout.
    if (rewardToken == 0) rewardToken = game->AdRewarded.Subscribe(this, [this] { AdRewarded(); });
    if (!game->ShowRewardedInterstitial()) {
      ui::Toast::ShowToast(LocalizationManager::Text("toast.rewardAdFailed"), AD_TOAST_SECONDS);
    }
    return;
  }
  if (buttonName == "LeaderBoard") {
    if (game) {
      const LevelConfig* config = game->GetLevelConfig().get();
      game->ShowLeaderBoard(config ? config->gameDifficulty() : game->gameSettings.difficulty);
    }
    return;
  }
  ui::DialogBox::ButtonClicked(buttonName);
}

void FailDialogBox::AdRewarded() {
  StopListening();
  rewardPaid = true;
  result = "Continue";
  HideDialog();
}

void FailDialogBox::DialogAnimationStarted(const std::string& trigger) {
  if (trigger == "Show") rewardPaid = false;
  ui::DialogBox::DialogAnimationStarted(trigger);
}

void FailDialogBox::StopListening() {
  // At teardown the game manager may already be gone; then only the token is cleared.
  if (rewardToken != 0 && GameManager::instance) GameManager::instance->AdRewarded.Unsubscribe(rewardToken);
  rewardToken = 0;
}

// The callback captures this, so it must not outlive the dialog.
void FailDialogBox::OnDestroy() { StopListening(); }

}  // namespace mr
