/*
 * Runs the leaderboards on a games service SDK. Awake loads the settings and, if the scene set no
 * SDK, builds the local one with a board for each difficulty that has an id. InitializeGameService
 * then starts the SDK and signs in; Update delivers its callbacks. Score submission and single
 * boards are skipped while signed out.
 */
#include "game/services/game_service_manager.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "game/services/local_games_service_sdk.h"
#include "game/services/service_settings.h"

namespace mr {

const ServiceSettings& GameServiceManager::Settings() {
  // Loaded on first use and then kept, so the returned reference holds until serviceSettings is
  // replaced.
  if (!serviceSettings) serviceSettings = std::make_shared<ServiceSettings>(ServiceSettings::Load());
  return *serviceSettings;
}

std::string GameServiceManager::LeaderboardDatabasePath() const {
  // An explicit path wins; next comes the settings store's folder, so "saves/a.txt" gives
  // "saves/leaderboards.db"; with neither, the database lives in memory.
  if (!leaderboardDatabasePath.empty()) return leaderboardDatabasePath;
  const std::string& settingsPath = SettingsStore::Main().Path();
  if (settingsPath.empty()) return ":memory:";
  return (std::filesystem::path(settingsPath).parent_path() / "leaderboards.db").string();
}

void GameServiceManager::Awake() {
  // Fetched before the early return on purpose: GetLeaderBoardId cannot load settings itself, so a
  // scene-supplied SDK would otherwise find no ids.
  const ServiceSettings& settings = Settings();
  if (sdk) return;
  std::vector<LeaderboardDefinition> boards;
  for (int d = 0; d <= 3; ++d) {
    auto difficulty = static_cast<GameDifficulty>(d);
    std::string id = settings.LeaderboardId(difficulty);
    // A difficulty without an id gets no board.
    if (!id.empty()) boards.push_back({id, GameDifficultyName(difficulty), d});
  }
  std::string path = LeaderboardDatabasePath();
  // A ":memory:" path set explicitly is a choice and brings no warning.
  if (path == ":memory:" && leaderboardDatabasePath.empty())
    Log::Warning("no save folder is set: leaderboards are kept for this run only");
  sdk = std::make_shared<LocalGamesServiceSdk>(path, std::move(boards));
}

void GameServiceManager::SetLeaderboardScreen(ui::LeaderboardScreen* screen) {
  if (auto* local = dynamic_cast<LocalGamesServiceSdk*>(sdk.get())) local->SetScreen(screen);
}

void GameServiceManager::Update() {
  if (sdk) sdk->DispatchCallbacks();
}

void GameServiceManager::InitializeGameService() {
  // Uses sdk unchecked, so Awake must have run first.
  sdk->Initialize(GamesClientConfiguration::Default());
  sdk->Activate();
  AuthenticateUser();
}

void GameServiceManager::AuthenticateUser() {
  if (sdk->IsSignedIn()) return;
  sdk->SignIn([](bool success) {
    if (success) {
      Log::Info("games service: signed in");
    } else {
      Log::Warning("games service: sign-in failed");
    }
  });
}

void GameServiceManager::ShowLeaderBoard() {
  if (sdk->IsSignedIn()) {
    sdk->ShowAllLeaderboards();
    return;
  }
  // The SDK may outlive this manager's frame; reach it through a checked handle.
  Ref<GameServiceManager> self(this);
  // When signed out, the boards open from this callback, and just on success.
  sdk->SignIn([self](bool success) {
    if (!success) {
      Log::Warning("games service: sign-in failed; leaderboards not shown");
      return;
    }
    if (GameServiceManager* manager = self.Get()) manager->sdk->ShowAllLeaderboards();
  });
}

void GameServiceManager::ShowSpecificLeaderBoard(GameDifficulty difficulty) {
  // Unlike ShowLeaderBoard, this does not try to sign in first.
  if (!sdk->IsSignedIn()) return;
  std::string id = GetLeaderBoardId(difficulty);
  if (id.empty()) {
    Log::Warning(std::string("games service: no leaderboard is set for ") + GameDifficultyName(difficulty));
    return;
  }
  sdk->ShowLeaderboard(id);
}

std::string GameServiceManager::GetLeaderBoardId(GameDifficulty difficulty) const {
  // Before the settings are loaded this returns an empty id, which callers treat as no
  // leaderboard.
  return serviceSettings ? serviceSettings->LeaderboardId(difficulty) : std::string();
}

void GameServiceManager::UpdateGameResult(GameDifficulty difficulty, int score) {
  if (!sdk->IsSignedIn()) return;
  std::string id = GetLeaderBoardId(difficulty);
  if (id.empty()) {
    Log::Warning(std::string("games service: no leaderboard is set for ") + GameDifficultyName(difficulty) +
                 "; score not submitted");
    return;
  }
  // Score and id are captured by value and the manager not at all, so the callback stays valid
  // after this call returns and even after the manager is gone.
  sdk->ReportScore(static_cast<int64_t>(score), id, [score, id](bool success) {
    if (success) {
      Log::Debug("games service: score " + std::to_string(score) + " submitted to " + id);
    } else {
      Log::Warning("games service: score " + std::to_string(score) + " was not accepted by " + id);
    }
  });
}

}  // namespace mr
