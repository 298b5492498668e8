// The level's fail dialog ("Fail"): it shows the run's results after a catch and offers the
// run's one continue in exchange for a rewarded ad. "Continue" plays the ad when one is ready
// (or says it is not and asks for one to be loaded) and closes the dialog with "Continue" once
// the ad has paid out; "LeaderBoard" opens the difficulty's board; "Replay" and "Home" close it
// with their names for the level scene to act on.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "game/ui/dialog_box.h"

namespace mr {

class DesertSceneManager;
class GameObject;

class FailDialogBox : public ui::DialogBox {
 public:
  /// Seconds the toasts about the ad stay.
  static constexpr float AD_TOAST_SECONDS = 1.8f;

  /// The "Continue" button and the ad sign next to it; shown and hidden together.
  Ref<GameObject> continueButton;
  Ref<GameObject> adSign;
  /// Set by the scene at start.
  Ref<DesertSceneManager> sceneManager;

  void SetDesertSceneManager(DesertSceneManager* manager);
  void SetContinueButtonActive(bool active);
  /// "Continue" is taken once per showing: a tap after the ad has paid out (while the dialog goes
  /// away) starts no second ad.
  void ButtonClicked(const std::string& buttonName) override;
  /// The rewarded ad has paid out: the dialog closes with "Continue".
  void AdRewarded();
  /// A rewarded ad was started and has not paid out yet.
  bool IsWaitingForReward() const { return rewardToken != 0; }
  void DialogAnimationStarted(const std::string& trigger) override;
  void OnDestroy() override;

 private:
  void StopListening();
  uint64_t rewardToken = 0;
  bool rewardPaid = false;
};

}  // namespace mr
