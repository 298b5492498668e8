// The game's own stand-in for the social SDK: start-up and activation are only logged. A test
// or a developer tool can make its screen cover the game (CoverGame) to see the game hold.
#pragma once

#include <deque>

#include "game/services/social_sdk.h"

namespace mr {

class LocalSocialSdk : public SocialSdk {
 public:
  /// Start-up fails (the completion callback arrives, but the SDK stays uninitialised).
  bool failInitialize = false;

  bool IsInitialized() const override { return initialized; }
  void Initialize(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) override;
  void ActivateApp() override;
  void DispatchCallbacks() override;

  /// Covers (true) or uncovers (false) the game with the SDK's screen.
  void CoverGame(bool covered);
  int Activations() const { return activations; }

 private:
  bool initialized = false;
  bool initializing = false;
  int activations = 0;
  std::function<void()> initComplete;
  std::function<void(bool)> hideGame;
  std::deque<std::function<void()>> callbacks;
};

}  // namespace mr
