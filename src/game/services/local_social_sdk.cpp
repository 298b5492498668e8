/*
 * Start-up and screen covering only queue closures; DispatchCallbacks runs them later, so flags
 * change and the caller's functions fire inside a dispatch, never inside Initialize or CoverGame.
 */
#include "game/services/local_social_sdk.h"

#include "engine/core/log.h"

namespace mr {

void LocalSocialSdk::Initialize(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
  if (initialized || initializing) return;
  initializing = true;
  initComplete = std::move(onInitComplete);
  hideGame = std::move(onHideGame);
  callbacks.push_back([this] {
    initializing = false;
    initialized = !failInitialize;
    Log::Info(initialized ? "social SDK started" : "social SDK could not start");
    if (initComplete) initComplete();
  });
}

void LocalSocialSdk::ActivateApp() {
  if (!initialized) {
    Log::Warning("social SDK: activation before start-up ignored");
    return;
  }
  ++activations;
  Log::Info("social SDK: application activated");
}

void LocalSocialSdk::CoverGame(bool covered) {
  if (!hideGame) return;
  callbacks.push_back([this, covered] { hideGame(!covered); });
}

void LocalSocialSdk::DispatchCallbacks() {
  std::deque<std::function<void()>> due;
  // Swapping the queue out first lets a callback queue more work without disturbing this loop;
  // that work waits for the next dispatch.
  due.swap(callbacks);
  for (auto& callback : due)
    callback();
}

}  // namespace mr
