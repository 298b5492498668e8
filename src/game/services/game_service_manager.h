// Connects the game to the games service: signs the player in at start, submits every new
// best record to the leaderboard of its difficulty and opens the leaderboard screens. The game
// manager is its only caller. It sits on the game manager's object, so it lives as long.
#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "game/level_data/game_difficulty.h"
#include "game/services/games_service_sdk.h"

namespace mr {
namespace ui {
class LeaderboardScreen;
}

struct ServiceSettings;

class GameServiceManager : public Behaviour {
 public:
  /// The SDK behind this manager; the local games service when none is set in the scene.
  std::shared_ptr<GamesServiceSdk> sdk;
  /// Where the leaderboard ids come from; read from the data folder when none is set.
  std::shared_ptr<const ServiceSettings> serviceSettings;
  /// The local service's database; empty means "leaderboards.db" beside the settings store.
  std::string leaderboardDatabasePath;

  void Awake() override;
  void Update() override;

  /// Configures and starts the SDK, then signs the player in.
  void InitializeGameService();
  /// Signs the player in unless already signed in; the outcome is only logged.
  void AuthenticateUser();
  /// All leaderboards; signs in first when needed and opens them when that succeeds.
  void ShowLeaderBoard();
  /// One difficulty's leaderboard, only when signed in.
  void ShowSpecificLeaderBoard(GameDifficulty difficulty);
  /// The id of a difficulty's leaderboard; empty for a value outside the four.
  std::string GetLeaderBoardId(GameDifficulty difficulty) const;
  /// Submits a score when signed in; nothing is sent or queued otherwise.
  void UpdateGameResult(GameDifficulty difficulty, int score);

  bool IsSignedIn() const { return sdk && sdk->IsSignedIn(); }
  /// Gives the game's own games service the screen its boards show on (a real SDK brings its
  /// own screens); the scene that has the screen calls it.
  void SetLeaderboardScreen(ui::LeaderboardScreen* screen);
  /// The database the local service keeps its boards in.
  std::string LeaderboardDatabasePath() const;

 private:
  const ServiceSettings& Settings();
};

}  // namespace mr
