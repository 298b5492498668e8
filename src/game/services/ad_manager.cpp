/*
 * Keeps one ad manager across scene loads and drives its SDK: Awake settles the SDK and key, Start
 * configures it and shows the banner, and Update pumps its events. Rewarded videos are loaded
 * first and shown by a later call; a flag marks the load as pending until an outcome event arrives
 * or a ready video is shown.
 */
#include "game/services/ad_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/text_parse.h"
#include "engine/core/time.h"
#include "game/services/local_ad_sdk.h"
#include "game/services/service_settings.h"

namespace mr {

void AdManager::Awake() {
  // The first manager to wake stays registered; a later one destroys its own whole object.
  if (instance) {
    Destroy(GetGameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(GetGameObject());
  if (!sdk) sdk = std::make_shared<LocalAdSdk>();
  if (SDK_KEY.empty()) {
    if (!serviceSettings) serviceSettings = std::make_shared<ServiceSettings>(ServiceSettings::Load());
    SDK_KEY = serviceSettings->adSdkKey;
  }
}

void AdManager::OnDestroy() {
  // A destroyed duplicate must not unregister the manager still in use.
  if (instance == this) instance = nullptr;
}

void AdManager::Start() {
  sdk->SetSdkKey(SDK_KEY);
  sdk->Initialize();
  sdk->EnableTestAds(testMode ? "True" : "False");
  sdk->SetEventListener(GetGameObject()->Name());
  ShowBanner();
}

void AdManager::SetAdCard(ui::AdCard* card) {
  // With another SDK, or before sdk is set, the cast gives null and the call does nothing.
  if (auto* local = dynamic_cast<LocalAdSdk*>(sdk.get())) local->SetCard(card);
}

void AdManager::SetBanner(ui::AdBanner* banner) {
  if (auto* local = dynamic_cast<LocalAdSdk*>(sdk.get())) local->SetBanner(banner);
}

void AdManager::Update() { sdk->DispatchEvents(Time::UnscaledDeltaTime()); }

void AdManager::ShowBanner() { sdk->ShowBanner(BannerHorizontalPosition::Center, BannerVerticalPosition::Bottom); }

void AdManager::ShowInterstitial() { sdk->ShowInterstitial(); }

bool AdManager::IsRewardedInterstitialReady() { return sdk->IsRewardedVideoReady(AdSdk::DEFAULT_PLACEMENT); }

void AdManager::PreloadRewardedInterstitial() {
  if (IsRewardedInterstitialReady()) return;
  isPreloadingRewardedVideo = true;
  sdk->LoadRewardedVideo(AdSdk::DEFAULT_PLACEMENT);
}

bool AdManager::ShowRewardedInterstitial() {
  if (IsRewardedInterstitialReady()) {
    isPreloadingRewardedVideo = false;
    sdk->ShowRewardedVideo();
    return true;
  }
  // Nothing shows the video when this load finishes: the LOADED event just clears the flag, so a
  // caller that got false has to ask again.
  isPreloadingRewardedVideo = true;
  sdk->LoadRewardedVideo(AdSdk::DEFAULT_PLACEMENT);
  return false;
}

void AdManager::PreloadOrShowRewardedInterstitial() { ShowRewardedInterstitial(); }

void AdManager::onAdEventReceived(const std::string& ev) {
  // Both reward events contain "REWARD", so this outer test catches them; other events containing
  // it are dropped by the return below.
  if (ev.find("REWARD") != std::string::npos) {
    if (ev.find("REWARDAPPROVEDINFO") != std::string::npos) {
      // "REWARDAPPROVEDINFO|amount|currency"
      size_t first = ev.find('|');
      size_t second = first == std::string::npos ? std::string::npos : ev.find('|', first + 1);
      // For "REWARDAPPROVEDINFO|5|coins" the bars are at 18 and 20, so the amount is substr(19, 1)
      // = "5". Without a second bar the length is huge and substr stops at the end of the text.
      std::string amount = first == std::string::npos ? "" : ev.substr(first + 1, second - first - 1);
      std::string currency = second == std::string::npos ? "" : ev.substr(second + 1);
      float value = 0;
      if (!TextParse::TryParseFloat(amount, value)) amount = "an unreadable amount of";
      Log::Debug("rewarded video approved: " + amount + " " + currency);
    } else if (ev.find("HIDDENREWARDED") != std::string::npos) {
      if (RewardedVideoWatched.HasListeners()) {
        RewardedVideoWatched.Invoke();
      } else {
        Log::Warning("rewarded video watched, but nobody listens to pay the reward");
      }
    }
    return;
  }
  // Needs the exact event text, and ignores outcomes that arrive while no load is pending.
  if (isPreloadingRewardedVideo && (ev == "LOADED" || ev == "LOADFAILED")) {
    isPreloadingRewardedVideo = false;
    Log::Debug("rewarded video " + std::string(ev == "LOADED" ? "loaded" : "failed to load"));
  }
}

}  // namespace mr
