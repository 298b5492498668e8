// The face of a full-screen ad: a card over the blurred, paused game with the ad's countdown, a
// progress bar and a close button, and a clear end ("Reward earned" for a rewarded video). The
// ad service drives it: Open when an ad starts, SetProgress each frame, ShowFinished when it has
// played out, Close when it is gone. A tap on the close button or the back key raises
// CloseClicked; the service decides what closing means (a rewarded video closed before its end
// pays nothing).
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace mr {
class BlurEffect;
class Camera;
class GameObject;
class TextLabel;
}  // namespace mr

namespace mr::ui {

class Button;

class AdCard : public Behaviour {
 public:
  enum class Kind { Interstitial, RewardedVideo };

  /// What shows while the card is open (a child of this object, which stays active).
  Ref<GameObject> card;
  Ref<TextLabel> headlineText;
  /// "5", "4", ... while the ad plays.
  Ref<TextLabel> countdownText;
  /// What holds the countdown (hidden once the ad has played out).
  Ref<GameObject> countdownBadge;
  /// A line under the countdown: what the ad gives, then that it gave it.
  Ref<TextLabel> statusText;
  /// Scaled along x from 0 to 1 of progressWidth, growing from its left end.
  Ref<GameObject> progressFill;
  float progressWidth = 1;
  Ref<Button> closeButton;
  Ref<TextLabel> closeText;
  /// Shown at the end of a rewarded video (a check and its words).
  Ref<GameObject> rewardBadge;
  /// The UI camera: every other camera that clears the screen is blurred while the card shows.
  Ref<Camera> uiCamera;
  /// Stop the game's clock while the card shows.
  bool pauseGame = true;
  /// Raised by the close button and the back key.
  Event<> CloseClicked;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Open(Kind kind, float seconds);
  /// Seconds of the ad played so far.
  void SetProgress(float elapsed);
  /// The ad has played out: the reward is announced (rewarded videos) and the close button says
  /// so.
  void ShowFinished();
  void Close();
  bool IsOpen() const { return open; }
  Kind OpenKind() const { return kind; }
  bool IsFinished() const { return finished; }

 private:
  void Blur(bool on);

  bool open = false;
  bool finished = false;
  Kind kind = Kind::Interstitial;
  float duration = 5;
  float savedTimeScale = 1;
  std::vector<Ref<BlurEffect>> addedBlurs;
};

}  // namespace mr::ui
