// The game's own games service: the local player signs in on the device, and each leaderboard
// is kept in a SQLite database (by default "leaderboards.db" beside the settings store) with
// every reported score, the difficulty it was played at and when it was reported. Its
// leaderboard screens show on the in-game leaderboard screen (SetScreen): one page per board,
// the best ten scores with their dates, the player's best highlighted. A database that cannot
// be written (locked, read-only, a full disk) keeps new scores on the boards of the run, stored
// once it can be.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/platform/database.h"
#include "engine/platform/store_database.h"
#include "game/services/games_service_sdk.h"

namespace mr {
namespace ui {
class LeaderboardScreen;
struct LeaderboardPage;
}  // namespace ui

struct LeaderboardDefinition {
  std::string id;
  std::string title;
  int difficulty = 0;
};

struct LeaderboardEntry {
  int rank = 0;
  std::string player;
  int64_t score = 0;
  int difficulty = 0;
  /// Seconds since 1970 (UTC) when the score was reported.
  int64_t reportedAt = 0;
};

class LocalGamesServiceSdk : public GamesServiceSdk {
 public:
  /// databasePath ":memory:" keeps the boards for this run only.
  LocalGamesServiceSdk(std::string databasePath, std::vector<LeaderboardDefinition> leaderboards);
  ~LocalGamesServiceSdk() override;

  /// The local player's name on the boards.
  std::string playerName = "Player";
  /// Sign-in attempts fail (a device without an account).
  bool failSignIn = false;
  /// The clock of report times; the wall clock when empty.
  std::function<int64_t()> clock;

  void Initialize(const GamesClientConfiguration& configuration) override;
  void Activate() override;
  bool IsSignedIn() const override { return signedIn; }
  void SignIn(std::function<void(bool success)> done) override;
  void ShowAllLeaderboards() override;
  void ShowLeaderboard(const std::string& leaderboardId) override;
  void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool success)> done) override;
  void DispatchCallbacks() override;

  void SignOut() { signedIn = false; }
  bool IsInitialized() const { return initialized; }
  bool IsActive() const { return active; }
  const std::string& DatabasePath() const { return databasePath; }
  const std::vector<LeaderboardDefinition>& Leaderboards() const { return leaderboards; }
  /// Whether new scores reach the disk.
  StoreAccess Access() const { return access; }
  /// The best scores of a board, highest first (earlier reports first among equals).
  std::vector<LeaderboardEntry> LoadScores(const std::string& leaderboardId, int limit = 10);

  /// The board screen on show: "" for all boards, an id for one, nothing when closed.
  bool IsScreenOpen() const { return screenOpen; }
  const std::string& OpenScreenLeaderboard() const { return screenLeaderboard; }
  void CloseScreen();
  /// Raised with the leaderboard id ("" for all boards) when a screen opens.
  Event<const std::string&> ScreenOpened;

  /// Rows a screen page lists.
  static constexpr int SCREEN_ROWS = 10;
  /// The face the screens show on; none shows nothing (the screen state still reads back).
  void SetScreen(ui::LeaderboardScreen* screen);
  /// A board's page as the screen shows it: its title, best scores, dates (UTC) and the local
  /// player's best marked.
  ui::LeaderboardPage LoadPage(const LeaderboardDefinition& board);

 private:
  struct PendingScore {
    std::string leaderboardId;
    LeaderboardEntry entry;
  };
  bool OpenDatabase();
  /// Stores every pending score in one transaction; false (reported once) when it cannot.
  bool StorePendingScores();
  bool IsKnownLeaderboard(const std::string& id) const;
  void OpenScreen(const std::string& leaderboardId);

  std::string databasePath;
  std::vector<LeaderboardDefinition> leaderboards;
  Database db;
  StoreAccess access = StoreAccess::MemoryOnly;
  /// False for a read-only file in which no score was ever stored.
  bool hasScoresTable = false;
  bool storeFailureReported = false;
  std::vector<PendingScore> pendingScores;
  bool initialized = false;
  bool active = false;
  bool signedIn = false;
  bool screenOpen = false;
  std::string screenLeaderboard;
  std::deque<std::function<void()>> callbacks;
  Ref<ui::LeaderboardScreen> screen;
  uint64_t closedToken = 0;
  /// The page the all-boards screen opened at last.
  size_t lastPage = 0;
};

}  // namespace mr
