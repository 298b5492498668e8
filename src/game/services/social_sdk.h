// What the game needs of the social SDK: start it, and tell it the application was activated.
// While its own screen covers the game it asks the game to hide (the game manager then holds
// game time). The game manager starts it on creation; LocalSocialSdk ships with the game.
#pragma once

#include <functional>

namespace mr {

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual bool IsInitialized() const = 0;
  /// onInitComplete follows the start-up; onHideGame(isGameShown) is called when the SDK's
  /// screen uncovers (true) or covers (false) the game.
  virtual void Initialize(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) = 0;
  /// Records an activation of the application.
  virtual void ActivateApp() = 0;
  /// Called once per frame on the main thread; callbacks are delivered from here.
  virtual void DispatchCallbacks() = 0;
};

}  // namespace mr
