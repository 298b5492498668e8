// What the game needs of an advertising SDK: a key, start-up, test ads, a banner, interstitials
// and rewarded videos, with the SDK's outcomes sent as text events to a named scene object.
// AdManager is its only caller; LocalAdSdk is the implementation the game ships with.
#pragma once

#include <string>

namespace mr {

/// Implemented by the behaviour that the SDK's event messages are delivered to.
class AdEventListener {
 public:
  virtual ~AdEventListener() = default;
  virtual void onAdEventReceived(const std::string& ev) = 0;
};

enum class BannerHorizontalPosition { Left, Center, Right };
enum class BannerVerticalPosition { Top, Bottom };

class AdSdk {
 public:
  /// The placement used when the game names none.
  static constexpr const char* DEFAULT_PLACEMENT = "DefaultRewardedVideo";

  virtual ~AdSdk() = default;
  /// Before Initialize.
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void Initialize() = 0;
  /// "True" or "False".
  virtual void EnableTestAds(const std::string& enabled) = 0;
  /// Events are delivered to the behaviours of the scene object of that name that implement
  /// AdEventListener, on the main thread.
  virtual void SetEventListener(const std::string& objectName) = 0;
  virtual void ShowBanner(BannerHorizontalPosition horizontal, BannerVerticalPosition vertical) = 0;
  /// Shows an interstitial if one is available; the ad takes the screen and the focus.
  virtual void ShowInterstitial() = 0;
  virtual bool IsRewardedVideoReady(const std::string& placement) = 0;
  /// Starts a load; its outcome arrives as the event "LOADED" or "LOADFAILED".
  virtual void LoadRewardedVideo(const std::string& placement) = 0;
  /// Plays the loaded video; closing it after the reward sends an event containing "HIDDENREWARDED".
  virtual void ShowRewardedVideo() = 0;
  /// Called once per frame on the main thread with the real time since the last call; the
  /// SDK delivers its due events from here.
  virtual void DispatchEvents(float realDeltaSeconds) = 0;
};

}  // namespace mr
