/*
 * Runs sign-in, score reports and leaderboard screens on the device, with SQLite as the store.
 * Initialize opens the database and settles its access; sign-in succeeds only after that, and
 * reports and screens need a signed-in player. A reported score first joins pendingScores, and
 * then the whole list is written in one go. LoadScores merges stored and pending scores, and the
 * screen pages are built from its result. Completion callbacks wait in a queue until
 * DispatchCallbacks.
 */
#include "game/services/local_games_service_sdk.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/platform/store_database.h"
#include "game/ui/leaderboard_screen.h"
#include "game/ui/localization_manager.h"

namespace mr {

LocalGamesServiceSdk::LocalGamesServiceSdk(std::string path, std::vector<LeaderboardDefinition> boards)
    : databasePath(std::move(path)), leaderboards(std::move(boards)) {}

LocalGamesServiceSdk::~LocalGamesServiceSdk() {
  if (ui::LeaderboardScreen* face = screen.Get()) face->Closed.Unsubscribe(closedToken);
}

void LocalGamesServiceSdk::SetScreen(ui::LeaderboardScreen* face) {
  // The old token must be used before it is overwritten below, or the former screen would keep
  // calling CloseScreen.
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
    // A time that cannot be converted leaves the date blank.
    if (gmtime_r(&when, &utc)) std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
    row.date = date;
    // Scores come highest first: the first of the local player's is their best.
    row.isPlayerBest = !bestMarked && entry.player == playerName;
    // Once set it stays set: a player at ranks 2 and 5 is marked at rank 2 only.
    bestMarked = bestMarked || row.isPlayerBest;
    page.rows.push_back(row);
  }
  return page;
}

void LocalGamesServiceSdk::Initialize(const GamesClientConfiguration& /*configuration*/) {
  if (initialized) return;
  initialized = true;
  // The result is not needed here: without a usable database the service still starts, and scores
  // stay in pendingScores.
  OpenDatabase();
}

namespace {

// Run for each board at a writable start: a known id keeps its row and takes the current title and
// difficulty.
constexpr const char* DEFINE_BOARD =
    "INSERT INTO leaderboards (id, title, difficulty) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(id) DO UPDATE SET title = excluded.title, difficulty = excluded.difficulty";
constexpr const char* INSERT_SCORE =
    "INSERT INTO scores (leaderboard_id, player, score, difficulty, reported_at) VALUES (?1, ?2, ?3, ?4, ?5)";
// Equal scores go to the earlier report, and rowid settles reports made in the same second by
// insertion order.
constexpr const char* SELECT_SCORES =
    "SELECT player, score, difficulty, reported_at FROM scores WHERE leaderboard_id = ?1 "
    "ORDER BY score DESC, reported_at ASC, rowid ASC LIMIT ?2";

// Throws StoreShapeError unless the name is a real table with all the given columns; extra columns
// are accepted. A view called scores gives the message "scores" is a view.
void CheckTable(Database& db, const std::string& table, std::initializer_list<const char*> columns) {
  std::string type = db.ObjectType(table);
  if (type != "table") throw StoreShapeError("\"" + table + "\" is " + (type.empty() ? "missing" : "a " + type));
  std::vector<std::string> have = db.Columns(table);
  for (const char* column : columns) {
    bool found = false;
    for (const std::string& c : have) {
      found = found || c == column;
    }
    if (!found) throw StoreShapeError("the " + table + " table has no column " + column);
  }
}

}  // namespace

bool LocalGamesServiceSdk::OpenDatabase() {
  // Works on the database it is handed. Without write access it creates and defines nothing, and
  // only checks the tables that are there.
  auto prepare = [this](Database& d, bool writable) {
    if (writable) {
      d.Exec(
          "CREATE TABLE IF NOT EXISTS leaderboards (id TEXT PRIMARY KEY NOT NULL, title TEXT NOT NULL, "
          "difficulty INTEGER NOT NULL)");
      d.Exec(
          "CREATE TABLE IF NOT EXISTS scores (leaderboard_id TEXT NOT NULL, player TEXT NOT NULL, "
          "score INTEGER NOT NULL, difficulty INTEGER NOT NULL, reported_at INTEGER NOT NULL)");
      d.Exec("CREATE INDEX IF NOT EXISTS scores_by_board ON scores (leaderboard_id, score DESC)");
    }
    // What the service runs must prepare: a table without its unique id, or a view, cannot.
    auto mustPrepare = [&d](const char* sql) {
      try {
        d.Prepare(sql);
      } catch (const DatabaseError& e) {
        // Only errors that count as damage are turned into a shape error; others pass on
        // unchanged.
        if (!e.IsDamage()) throw;
        throw StoreShapeError(std::string("the leaderboards cannot be used: ") + e.what());
      }
    };
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, whatever its columns, so the
    // shape is checked even after the creation above. A file without write access may lack the
    // table, which is accepted.
    if (!d.ObjectType("leaderboards").empty()) {
      CheckTable(d, "leaderboards", {"id", "title", "difficulty"});
      mustPrepare(DEFINE_BOARD);
    }
    hasScoresTable = !d.ObjectType("scores").empty();
    if (hasScoresTable) {
      CheckTable(d, "scores", {"leaderboard_id", "player", "score", "difficulty", "reported_at"});
      mustPrepare(INSERT_SCORE);
      mustPrepare(SELECT_SCORES);
    }
    if (!writable) return;
    Statement define = d.Prepare(DEFINE_BOARD);
    for (const LeaderboardDefinition& board : leaderboards) {
      // An empty id stands for all boards in OpenScreen, so it cannot name one.
      if (board.id.empty()) continue;
      define.Bind(1, board.id).Bind(2, board.title).Bind(3, static_cast<int64_t>(board.difficulty));
      define.Run();
    }
  };
  access = OpenStoreDatabase(db, databasePath, "leaderboard database", prepare).access;
  return access != StoreAccess::MemoryOnly;
}

void LocalGamesServiceSdk::Activate() { active = true; }

void LocalGamesServiceSdk::SignIn(std::function<void(bool success)> done) {
  // Settled now and delivered later: a SignOut before the next dispatch does not change the
  // reported result. A failed attempt leaves an earlier sign-in standing.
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
  // Set whether or not there is a face, so the screen state can be read back without one.
  screenOpen = true;
  screenLeaderboard = leaderboardId;
  if (ui::LeaderboardScreen* face = screen.Get()) {
    std::vector<ui::LeaderboardPage> pages;
    size_t index = 0;
    for (const LeaderboardDefinition& board : leaderboards) {
      if (board.id.empty()) continue;
      if (leaderboardId.empty() || board.id == leaderboardId) pages.push_back(LoadPage(board));
    }
    // Returns to the page last viewed, or to the first if that page is gone: with 3 pages, a
    // lastPage of 3 gives 0.
    if (leaderboardId.empty()) index = lastPage < pages.size() ? lastPage : 0;
    face->Open(std::move(pages), index);
  }
  ScreenOpened.Invoke(leaderboardId);
}

void LocalGamesServiceSdk::CloseScreen() {
  ui::LeaderboardScreen* face = screen.Get();
  if (face && face->IsOpen()) {
    // Read before the screen closes and before screenLeaderboard is cleared. Single-board screens
    // are left out, as their only page would reset the remembered one to 0.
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
  // True only if the score reached the database during this call; one that is held back reports
  // false yet still shows on the board.
  bool success = false;
  if (!signedIn) {
    Log::Warning("games service: score not reported, no player is signed in");
  } else if (!IsKnownLeaderboard(leaderboardId)) {
    Log::Warning("games service: score not reported, no leaderboard with the id \"" + leaderboardId + "\"");
  } else {
    PendingScore entry{leaderboardId, {}};
    entry.entry.player = playerName;
    entry.entry.score = score;
    for (const LeaderboardDefinition& board : leaderboards) {
      // Copied into the score, so a later change to the board's difficulty leaves old scores as
      // they were played.
      if (board.id == leaderboardId) entry.entry.difficulty = board.difficulty;
    }
    entry.entry.reportedAt = clock ? clock() : static_cast<int64_t>(std::time(nullptr));
    // Scores that could not be stored before go first, in the order they were reached.
    pendingScores.push_back(entry);
    success = StorePendingScores();
  }
  if (done) callbacks.push_back([done, success] { done(success); });
}

bool LocalGamesServiceSdk::StorePendingScores() {
  // A database that cannot be written said why when it opened.
  if (access != StoreAccess::Writable) return false;
  try {
    // All or nothing matters here: after a failure pendingScores still holds every score, so any
    // row that stayed behind would be inserted again on the next try.
    db.InTransaction([&] {
      Statement insert = db.Prepare(INSERT_SCORE);
      for (const PendingScore& p : pendingScores) {
        insert.Bind(1, p.leaderboardId).Bind(2, p.entry.player).Bind(3, p.entry.score);
        insert.Bind(4, static_cast<int64_t>(p.entry.difficulty)).Bind(5, p.entry.reportedAt);
        insert.Run();
      }
    });
  } catch (const Error& e) {
    // Warns once per run of failures; the next success logs the recovery and arms the warning
    // again.
    if (!storeFailureReported) {
      Log::Warning("games service: scores could not be stored in " + databasePath + " (" + e.what() +
                   "); they stay on the boards of this run and are stored once it can be written again");
    }
    storeFailureReported = true;
    return false;
  }
  if (storeFailureReported) Log::Info("games service: scores are stored again in " + databasePath);
  storeFailureReported = false;
  // Reached only when the transaction did not throw, so no score is dropped before it is stored.
  pendingScores.clear();
  return true;
}

std::vector<LeaderboardEntry> LocalGamesServiceSdk::LoadScores(const std::string& leaderboardId, int limit) {
  std::vector<LeaderboardEntry> entries;
  // Without this test the query would fail on a file that has no scores table.
  if (access != StoreAccess::MemoryOnly && hasScoresTable) {
    try {
      Statement query = db.Prepare(SELECT_SCORES);
      query.Bind(1, leaderboardId).Bind(2, static_cast<int64_t>(limit));
      while (query.Step()) {
        LeaderboardEntry entry;
        entry.player = query.ColumnText(0);
        entry.score = query.ColumnInt(1);
        entry.difficulty = static_cast<int>(query.ColumnInt(2));
        entry.reportedAt = query.ColumnInt(3);
        entries.push_back(entry);
      }
    } catch (const Error& e) {
      Log::Error("games service: leaderboard " + leaderboardId + " could not be read: " + e.what());
    }
  }
  // Scores not stored yet are on the board all the same, after the stored ones they tie with.
  for (const PendingScore& p : pendingScores) {
    if (p.leaderboardId == leaderboardId) entries.push_back(p.entry);
  }
  // Pending scores were appended at the end, so the order is made anew. Stored 900 and 500 with a
  // pending 700 and a limit of 2 give 900, 700. The stable sort keeps stored scores ahead when
  // both score and time are equal.
  std::stable_sort(entries.begin(), entries.end(), [](const LeaderboardEntry& a, const LeaderboardEntry& b) {
    return a.score != b.score ? a.score > b.score : a.reportedAt < b.reportedAt;
  });
  // A negative limit means no limit to SQLite, but here it is clamped to 0 and the result is
  // empty; cast directly, it would become a huge size.
  if (entries.size() > static_cast<size_t>(std::max(limit, 0))) entries.resize(static_cast<size_t>(std::max(limit, 0)));
  for (size_t i = 0; i < entries.size(); ++i) {
    // Ranks follow position, so two equal scores at the top get 1 and 2.
    entries[i].rank = static_cast<int>(i) + 1;
  }
  return entries;
}

void LocalGamesServiceSdk::DispatchCallbacks() {
  std::deque<std::function<void()>> due;
  // Swapped out first, so a callback that signs in or reports a score adds to the next call's
  // queue and not to the one being walked.
  due.swap(callbacks);
  for (auto& callback : due) {
    callback();
  }
}

}  // namespace mr
