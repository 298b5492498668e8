// The game's only contact with the advertising SDK: starts it when first activated (key, test
// ads, event listener, banner), shows interstitials between levels and manages the rewarded
// video that buys a run's one continue. Scenes reach it through the game manager's wrappers;
// the SDK's events arrive in onAdEventReceived, and a watched rewarded video is announced through
// RewardedVideoWatched, which the game manager listens to.
#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "game/services/ad_sdk.h"

namespace mr {
namespace ui {
class AdBanner;
class AdCard;
}  // namespace ui

struct ServiceSettings;

class AdManager : public Behaviour, public AdEventListener {
 public:
  static inline AdManager* instance = nullptr;

  /// The application's key for the ad SDK (86 characters); from the service settings when empty.
  std::string SDK_KEY;
  /// The SDK behind this manager; the game's local SDK when none is set in the scene.
  std::shared_ptr<AdSdk> sdk;
  /// Where SDK_KEY comes from; read from the data folder when none is set.
  std::shared_ptr<const ServiceSettings> serviceSettings;
  /// Passed to the SDK as its test-ads switch.
  bool testMode = false;
  /// Raised when a rewarded video was watched to its reward.
  Event<> RewardedVideoWatched;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ShowBanner();
  void ShowInterstitial();
  bool IsRewardedInterstitialReady();
  /// Starts loading a rewarded video unless one is ready.
  void PreloadRewardedInterstitial();
  /// Shows a ready rewarded video (true), or starts loading one (false).
  bool ShowRewardedInterstitial();
  void PreloadOrShowRewardedInterstitial();

  void onAdEventReceived(const std::string& ev) override;

  /// Gives the game's own ad SDK the faces its ads and banner show on (a real SDK draws its
  /// own); the scene that has them calls it.
  void SetAdCard(ui::AdCard* card);
  void SetBanner(ui::AdBanner* banner);

  /// A load was requested and its outcome has not arrived yet.
  bool IsPreloadingRewardedVideo() const { return isPreloadingRewardedVideo; }

 private:
  bool isPreloadingRewardedVideo = false;
};

}  // namespace mr
