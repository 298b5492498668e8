/*
 * Runs the visible side of a full-screen ad and holds the game while it is up. Open stops the
 * clock, blurs the cameras and claims the back key, and Close undoes all three. In between,
 * SetProgress redraws the countdown and bar from the elapsed time it is given, and ShowFinished
 * switches to the end texts. The card does not close itself on a click or back key: it raises
 * CloseClicked and leaves the call to Close to its listener.
 */
#include "game/ui/ad_card.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/text_label.h"
#include "game/ui/back_key.h"
#include "game/ui/button.h"
#include "game/ui/localization_manager.h"

namespace mr::ui {
namespace {

std::string Text(const char* key, const char* english) { return LocalizationManager::TextOr(key, english); }

}  // namespace

void AdCard::Awake() {
  if (GameObject* c = card.Get()) c->SetActive(false);
  Ref<AdCard> self(this);
  if (Button* close = closeButton.Get()) {
    // The callback holds a Ref instead of a bare pointer and looks the card up at each click,
    // since the button's copy of it may outlast the card.
    close->callback = [self] {
      if (AdCard* ad = self.Get(); ad && ad->open) ad->CloseClicked.Invoke();
    };
  }
}

void AdCard::OnDestroy() {
  // Destroying an open card must still restore the time scale, the blurs and the back key, or the
  // game would stay stopped.
  if (open) Close();
}

void AdCard::Update() {
  if (open && BackKey::Take(this)) CloseClicked.Invoke();
}

void AdCard::Open(Kind adKind, float seconds) {
  kind = adKind;
  // The lower bound keeps SetProgress from dividing by zero.
  duration = std::max(0.01f, seconds);
  finished = false;
  // A second Open on an open card only refreshes its contents. Saving the time scale again would
  // store the 0 set here, and Close would then leave the game stopped.
  if (!open) {
    open = true;
    if (pauseGame) {
      savedTimeScale = Time::TimeScale();
      Time::SetTimeScale(0);
    }
    Blur(true);
    BackKey::Enter(this, BackKey::CARD);
  }
  if (GameObject* c = card.Get()) c->SetActive(true);
  bool rewarded = kind == Kind::RewardedVideo;
  if (TextLabel* h = headlineText.Get()) {
    h->SetText(rewarded ? Text("ad.rewardedVideo", "Rewarded video") : Text("ad.advertisement", "Advertisement"));
  }
  if (TextLabel* s = statusText.Get()) {
    s->SetText(rewarded ? Text("ad.watchToContinue", "Watch to the end to continue your run")
                        : Text("ad.gameGoesOn", "The game goes on in a moment"));
  }
  if (TextLabel* c = closeText.Get()) c->SetText(rewarded ? Text("ad.skip", "Skip") : Text("ad.close", "Close"));
  if (GameObject* badge = rewardBadge.Get()) badge->SetActive(false);
  if (GameObject* clock = countdownBadge.Get()) clock->SetActive(true);
  SetProgress(0);
}

void AdCard::SetProgress(float elapsed) {
  float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
  if (TextLabel* c = countdownText.Get()) {
    // Rounds up, so with a duration of 5 and 1.2 elapsed the 3.8 left shows as 4. The small
    // subtraction stops a rounding error just above 3 from showing as 4.
    int left = static_cast<int>(std::ceil(std::max(0.0f, duration - elapsed) - 1e-4f));
    c->SetText(std::to_string(left));
  }
  if (GameObject* fill = progressFill.Get()) {
    Vec3 s = fill->transform.LocalScale();
    Vec3 p = fill->transform.LocalPosition();
    fill->transform.SetLocalScale({std::max(1e-4f, progressWidth * t), s.y, s.z});
    // Moves the centre by half the width so that the left end stays put. With progressWidth 2 and
    // t 0.25, the scale is 0.5 and x is -0.75, so a unit-wide fill still starts at -1.
    fill->transform.SetLocalPosition({-progressWidth * 0.5f + progressWidth * t * 0.5f, p.y, p.z});
  }
}

void AdCard::ShowFinished() {
  if (!open || finished) return;
  finished = true;
  // Forces a full bar and a countdown of 0, whatever the last progress call reported.
  SetProgress(duration);
  bool rewarded = kind == Kind::RewardedVideo;
  if (GameObject* badge = rewardBadge.Get()) badge->SetActive(rewarded);
  if (GameObject* clock = countdownBadge.Get()) clock->SetActive(false);
  if (TextLabel* s = statusText.Get()) {
    s->SetText(rewarded ? Text("ad.rewardEarnedLine", "Reward earned: your run goes on")
                        : Text("ad.thanks", "Thanks for watching"));
  }
  if (TextLabel* c = closeText.Get()) c->SetText(rewarded ? Text("ad.collect", "Collect") : Text("ad.close", "Close"));
}

void AdCard::Close() {
  if (!open) return;
  open = false;
  if (GameObject* c = card.Get()) c->SetActive(false);
  if (pauseGame) Time::SetTimeScale(savedTimeScale);
  Blur(false);
  BackKey::Leave(this);
}

void AdCard::Blur(bool on) {
  if (!on) {
    // Only the blurs this card switched on are switched off. The components stay on their cameras,
    // disabled, for the next Open to reuse.
    for (const Ref<BlurEffect>& blur : addedBlurs) {
      if (BlurEffect* b = blur.Get()) b->SetEnabled(false);
    }
    addedBlurs.clear();
    return;
  }
  for (Camera* camera : Camera::AllCameras()) {
    // Cameras that clear only depth draw over the others (the UI): the picture under them blurs.
    if (camera == uiCamera.Get() || camera->ClearFlags() == CameraClearFlags::Depth) continue;
    BlurEffect* blur = camera->GetGameObject()->GetComponent<BlurEffect>();
    // A blur that is already running belongs to something else; leaving it off the list keeps
    // Close from ending it.
    if (blur && blur->Enabled()) continue;
    if (!blur) blur = camera->GetGameObject()->AddComponent<BlurEffect>();
    blur->SetEnabled(true);
    addedBlurs.emplace_back(blur);
  }
}

}  // namespace mr::ui
