// The game's own advertising SDK: behaves like a real one without a network. A rewarded video
// loads after a short delay (or fails, when set to), plays for a few seconds, grants its reward
// at the end and sends "HIDDENREWARDED" when closed after it; interstitials play and close.
// An ad on screen takes the application's focus. Without a face an ad closes itself when it has
// played (headless runs). With an ad card (SetCard) the ad shows on it over the blurred, paused
// game with its countdown: its close button ends the ad early (a rewarded video then pays
// nothing), and an ad that has played out shows its end ("Reward earned") for a moment and
// closes. With a banner face (SetBanner) the banner takes its strip at the bottom of the screen.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/services/ad_sdk.h"

namespace mr {
namespace ui {
class AdBanner;
class AdCard;
}  // namespace ui

class LocalAdSdk : public AdSdk {
 public:
  static constexpr const char* EVENT_LOADED = "LOADED";
  static constexpr const char* EVENT_LOAD_FAILED = "LOADFAILED";
  static constexpr const char* EVENT_REWARDED_DISPLAYED = "REWARDEDDISPLAYED";
  static constexpr const char* EVENT_REWARD_APPROVED = "REWARDAPPROVEDINFO";
  static constexpr const char* EVENT_HIDDEN_REWARDED = "HIDDENREWARDED";
  static constexpr const char* EVENT_HIDDEN_NOT_REWARDED = "HIDDENNOTREWARDED";
  static constexpr const char* EVENT_INTERSTITIAL_DISPLAYED = "INTERSTITIALDISPLAYED";
  static constexpr const char* EVENT_INTERSTITIAL_HIDDEN = "INTERSTITIALHIDDEN";

  enum class AdKind { None, Interstitial, RewardedVideo };

  struct Options {
    /// Real seconds from a load request to its outcome.
    float loadSeconds = 1.5f;
    float rewardedVideoSeconds = 5.0f;
    float interstitialSeconds = 5.0f;
    /// Every load fails (no fill), as on a device without a network.
    bool failLoads = false;
    /// Close an ad by itself when it has played to its end.
    bool closeWhenFinished = true;
    /// Real seconds an ad card shows the end of an ad before it closes by itself.
    float finishedCardSeconds = 1.6f;
    /// An ad on screen takes the application's focus, as a full-screen ad activity does.
    bool takesFocus = true;
    int rewardAmount = 1;
    std::string rewardCurrency = "Continue";
  };

  LocalAdSdk() = default;
  explicit LocalAdSdk(Options options) : options(std::move(options)) {}
  ~LocalAdSdk() override;

  Options options;

  void SetSdkKey(const std::string& key) override;
  void Initialize() override;
  void EnableTestAds(const std::string& enabled) override;
  void SetEventListener(const std::string& objectName) override;
  void ShowBanner(BannerHorizontalPosition horizontal, BannerVerticalPosition vertical) override;
  void ShowInterstitial() override;
  bool IsRewardedVideoReady(const std::string& placement) override;
  void LoadRewardedVideo(const std::string& placement) override;
  void ShowRewardedVideo() override;
  void DispatchEvents(float realDeltaSeconds) override;

  // What an in-game ad card needs.
  bool IsShowing() const { return showing != AdKind::None; }
  AdKind ShowingKind() const { return showing; }
  float ShowingElapsed() const { return showElapsed; }
  float ShowingDuration() const;
  /// The rewarded video on screen has played to the point where its reward is granted.
  bool RewardGranted() const { return rewardGranted; }
  /// Closes the ad on screen, as its close button: a video closed before its end pays nothing.
  void CloseAd();
  /// Raised when an ad appears on screen or closes.
  Event<> ShowingChanged;

  /// The face ads show on (none: they play unseen and close themselves).
  void SetCard(ui::AdCard* card);
  ui::AdCard* Card() const;
  /// The banner's face; a banner asked for before the face existed shows on it at once.
  void SetBanner(ui::AdBanner* banner);

  bool IsInitialized() const { return initialized; }
  bool HasSdkKey() const { return !sdkKey.empty(); }
  bool TestAdsEnabled() const { return testAds; }
  bool IsBannerShown() const { return bannerShown; }
  bool IsLoading() const { return loading; }
  int InterstitialsShown() const { return interstitialsShown; }
  int RewardedVideosShown() const { return rewardedVideosShown; }

 private:
  struct Pending {
    std::string event;  // empty: a focus change
    bool focus = true;
  };
  void Queue(const std::string& event) { pending.push_back({event, true}); }
  void QueueFocus(bool focused) { pending.push_back({"", focused}); }
  void Deliver(const std::string& event);
  void StartShowing(AdKind kind);
  /// Keeps the card in step with the ad on screen.
  void UpdateCard(float dt);

  std::string sdkKey;
  std::string listenerName;
  bool initialized = false;
  bool testAds = false;
  bool bannerShown = false;
  bool loading = false;
  bool loaded = false;
  float loadElapsed = 0;
  AdKind showing = AdKind::None;
  float showElapsed = 0;
  bool rewardGranted = false;
  bool focusTaken = false;
  int interstitialsShown = 0;
  int rewardedVideosShown = 0;
  std::deque<Pending> pending;
  Ref<ui::AdCard> card;
  Ref<ui::AdBanner> banner;
  float finishedFor = 0;
  uint64_t closeToken = 0;
};

}  // namespace mr
