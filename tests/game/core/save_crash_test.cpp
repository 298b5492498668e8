// Saves that survive a crash: a game that saves its settings and reports its scores in a loop is
// killed with SIGKILL at random moments, again and again on the same save folder. After every
// kill both databases must pass SQLite's integrity check and hold every value the game was told
// was saved, and no file may have been taken for damaged. MIRAGE_KILL_LOOPS sets the number of
// kills (the long checks run thousands).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/database.h"
#include "engine/platform/settings_store.h"
#include "game/core/game_settings.h"
#include "game/core/game_utility.h"
#include "game/services/local_games_service_sdk.h"
#include "game/test_support.h"

namespace mr {
namespace {

constexpr int DEFAULT_KILLS = 300;
const std::vector<LeaderboardDefinition> BOARDS = {{"CgkI00000000000hard", "Hard", 2}};

void Say(int fd, char kind, int value) {
  std::string line = std::string(1, kind) + " " + std::to_string(value) + "\n";
  // One small write: whole or not at all when the process dies.
  if (write(fd, line.data(), line.size()) < 0) _exit(4);
}

// The game's saving as the game manager and the games service do it, without end. Each save
// raises the coins and makes the best record equal to them, in one save: a store that kept one
// without the other would have torn a save in two.
[[noreturn]] void SaveForever(const std::string& dir, int fd) {
  Log::SetConsoleLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
  SettingsStore store;
  store.Open(dir + "/settings.db");
  if (store.Access() != StoreAccess::Writable || !store.MovedAsidePath().empty()) _exit(3);
  GameSettings settings = GameUtility::LoadGameSettings(store);
  LocalGamesServiceSdk games(dir + "/leaderboards.db", BOARDS);
  games.Initialize(GamesClientConfiguration::Default());
  if (games.Access() != StoreAccess::Writable) _exit(3);
  games.SignIn(nullptr);
  for (;;) {
    ++settings.coins;
    settings.bestRecord_hard = settings.coins;
    if (GameUtility::SaveGameSettings(settings, store)) Say(fd, 'S', settings.coins);
    bool reported = false;
    games.ReportScore(settings.coins, BOARDS[0].id, [&](bool ok) { reported = ok; });
    games.DispatchCallbacks();
    if (reported) Say(fd, 'L', settings.coins);
  }
}

struct Told {
  int lastSaved = -1;
  int lastReported = -1;
  int reports = 0;
};

Told ReadAll(int fd, Told told) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(n));
  std::istringstream lines(text);
  char kind;
  int value;
  while (lines >> kind >> value) {
    if (kind == 'S') told.lastSaved = value;
    if (kind == 'L') {
      told.lastReported = value;
      ++told.reports;
    }
  }
  return told;
}

std::string IntegrityOf(const std::string& path) {
  Database db;
  if (!db.Open(path, nullptr)) return "cannot open";
  Statement check = db.Prepare("PRAGMA integrity_check");
  return check.Step() ? check.ColumnText(0) : "no answer";
}

// The first column of the first row; -1 for none, or when the game was killed before it made
// the table.
int64_t Query(const std::string& path, const std::string& sql) {
  Database db;
  db.Open(path, nullptr);
  try {
    Statement q = db.Prepare(sql);
    return q.Step() ? q.ColumnInt(0) : -1;
  } catch (const DatabaseError&) {
    return -1;
  }
}

TEST(SaveCrashTest, KilledWhileSavingTheGameLosesNothingItWasToldWasSaved) {
  int kills = DEFAULT_KILLS;
  if (const char* env = std::getenv("MIRAGE_KILL_LOOPS")) kills = std::max(1, std::atoi(env));
  test::TempDir dir;
  const std::string settingsDb = dir.File("settings.db"), boardsDb = dir.File("leaderboards.db");
  std::mt19937 random(2024);
  Told told;
  int killedWhileSaving = 0, savedTotal = 0;
  for (int round = 0; round < kills; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t pid = fork();
    if (pid == 0) {
      close(pipeFds[0]);
      SaveForever(dir.path, pipeFds[1]);
    }
    close(pipeFds[1]);
    // Anywhere from the opening of the stores to well into the saves.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the game stopped by itself, status "
                                     << WEXITSTATUS(status);
    int savedBefore = told.lastSaved;
    told = ReadAll(pipeFds[0], told);
    close(pipeFds[0]);
    if (told.lastSaved > savedBefore) ++killedWhileSaving;
    savedTotal += told.lastSaved - savedBefore;
    if (!std::filesystem::exists(settingsDb) || !std::filesystem::exists(boardsDb)) continue;  // killed at start

    ASSERT_EQ(IntegrityOf(settingsDb), "ok") << "round " << round;
    ASSERT_EQ(IntegrityOf(boardsDb), "ok") << "round " << round;
    int64_t coins = Query(settingsDb, "SELECT value FROM settings WHERE key = 'coins'");
    int64_t best = Query(settingsDb, "SELECT value FROM settings WHERE key = 'bestRecord_hard'");
    // The save in flight at the kill may have landed as well, but never half of it.
    ASSERT_TRUE(coins == told.lastSaved || coins == told.lastSaved + 1 || (told.lastSaved < 0 && coins <= 1))
        << "round " << round << ": coins " << coins << ", last saved " << told.lastSaved;
    ASSERT_EQ(coins, best) << "round " << round;
    int64_t rows = std::max<int64_t>(0, Query(boardsDb, "SELECT COUNT(*) FROM scores"));
    int64_t top = Query(boardsDb, "SELECT MAX(score) FROM scores");
    ASSERT_TRUE(rows == told.reports || rows == told.reports + 1)
        << "round " << round << ": " << rows << " scores stored, " << told.reports << " reported";
    if (told.lastReported >= 0) {
      ASSERT_GE(top, told.lastReported) << "round " << round;
    }
    // What was in flight and landed is where the next game goes on from.
    told.lastSaved = static_cast<int>(coins);
    told.reports = static_cast<int>(rows);
  }
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
    EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
  }
  EXPECT_GT(savedTotal, 0);
  EXPECT_GT(killedWhileSaving, kills / 4) << "the kills should mostly fall among the saves";
  std::printf("%d kills, %d of them after saves had begun; %d settings saves and %d scores kept\n", kills,
              killedWhileSaving, savedTotal, told.reports);
}

}  // namespace
}  // namespace mr
