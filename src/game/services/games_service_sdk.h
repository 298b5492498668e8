// What the game needs of a games-services SDK: a client configuration, sign-in of the local
// player, leaderboard screens and score reports. Callbacks arrive on the main thread, from
// DispatchCallbacks. GameServiceManager is its only caller; LocalGamesServiceSdk ships with
// the game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mr {

struct GamesClientConfiguration {
  std::vector<std::string> scopes;
  std::string accountName;
  /// No extra scopes, no account name.
  static GamesClientConfiguration Default() { return {}; }
};

class GamesServiceSdk {
 public:
  virtual ~GamesServiceSdk() = default;
  virtual void Initialize(const GamesClientConfiguration& configuration) = 0;
  /// Makes this SDK the one the engine's generic social calls reach.
  virtual void Activate() = 0;
  virtual bool IsSignedIn() const = 0;
  virtual void SignIn(std::function<void(bool success)> done) = 0;
  virtual void ShowAllLeaderboards() = 0;
  virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
  virtual void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool success)> done) = 0;
  /// Called once per frame on the main thread; completion callbacks are delivered from here.
  virtual void DispatchCallbacks() = 0;
};

}  // namespace mr
