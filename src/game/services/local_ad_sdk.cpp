/*
 * Plays out ads on timers instead of fetching them. Load and show requests only change state and
 * queue events; DispatchEvents then advances the timers, grants rewards, closes finished ads and
 * last delivers the queue to the listener object's components. Focus changes travel in that same
 * queue, so they keep their place among the events. Card updates and ShowingChanged skip the queue
 * and happen at once. Initialize must come first, because loads, interstitials and banners are
 * refused before it.
 */
#include "game/services/local_ad_sdk.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "game/ui/ad_banner.h"
#include "game/ui/ad_card.h"

namespace mr {

LocalAdSdk::~LocalAdSdk() {
  // The handler captures this SDK, so it has to go before the SDK does; the card may live longer.
  if (ui::AdCard* face = card.Get()) face->CloseClicked.Unsubscribe(closeToken);
  // An ad that is still on screen when the SDK goes away must not leave the game unfocused.
  if (focusTaken && Engine::CurrentOrNull()) Application::SetFocused(true);
}

void LocalAdSdk::SetSdkKey(const std::string& key) { sdkKey = key; }

void LocalAdSdk::Initialize() {
  if (initialized) return;
  initialized = true;
  if (sdkKey.empty()) {
    Log::Warning("ad SDK started without an SDK key; only local ads will show");
  } else {
    Log::Info("ad SDK started");
  }
}

void LocalAdSdk::EnableTestAds(const std::string& enabled) {
  // Only the exact text "True" turns test ads on; "true" or "1" turns them off.
  testAds = enabled == "True";
  Log::Debug(std::string("ad SDK test ads ") + (testAds ? "on" : "off"));
}

void LocalAdSdk::SetEventListener(const std::string& objectName) { listenerName = objectName; }

void LocalAdSdk::ShowBanner(BannerHorizontalPosition horizontal, BannerVerticalPosition vertical) {
  if (!initialized) {
    Log::Warning("ad SDK: banner requested before start-up");
    return;
  }
  // Remembered even without a face, so that SetBanner can show it later. The position reaches only
  // the log line below.
  bannerShown = true;
  if (ui::AdBanner* face = banner.Get()) face->Show();
  Log::Debug(std::string("ad SDK: banner shown at the ") +
             (vertical == BannerVerticalPosition::Bottom ? "bottom" : "top") + " " +
             (horizontal == BannerHorizontalPosition::Center ? "centre"
              : horizontal == BannerHorizontalPosition::Left ? "left"
                                                             : "right"));
}

void LocalAdSdk::ShowInterstitial() {
  if (!initialized) {
    Log::Warning("ad SDK: interstitial requested before start-up");
    return;
  }
  if (IsShowing()) {
    Log::Debug("ad SDK: an ad is already on screen; interstitial not shown");
    return;
  }
  ++interstitialsShown;
  StartShowing(AdKind::Interstitial);
}

// One loaded flag serves every placement, so the name is ignored here and in LoadRewardedVideo.
bool LocalAdSdk::IsRewardedVideoReady(const std::string& /*placement*/) { return initialized && loaded; }

void LocalAdSdk::LoadRewardedVideo(const std::string& /*placement*/) {
  if (!initialized) {
    Log::Warning("ad SDK: rewarded video load requested before start-up");
    Queue(EVENT_LOAD_FAILED);
    return;
  }
  // A video still waiting to be shown answers at once with a second LOADED event and starts no new
  // timer.
  if (loaded) {
    Queue(EVENT_LOADED);
    return;
  }
  if (loading) return;  // the running load answers this request too
  loading = true;
  loadElapsed = 0;
}

void LocalAdSdk::ShowRewardedVideo() {
  // No start-up check is needed: loaded can become true only after a load, which Initialize must
  // precede.
  if (!loaded) {
    Log::Warning("ad SDK: no rewarded video is loaded");
    return;
  }
  // Tested before loaded is cleared, so a refused request keeps the video for a later one.
  if (IsShowing()) {
    Log::Debug("ad SDK: an ad is already on screen; rewarded video not shown");
    return;
  }
  loaded = false;
  ++rewardedVideosShown;
  StartShowing(AdKind::RewardedVideo);
}

float LocalAdSdk::ShowingDuration() const {
  switch (showing) {
    case AdKind::Interstitial:
      return options.interstitialSeconds;
    case AdKind::RewardedVideo:
      return options.rewardedVideoSeconds;
    case AdKind::None:
      break;
  }
  return 0;
}

void LocalAdSdk::SetCard(ui::AdCard* face) {
  // Unsubscribe first, since closeToken is overwritten below; setting the same card twice then
  // still leaves one handler.
  if (ui::AdCard* old = card.Get()) old->CloseClicked.Unsubscribe(closeToken);
  card = face;
  if (face) closeToken = face->CloseClicked.Subscribe(face, [this] { CloseAd(); });
}

ui::AdCard* LocalAdSdk::Card() const { return card.Get(); }

void LocalAdSdk::SetBanner(ui::AdBanner* face) {
  banner = face;
  if (face && bannerShown) face->Show();
}

void LocalAdSdk::StartShowing(AdKind kind) {
  // Set before the card opens, because ShowingDuration() reads it to pick the countdown length.
  showing = kind;
  showElapsed = 0;
  finishedFor = 0;
  rewardGranted = false;
  if (ui::AdCard* face = card.Get()) {
    face->Open(kind == AdKind::RewardedVideo ? ui::AdCard::Kind::RewardedVideo : ui::AdCard::Kind::Interstitial,
               ShowingDuration());
  }
  Queue(kind == AdKind::RewardedVideo ? EVENT_REWARDED_DISPLAYED : EVENT_INTERSTITIAL_DISPLAYED);
  if (options.takesFocus) QueueFocus(false);
  ShowingChanged.Invoke();
}

void LocalAdSdk::CloseAd() {
  if (!IsShowing()) return;
  AdKind kind = showing;
  // Cleared before the card and the listeners are told, so a CloseAd call they cause returns at
  // the top and queues no second hidden event.
  showing = AdKind::None;
  if (kind == AdKind::RewardedVideo) {
    Queue(rewardGranted ? EVENT_HIDDEN_REWARDED : EVENT_HIDDEN_NOT_REWARDED);
  } else {
    Queue(EVENT_INTERSTITIAL_HIDDEN);
  }
  rewardGranted = false;
  if (ui::AdCard* face = card.Get()) face->Close();
  if (options.takesFocus) QueueFocus(true);
  ShowingChanged.Invoke();
}

void LocalAdSdk::UpdateCard(float dt) {
  ui::AdCard* face = card.Get();
  if (!face || !IsShowing()) return;
  face->SetProgress(showElapsed);
  if (showElapsed < ShowingDuration()) return;
  face->ShowFinished();
  // Holds the end card for finishedCardSeconds: by default a 5 s video closes about 6.6 s after it
  // began. closeWhenFinished is not read when there is a card.
  finishedFor += dt;
  if (finishedFor >= options.finishedCardSeconds) CloseAd();
}

void LocalAdSdk::DispatchEvents(float realDeltaSeconds) {
  float dt = std::max(0.0f, realDeltaSeconds);
  if (loading) {
    loadElapsed += dt;
    // failLoads is read when the delay ends, not when the load was requested. With the default 1.5
    // s and calls 0.5 s apart, the third call settles it.
    if (loadElapsed >= options.loadSeconds) {
      loading = false;
      if (options.failLoads) {
        Queue(EVENT_LOAD_FAILED);
      } else {
        loaded = true;
        Queue(EVENT_LOADED);
      }
    }
  }
  if (IsShowing()) {
    showElapsed += dt;
    bool finished = showElapsed >= ShowingDuration();
    // Runs before either way of closing below, so the approval is queued ahead of HIDDENREWARDED
    // even when both fall in one call. The default options give "REWARDAPPROVEDINFO|1|Continue".
    if (finished && showing == AdKind::RewardedVideo && !rewardGranted) {
      rewardGranted = true;
      Queue(std::string(EVENT_REWARD_APPROVED) + "|" + std::to_string(options.rewardAmount) + "|" +
            options.rewardCurrency);
    }
    if (card) {
      UpdateCard(dt);
    } else if (finished && options.closeWhenFinished) {
      CloseAd();
    }
  }
  // Deliver what is due now; whatever the listeners cause goes out on the next call.
  std::deque<Pending> due;
  due.swap(pending);
  for (const Pending& p : due) {
    if (!p.event.empty()) {
      Deliver(p.event);
    } else if (Engine::CurrentOrNull()) {
      // Follows the focus actually delivered, not the one queued, so the destructor restores focus
      // only if it was really taken.
      focusTaken = !p.focus;
      Application::SetFocused(p.focus);
    }
  }
}

void LocalAdSdk::Deliver(const std::string& event) {
  GameObject* target = listenerName.empty() ? nullptr : GameObject::Find(listenerName);
  if (!target) {
    Log::Warning("ad SDK: event " + event + " has no listener");
    return;
  }
  // Gathered as Refs before any is called, since a listener may destroy a component; those gone by
  // their turn are skipped.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : target->Components()) {
    if (dynamic_cast<AdEventListener*>(c.get())) receivers.emplace_back(c.get());
  }
  for (auto& ref : receivers) {
    Component* c = ref.Get();
    if (!c) continue;
    Engine::Current().Guarded("onAdEventReceived", c,
                              [&] { dynamic_cast<AdEventListener*>(c)->onAdEventReceived(event); });
  }
}

}  // namespace mr
