/*
 * Tests leaderboards at two levels: through the game manager and service manager in a running
 * headless game, and directly on the local SDK with its database file. In the game tests a new
 * best record travels from the game manager through the service to the SDK, and the test reads it
 * back with LoadScores. Sign-in results and report results reach their callbacks later, when a
 * frame runs or DispatchCallbacks is called, so tests step the game or dispatch before checking
 * them.
 */
#include "game/services/game_service_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/platform/database.h"
#include "engine/platform/store_database.h"
#include "game/core/game_manager.h"
#include "game/services/local_games_service_sdk.h"
#include "game/services/service_settings.h"
#include "game/test_support.h"
#include "support/child_process.h"

namespace mr {
namespace {

// The position in the list is the difficulty, 0 for easy to 3 for extreme. The ids are made up for
// these tests, so results do not depend on the shipped settings.
std::shared_ptr<ServiceSettings> Boards() {
  auto settings = std::make_shared<ServiceSettings>();
  settings->leaderboardIds = {"board.easy.0000001", "board.normal.00002", "board.hard.0000003", "board.extreme.004"};
  return settings;
}

class LeaderboardTest : public ::testing::Test {
 protected:
  // The lambda does not run here but when SetUp loads the "Main" scene. By then the derived
  // fixture is fully built, and failSignIn has been copied into the lambda, so it outlives the
  // constructor's argument.
  LeaderboardTest(bool failSignIn = false)
      : game(dir.path, Options(), [failSignIn, this](PersistentManagers& m) {
          std::vector<LeaderboardDefinition> defs;
          for (int d = 0; d < 4; ++d)
            defs.push_back({Boards()->leaderboardIds[static_cast<size_t>(d)], "b", d});
          auto sdk = std::make_shared<LocalGamesServiceSdk>(dir.File("leaderboards.db"), defs);
          sdk->failSignIn = failSignIn;
          // Every reading is one second later than the last, starting at 1700000001, so two
          // reports in the same frame still get different times and their order can be checked.
          sdk->clock = [this] { return ++now; };
          // Set while the scene is being built, so the manager already holds this SDK when the
          // first frame runs.
          m.gameServiceManager->sdk = sdk;
        }) {}
  static PersistentManagerOptions Options() {
    PersistentManagerOptions o;
    o.serviceSettings = Boards();
    return o;
  }
  void SetUp() override { game.Start(); }
  GameServiceManager& Service() { return *game.managers.gameServiceManager; }
  LocalGamesServiceSdk& Sdk() { return *std::static_pointer_cast<LocalGamesServiceSdk>(Service().sdk); }

  test::TempDir dir;
  LogCapture log{LogLevel::Info};
  int64_t now = 1700000000;
  // Must stay the last member: its constructor reads the folder's path, and its lambda uses the
  // folder and the clock's counter.
  test::GameHarness game;
};

TEST_F(LeaderboardTest, SignsInAtStartAndStoresEveryNewBest) {
  game.RunFrames(1);
  EXPECT_TRUE(Service().IsSignedIn());
  EXPECT_TRUE(Sdk().IsActive());
  EXPECT_TRUE(log.Contains("games service: signed in"));
  GameManager::instance->ChangeBestRecord(GameDifficulty::Hard, 1200);
  // Both Hard records are improvements, so the board keeps two rows rather than replacing the
  // first. LoadScores returns the highest first: 3400 at rank 1, then 1200.
  GameManager::instance->ChangeBestRecord(GameDifficulty::Hard, 3400);
  GameManager::instance->ChangeBestRecord(GameDifficulty::Easy, 50);
  game.RunFrames(1);
  std::vector<LeaderboardEntry> hard = Sdk().LoadScores("board.hard.0000003");
  ASSERT_EQ(hard.size(), 2u);
  EXPECT_EQ(hard[0].rank, 1);
  EXPECT_EQ(hard[0].score, 3400);
  EXPECT_EQ(hard[1].score, 1200);
  EXPECT_EQ(hard[0].difficulty, static_cast<int>(GameDifficulty::Hard));
  EXPECT_EQ(hard[0].player, "Player");
  EXPECT_GT(hard[0].reportedAt, hard[1].reportedAt);
  EXPECT_EQ(Sdk().LoadScores("board.easy.0000001").size(), 1u);
  EXPECT_TRUE(Sdk().LoadScores("board.normal.00002").empty());

  // The boards are on disk: another copy of the service reads the same scores.
  LocalGamesServiceSdk reopened(dir.File("leaderboards.db"), Sdk().Leaderboards());
  reopened.Initialize(GamesClientConfiguration::Default());
  std::vector<LeaderboardEntry> again = reopened.LoadScores("board.hard.0000003");
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[0].score, 3400);
}

TEST_F(LeaderboardTest, OpensTheBoardScreens) {
  std::vector<std::string> opened;
  // The event carries the id of the board shown. The call without a difficulty opens the screen
  // without naming a board.
  Sdk().ScreenOpened.Subscribe([&](const std::string& id) { opened.push_back(id); });
  GameManager::instance->ShowLeaderBoard();
  GameManager::instance->ShowLeaderBoard(GameDifficulty::Normal);
  EXPECT_EQ(opened, (std::vector<std::string>{"", "board.normal.00002"}));
  EXPECT_EQ(Sdk().OpenScreenLeaderboard(), "board.normal.00002");
}

TEST_F(LeaderboardTest, SignedOutTheMenuSignsInFirstAndTheLevelDoesNothing) {
  Sdk().SignOut();
  GameManager::instance->ShowLeaderBoard(GameDifficulty::Easy);  // the fail dialog's button
  EXPECT_FALSE(Sdk().IsScreenOpen());
  EXPECT_FALSE(Service().IsSignedIn()) << "no sign-in attempt from a single board";
  // Signing in changes the state within this call, but the completion that opens the screen waits
  // for the next frame. That is why the screen is checked twice.
  GameManager::instance->ShowLeaderBoard();  // the menu's button
  EXPECT_TRUE(Service().IsSignedIn());
  EXPECT_FALSE(Sdk().IsScreenOpen()) << "the board opens when the sign-in completes";
  game.RunFrames(1);
  EXPECT_TRUE(Sdk().IsScreenOpen());
  EXPECT_EQ(Sdk().OpenScreenLeaderboard(), "");
}

TEST_F(LeaderboardTest, BestReachedWhileSignedOutStaysLocal) {
  Sdk().SignOut();
  GameManager::instance->ChangeBestRecord(GameDifficulty::Normal, 999);
  game.RunFrames(1);
  EXPECT_EQ(GameManager::instance->gameSettings.bestRecord_normal, 999);
  EXPECT_TRUE(Sdk().LoadScores("board.normal.00002").empty());
  Service().AuthenticateUser();
  // A report held back until sign-in would have had its chance to arrive during this frame, so the
  // empty board shows that the 999 is never sent afterwards.
  game.RunFrames(1);
  EXPECT_TRUE(Sdk().LoadScores("board.normal.00002").empty()) << "nothing was queued for later";
}

TEST_F(LeaderboardTest, LeaderboardIdsComeFromTheSettings) {
  // The values 4 and -1 lie just outside the range on either side. They must give an empty id
  // instead of reaching past the four entries.
  const std::pair<int, const char*> cases[] = {{0, "board.easy.0000001"},
                                               {1, "board.normal.00002"},
                                               {2, "board.hard.0000003"},
                                               {3, "board.extreme.004"},
                                               {4, ""},
                                               {-1, ""}};
  for (auto [d, id] : cases)
    EXPECT_EQ(Service().GetLeaderBoardId(static_cast<GameDifficulty>(d)), id) << d;
}

class FailingSignInTest : public LeaderboardTest {
 protected:
  FailingSignInTest() : LeaderboardTest(true) {}
};

TEST_F(FailingSignInTest, FailuresAreOnlyLogged) {
  game.RunFrames(1);
  EXPECT_FALSE(Service().IsSignedIn());
  EXPECT_TRUE(log.Contains("games service: sign-in failed"));
  // This asks for a second sign-in, which fails like the first, so the screen stays shut even
  // after a frame. The record below is still kept in the game's own settings.
  GameManager::instance->ShowLeaderBoard();
  game.RunFrames(1);
  EXPECT_FALSE(Sdk().IsScreenOpen());
  GameManager::instance->ChangeBestRecord(GameDifficulty::Hard, 10);
  EXPECT_EQ(GameManager::instance->gameSettings.bestRecord_hard, 10);
}

TEST(LocalLeaderboardDatabaseTest, DefaultsBesideTheSettingsStore) {
  test::TempDir dir;
  // No configure function is passed, so the manager makes its own SDK and picks the database path
  // itself. The harness opens settings.db in this folder, which is why the scores are expected
  // here too.
  test::GameHarness game(dir.path);
  game.Start();
  GameServiceManager* service = game.managers.gameServiceManager;
  EXPECT_EQ(service->LeaderboardDatabasePath(), dir.File("leaderboards.db"));
  EXPECT_TRUE(std::filesystem::exists(dir.File("leaderboards.db")));
  GameManager::instance->ChangeBestRecord(GameDifficulty::Extreme, 77);
  auto sdk = std::static_pointer_cast<LocalGamesServiceSdk>(service->sdk);
  // No frame has run since the record changed: the score is stored during the report itself, and
  // only callbacks wait. The id is asked from the service because this test does not supply its
  // own boards.
  std::vector<LeaderboardEntry> scores = sdk->LoadScores(service->GetLeaderBoardId(GameDifficulty::Extreme));
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].score, 77);
}

TEST(LocalLeaderboardDatabaseTest, DamagedDatabaseIsKeptAsideAndTheBoardsStartAfresh) {
  test::TempDir dir;
  std::string garbage = "not a database at all";
  std::string path = dir.Write("leaderboards.db", garbage);
  LogCapture log;
  LocalGamesServiceSdk sdk(path, {{"b1", "Easy", 0}});
  sdk.Initialize(GamesClientConfiguration::Default());
  sdk.SignIn(nullptr);
  bool reported = false;
  // The flag is still false after this call returns; the result is delivered by DispatchCallbacks
  // on the next line.
  sdk.ReportScore(42, "b1", [&](bool ok) { reported = ok; });
  sdk.DispatchCallbacks();
  EXPECT_TRUE(reported);
  EXPECT_EQ(sdk.LoadScores("b1").size(), 1u);
  EXPECT_TRUE(log.Contains("the damaged leaderboard database was kept as "));
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
    // The end of the kept file's name is not fixed, so the test matches the start of the name,
    // then compares the content to prove that the old bytes survived unchanged.
    if (entry.path().filename().string().rfind("leaderboards.db.damaged-", 0) == 0 &&
        test::ReadFile(entry.path()) == garbage) {
      kept = true;
    }
  }
  EXPECT_TRUE(kept);
}

TEST(LocalLeaderboardDatabaseTest, BoardsOfAnotherShapeAreDamage) {
  // Each statement yields a database that opens without error, so the damage shows only in its
  // schema: for example a view named like the scores table, or a scores table with other columns.
  const char* shapes[] = {
      "CREATE VIEW scores AS SELECT 'b1' AS leaderboard_id, 'P' AS player, 1 AS score, 0 AS difficulty, 0 AS "
      "reported_at",
      "CREATE TABLE leaderboards (id TEXT, title TEXT, difficulty INTEGER)",
      "CREATE TABLE scores (leaderboard_id TEXT, points INTEGER)",
      // Found by the fuzzer: a table whose name differs only in case is the same table.
      "CREATE TABLE scOres (leaderboard_id TEXT, player TEXT, score INTEGER, difficultSQINTEGER, reported_at INTEGER)",
  };
  for (const char* shape : shapes) {
    test::TempDir dir;
    std::string path = dir.File("leaderboards.db");
    {
      // The inner block ends this handle's life before the SDK opens the same path and has to move
      // the file aside.
      Database db;
      ASSERT_TRUE(db.Open(path, nullptr));
      db.Exec(shape);
    }
    LogCapture log;
    LocalGamesServiceSdk sdk(path, {{"b1", "Easy", 0}});
    sdk.Initialize(GamesClientConfiguration::Default());
    EXPECT_EQ(sdk.Access(), StoreAccess::Writable) << shape;
    EXPECT_TRUE(log.Contains("the damaged leaderboard database was kept as ")) << shape;
    sdk.SignIn(nullptr);
    bool stored = false;
    sdk.ReportScore(42, "b1", [&](bool ok) { stored = ok; });
    sdk.DispatchCallbacks();
    EXPECT_TRUE(stored) << shape;
  }
}

TEST(LocalLeaderboardDatabaseTest, AReadOnlyFolderKeepsItsScoresAndNewOnesStayOnTheBoardsOfTheRun) {
  test::TempDir dir;
  std::string path = dir.File("leaderboards.db");
  const std::vector<LeaderboardDefinition> boards = {{"b1", "Easy", 0}};
  {
    LocalGamesServiceSdk sdk(path, boards);
    sdk.Initialize(GamesClientConfiguration::Default());
    sdk.SignIn(nullptr);
    // Nothing is dispatched before the SDK is destroyed, yet the 300 must already be on disk for
    // the later parts of the test.
    sdk.ReportScore(300, "b1", nullptr);
  }
  // Held by pointer so that the restriction can be lifted in the middle of the test, before the
  // database is opened again.
  auto readOnly = std::make_unique<test::ReadOnlyFolder>(dir.path, path);
  // The checks run in a child process, where a failure can only be told through the exit code;
  // each check has its own number, explained in the expectation below.
  int result = test::RunInChild(
      [&] {
        LogCapture log(LogLevel::Warning);
        LocalGamesServiceSdk sdk(path, boards);
        sdk.Initialize(GamesClientConfiguration::Default());
        if (sdk.Access() != StoreAccess::ReadOnly) return 1;
        sdk.SignIn(nullptr);
        // Starts as true, so a callback that never comes fails the check just as a wrong success
        // would.
        bool stored = true;
        sdk.ReportScore(500, "b1", [&](bool ok) { stored = ok; });
        sdk.ReportScore(100, "b1", nullptr);
        sdk.DispatchCallbacks();
        if (stored) return 2;
        std::vector<LeaderboardEntry> board = sdk.LoadScores("b1");
        // The stored 300 is merged with the two scores of this run: 500, 300, 100, with the last
        // at rank 3.
        if (board.size() != 3 || board[0].score != 500 || board[1].score != 300 || board[2].rank != 3) return 3;
        // Two reports could not be stored, but the player's log gets a single warning for the
        // whole run.
        if (log.Lines().size() != 1) return 4;
        return 0;
      },
      true);
  readOnly.reset();
  EXPECT_EQ(result, 0) << "1 not read-only, 2 stored, 3 board wrong, 4 not reported once";
  LocalGamesServiceSdk again(path, boards);
  again.Initialize(GamesClientConfiguration::Default());
  // The 500 and 100 lived only in the child's run, so just the 300 written at the beginning is
  // left.
  std::vector<LeaderboardEntry> board = again.LoadScores("b1");
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].score, 300);
}

TEST(LocalLeaderboardDatabaseTest, UnknownBoardIsRefused) {
  LocalGamesServiceSdk sdk(":memory:", {{"b1", "Easy", 0}});
  sdk.Initialize(GamesClientConfiguration::Default());
  sdk.SignIn(nullptr);
  LogCapture log;
  // Starts as true so that only a delivered refusal can turn it false.
  bool reported = true;
  sdk.ReportScore(1, "b2", [&](bool ok) { reported = ok; });
  sdk.ReportScore(1, "'; DROP TABLE scores; --", nullptr);
  sdk.DispatchCallbacks();
  EXPECT_FALSE(reported);
  // A normal report after the refused ones shows that the scores table is still there and works.
  sdk.ReportScore(5, "b1", nullptr);
  EXPECT_EQ(sdk.LoadScores("b1").size(), 1u);
}

}  // namespace
}  // namespace mr
