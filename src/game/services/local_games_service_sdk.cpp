#include "game/services/local_games_service_sdk.h"

#include <cctype>
#include <ctime>
#include <filesystem>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "game/ui/leaderboard_screen.h"
#include "game/ui/localization_manager.h"

namespace mr {

LocalGamesServiceSdk::LocalGamesServiceSdk(std::string path, std::vector<LeaderboardDefinition> boards)
    : databasePath(std::move(path)), leaderboards(std::move(boards)) {}

LocalGamesServiceSdk::~LocalGamesServiceSdk() {
  if (ui::LeaderboardScreen* face = screen.Get()) face->Closed.Unsubscribe(closedToken);
}

void LocalGamesServiceSdk::SetScreen(ui::LeaderboardScreen* face) {
  if (ui::LeaderboardScreen* old = screen.Get()) old->Closed.Unsubscribe(closedToken);
  screen = face;
  if (face) closedToken = face->Closed.Subscribe(face, [this] { CloseScreen(); });
}

ui::LeaderboardPage LocalGamesServiceSdk::LoadPage(const LeaderboardDefinition& board) {
  ui::LeaderboardPage page;
  page.id = board.id;
  // A board named after a difficulty shows that difficulty's word in the player's language.
  page.title = LocalizationManager::TextOr(LocalizationManager::KeyOf("difficulty.", board.title), board.title);
  bool bestMarked = false;
  for (const LeaderboardEntry& entry : LoadScores(board.id, SCREEN_ROWS)) {
    ui::LeaderboardRow row;
    row.rank = entry.rank;
    row.player = entry.player;
    row.score = entry.score;
    std::time_t when = static_cast<std::time_t>(entry.reportedAt);
    std::tm utc{};
    char date[16] = "";
    if (gmtime_r(&when, &utc)) std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
    row.date = date;
    // Scores come highest first: the first of the local player's is their best.
    row.isPlayerBest = !bestMarked && entry.player == playerName;
    bestMarked = bestMarked || row.isPlayerBest;
    page.rows.push_back(row);
  }
  return page;
}

void LocalGamesServiceSdk::Initialize(const GamesClientConfiguration& /*configuration*/) {
  if (initialized) return;
  initialized = true;
  databaseReady = OpenDatabase();
}

bool LocalGamesServiceSdk::OpenDatabase() {
  auto tryOpen = [&](std::string* error) {
    if (!db.Open(databasePath, error)) return false;
    try {
      db.Exec("PRAGMA journal_mode=WAL");
      db.Exec(
          "CREATE TABLE IF NOT EXISTS leaderboards (id TEXT PRIMARY KEY NOT NULL, title TEXT NOT NULL, "
          "difficulty INTEGER NOT NULL)");
      db.Exec(
          "CREATE TABLE IF NOT EXISTS scores (leaderboard_id TEXT NOT NULL, player TEXT NOT NULL, "
          "score INTEGER NOT NULL, difficulty INTEGER NOT NULL, reported_at INTEGER NOT NULL)");
      db.Exec("CREATE INDEX IF NOT EXISTS scores_by_board ON scores (leaderboard_id, score DESC)");
      Statement define = db.Prepare(
          "INSERT INTO leaderboards (id, title, difficulty) VALUES (?1, ?2, ?3) "
          "ON CONFLICT(id) DO UPDATE SET title = excluded.title, difficulty = excluded.difficulty");
      for (const LeaderboardDefinition& board : leaderboards) {
        if (board.id.empty()) continue;
        define.Bind(1, board.id).Bind(2, board.title).Bind(3, static_cast<int64_t>(board.difficulty));
        define.Run();
      }
    } catch (const Error& e) {
      *error = e.what();
      db.Close();
      return false;
    }
    return true;
  };

  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(databasePath).parent_path();
  if (databasePath != ":memory:" && !parent.empty()) std::filesystem::create_directories(parent, ec);
  std::string error;
  if (tryOpen(&error)) return true;
  Log::Error("leaderboard database " + databasePath + " cannot be read (" + error + ")");
  if (databasePath == ":memory:" || !std::filesystem::exists(databasePath, ec)) return false;
  // Keep the damaged file for inspection and start the boards afresh beside it.
  std::string kept = MoveAside(databasePath);
  if (kept.empty()) {
    Log::Error("leaderboard database " + databasePath + " could not be moved aside; scores will not be kept");
    return false;
  }
  Log::Error("the damaged leaderboard database was kept as " + kept);
  std::string second;
  if (tryOpen(&second)) return true;
  Log::Error("leaderboard database " + databasePath + " cannot be created (" + second + "); scores will not be kept");
  return false;
}

void LocalGamesServiceSdk::Activate() { active = true; }

void LocalGamesServiceSdk::SignIn(std::function<void(bool success)> done) {
  bool success = initialized && !failSignIn;
  if (success) signedIn = true;
  if (done) callbacks.push_back([done, success] { done(success); });
}

bool LocalGamesServiceSdk::IsKnownLeaderboard(const std::string& id) const {
  for (const LeaderboardDefinition& board : leaderboards) {
    if (board.id == id && !id.empty()) return true;
  }
  return false;
}

void LocalGamesServiceSdk::OpenScreen(const std::string& leaderboardId) {
  screenOpen = true;
  screenLeaderboard = leaderboardId;
  if (ui::LeaderboardScreen* face = screen.Get()) {
    std::vector<ui::LeaderboardPage> pages;
    size_t index = 0;
    for (const LeaderboardDefinition& board : leaderboards) {
      if (board.id.empty()) continue;
      if (leaderboardId.empty() || board.id == leaderboardId) pages.push_back(LoadPage(board));
    }
    if (leaderboardId.empty()) index = lastPage < pages.size() ? lastPage : 0;
    face->Open(std::move(pages), index);
  }
  ScreenOpened.Invoke(leaderboardId);
}

void LocalGamesServiceSdk::CloseScreen() {
  ui::LeaderboardScreen* face = screen.Get();
  if (face && face->IsOpen()) {
    if (screenOpen && screenLeaderboard.empty()) lastPage = face->CurrentPage();
    face->Close();
  }
  screenOpen = false;
  screenLeaderboard.clear();
}

void LocalGamesServiceSdk::ShowAllLeaderboards() {
  if (!signedIn) {
    Log::Warning("games service: leaderboards need a signed-in player");
    return;
  }
  Log::Info("games service: showing all leaderboards");
  OpenScreen("");
}

void LocalGamesServiceSdk::ShowLeaderboard(const std::string& leaderboardId) {
  if (!signedIn) {
    Log::Warning("games service: leaderboards need a signed-in player");
    return;
  }
  if (!IsKnownLeaderboard(leaderboardId)) {
    Log::Warning("games service: no leaderboard with the id \"" + leaderboardId + "\"");
    return;
  }
  Log::Info("games service: showing leaderboard " + leaderboardId);
  OpenScreen(leaderboardId);
}

void LocalGamesServiceSdk::ReportScore(int64_t score, const std::string& leaderboardId,
                                       std::function<void(bool success)> done) {
  bool success = false;
  if (!signedIn) {
    Log::Warning("games service: score not reported, no player is signed in");
  } else if (!IsKnownLeaderboard(leaderboardId)) {
    Log::Warning("games service: score not reported, no leaderboard with the id \"" + leaderboardId + "\"");
  } else if (!databaseReady) {
    Log::Warning("games service: score not reported, the leaderboard database is not available");
  } else {
    int difficulty = 0;
    for (const LeaderboardDefinition& board : leaderboards) {
      if (board.id == leaderboardId) difficulty = board.difficulty;
    }
    int64_t now = clock ? clock() : static_cast<int64_t>(std::time(nullptr));
    try {
      Statement insert = db.Prepare(
          "INSERT INTO scores (leaderboard_id, player, score, difficulty, reported_at) VALUES (?1, ?2, ?3, ?4, ?5)");
      insert.Bind(1, leaderboardId).Bind(2, playerName).Bind(3, score).Bind(4, static_cast<int64_t>(difficulty));
      insert.Bind(5, now);
      insert.Run();
      success = true;
    } catch (const Error& e) {
      Log::Error("games service: score could not be stored in " + databasePath + ": " + e.what());
    }
  }
  if (done) callbacks.push_back([done, success] { done(success); });
}

std::vector<LeaderboardEntry> LocalGamesServiceSdk::LoadScores(const std::string& leaderboardId, int limit) {
  std::vector<LeaderboardEntry> entries;
  if (!databaseReady) return entries;
  try {
    Statement query = db.Prepare(
        "SELECT player, score, difficulty, reported_at FROM scores WHERE leaderboard_id = ?1 "
        "ORDER BY score DESC, reported_at ASC, rowid ASC LIMIT ?2");
    query.Bind(1, leaderboardId).Bind(2, static_cast<int64_t>(limit));
    while (query.Step()) {
      LeaderboardEntry entry;
      entry.rank = static_cast<int>(entries.size()) + 1;
      entry.player = query.ColumnText(0);
      entry.score = query.ColumnInt(1);
      entry.difficulty = static_cast<int>(query.ColumnInt(2));
      entry.reportedAt = query.ColumnInt(3);
      entries.push_back(entry);
    }
  } catch (const Error& e) {
    Log::Error("games service: leaderboard " + leaderboardId + " could not be read: " + e.what());
  }
  return entries;
}

void LocalGamesServiceSdk::DispatchCallbacks() {
  std::deque<std::function<void()>> due;
  due.swap(callbacks);
  for (auto& callback : due)
    callback();
}

}  // namespace mr
