/*
 * Drives the game manager in a running game and checks how difficulty, level configurations, best
 * records, input blocking and the social screen's hold on time behave, and what of it is saved.
 * The fixture starts a game on a temporary folder; a test then changes the manager's public fields
 * or calls its methods and looks at the live objects, at the settings read back through a second
 * store, or at the local leaderboards. The manager is reached through a static instance, so a
 * harness must be alive and started first. Tests that need other options, a restart or the game's
 * end build their own harness.
 */
#include "game/core/game_manager.h"

#include <gtest/gtest.h>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/settings_store.h"
#include "game/core/game_utility.h"
#include "game/level_data/level_config_manager.h"
#include "game/level_data/level_design_loader.h"
#include "game/services/ad_manager.h"
#include "game/services/game_service_manager.h"
#include "game/services/local_games_service_sdk.h"
#include "game/services/local_social_sdk.h"
#include "game/test_support.h"

namespace mr {
namespace {

class GameManagerTest : public ::testing::Test {
 protected:
  // The harness is built with the fixture but started here, so each test body finds the instance
  // in place.
  void SetUp() override { game.Start(); }
  GameManager& Manager() { return *GameManager::instance; }
  /// What a fresh start of the program would read.
  GameSettings Stored() {
    // A second store on the same file sees what was saved, not what was changed in memory. Tests
    // use this by changing coins without saving and checking whether the change turns up here.
    SettingsStore fresh;
    fresh.Open(dir.File("settings.db"));
    return GameUtility::LoadGameSettings(fresh);
  }
  std::shared_ptr<LocalGamesServiceSdk> Leaderboards() {
    return std::dynamic_pointer_cast<LocalGamesServiceSdk>(game.managers.gameServiceManager->sdk);
  }

  // The order counts: members are built from top to bottom and destroyed in reverse. The folder
  // exists before the game that gets its path, the log already captures while the game starts, and
  // the game ends before both.
  test::TempDir dir;
  LogCapture log{LogLevel::Warning};
  test::GameHarness game{dir.path};
};

TEST_F(GameManagerTest, FirstStartPlaysLevelOneOfNormal) {
  ASSERT_EQ(GameManager::instance, game.managers.gameManager);
  EXPECT_EQ(Manager().gameSettings.difficulty, GameDifficulty::Normal);
  EXPECT_EQ(Manager().levelDifficulty.difficulty, GameDifficulty::Normal);
  std::shared_ptr<LevelConfig> config = Manager().GetLevelConfig();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->levelNo, 1);
  EXPECT_EQ(config->gameDifficulty(), GameDifficulty::Normal);
  EXPECT_EQ(config->bestRecord, 0);
  EXPECT_FALSE(config->continueConsumed);
  EXPECT_EQ(config->cumulativePerformance->score, 0);
  EXPECT_EQ(config->layoutCoins(), LevelConfigManager::instance->normalLevelManager.GetLevelDesign(1).coins);
  EXPECT_EQ(Manager().GetLevelConfig(), config) << "the configuration itself, not a copy";
  EXPECT_TRUE(Manager().adManager);
  EXPECT_TRUE(Manager().gameServiceManager);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(GameManagerTest, ReloadedFirstSceneKeepsTheOneManager) {
  GameManager* first = GameManager::instance;
  auto config = Manager().GetLevelConfig();
  game.engine->LoadScene("Main");
  // The managers are counted two frames after the load, so a duplicate made by the scene must be
  // gone by then.
  game.RunFrames(2);
  EXPECT_EQ(GameManager::instance, first);
  EXPECT_EQ(FindObjectsOfType<GameManager>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<GameServiceManager>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<LevelConfigManager>().size(), 1u);
  EXPECT_EQ(Manager().GetLevelConfig(), config);
  EXPECT_TRUE(Manager().gameServiceManager) << "the games-service manager survives with the game manager";
}

TEST_F(GameManagerTest, ChoosingADifficultyStartsAFreshRunAndSaves) {
  // Set before the difficulty changes, because the new configuration takes its best record from
  // the settings when it is built.
  Manager().gameSettings.bestRecord_hard = 900;
  Manager().GameDifficultyChanged("Hard");
  EXPECT_EQ(Manager().levelDifficulty.difficulty, GameDifficulty::Hard);
  EXPECT_EQ(Manager().GetLevelConfig()->gameDifficulty(), GameDifficulty::Hard);
  EXPECT_EQ(Manager().GetLevelConfig()->bestRecord, 900);
  EXPECT_EQ(Stored().difficulty, GameDifficulty::Hard);
  EXPECT_TRUE(Manager().GetRadioButtonInitialValue("Hard"));

  // The difficulty already chosen still builds a fresh run and saves.
  auto before = Manager().GetLevelConfig();
  Manager().gameSettings.coins = 7;  // changed but not saved yet
  Manager().GameDifficultyChanged("Hard");
  // The old configuration is still held by before, so the new one cannot reuse its address: a
  // different pointer proves a new object.
  EXPECT_NE(Manager().GetLevelConfig(), before);
  EXPECT_EQ(Stored().coins, 7);
}

TEST_F(GameManagerTest, UnknownDifficultyNameChangesAndSavesNothing) {
  auto before = Manager().GetLevelConfig();
  Manager().gameSettings.coins = 9;
  // Names match exactly, case included: "hard" is as unknown as "Medium" or an empty name.
  for (const char* name : {"Medium", "hard", "", "Sound"})
    Manager().GameDifficultyChanged(name);
  EXPECT_EQ(Manager().GetLevelConfig(), before);
  EXPECT_EQ(Manager().gameSettings.difficulty, GameDifficulty::Normal);
  // Memory holds 9 coins, so a 0 in the file shows that no save ran.
  EXPECT_EQ(Stored().coins, 0);
}

TEST_F(GameManagerTest, ButtonsAskForTheirStartingValues) {
  Manager().gameSettings.musicOn = false;
  Manager().gameSettings.soundEffectOn = true;
  Manager().gameSettings.difficulty = GameDifficulty::Extreme;
  const std::pair<const char*, bool> toggles[] = {
      {"Sound", true}, {"Music", false}, {"Vibration", false}, {"sound", false}};
  for (auto [name, value] : toggles)
    EXPECT_EQ(Manager().GetToggleButtonInitialValue(name), value) << name;
  // The difficulty field was set directly, without GameDifficultyChanged, so the matching button
  // has to follow the settings themselves.
  const std::pair<const char*, bool> radios[] = {{"Easy", false},   {"Normal", false},  {"Hard", false},
                                                 {"Extreme", true}, {"extreme", false}, {"Other", false}};
  for (auto [name, value] : radios)
    EXPECT_EQ(Manager().GetRadioButtonInitialValue(name), value) << name;
}

TEST_F(GameManagerTest, BestRecordIsRecordedOncePerConfiguration) {
  auto config = Manager().GetLevelConfig();
  // The bar to beat is the configuration's own best record. The settings still hold 0, yet 100
  // against 100 records nothing.
  config->bestRecord = 100;
  config->performance.score = 100;
  Manager().ChangeBestRecord(*config);
  EXPECT_FALSE(config->bestRecordUpdated) << "equal to the best is no new best";
  EXPECT_EQ(Manager().gameSettings.bestRecord_normal, 0);

  config->cumulativePerformance->score = 50;  // the run's score counts: 150
  // The level's 100 and the 50 carried from earlier levels make 150, which beats the bar of 100.
  Manager().ChangeBestRecord(*config);
  EXPECT_TRUE(config->bestRecordUpdated);
  EXPECT_EQ(Manager().gameSettings.bestRecord_normal, 150);
  EXPECT_EQ(Stored().bestRecord_normal, 150);

  config->performance.score = 400;
  // The total is now 450, but bestRecordUpdated is already set, so neither the settings nor the
  // leaderboard may take it.
  Manager().ChangeBestRecord(*config);
  EXPECT_EQ(Manager().gameSettings.bestRecord_normal, 150) << "a configuration records a new best once";
  // The board is read after a frame, which gives the report time to arrive.
  game.RunFrames(1);
  std::string board = game.managers.gameServiceManager->GetLeaderBoardId(GameDifficulty::Normal);
  std::vector<LeaderboardEntry> entries = Leaderboards()->LoadScores(board);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].score, 150);
  EXPECT_EQ(entries[0].difficulty, static_cast<int>(GameDifficulty::Normal));
}

TEST_F(GameManagerTest, BestRecordOfAnUnknownDifficultyDoesNothing) {
  Manager().gameSettings.coins = 4;  // unsaved: a save would show
  Manager().ChangeBestRecord(static_cast<GameDifficulty>(7), 5000);
  EXPECT_EQ(Stored().coins, 0);
  // A record is accepted for a difficulty other than the one being played, here Extreme during a
  // Normal run. The save writes the other settings too, so the 4 coins arrive with it.
  Manager().ChangeBestRecord(GameDifficulty::Extreme, 5000);
  EXPECT_EQ(Stored().bestRecord_extreme, 5000);
  EXPECT_EQ(Stored().coins, 4);
}

TEST_F(GameManagerTest, InputStaysBlockedUntilEveryRequesterReleases) {
  GameObject* sign = GameObject::Create("InputBlockSign");
  // Hidden at first, so that the sign being active later can only come from the blocking.
  sign->SetActive(false);
  Manager().inputBlocker->inputBlockSign = sign;
  GameObject* a = GameObject::Create("StartButton");
  GameObject* b = GameObject::Create("LeftTurn");
  EXPECT_FALSE(Manager().IsInputBlocked());
  Manager().SetBlockInput(a, true);
  Manager().SetBlockInput(b, true);
  Manager().SetBlockInput(a, true);  // already in the set: nothing changes
  // Requesters are listed by object name in the order in which they first asked. The repeated
  // request adds no second entry, so one release of StartButton is enough.
  EXPECT_EQ(Manager().InputBlockRequesters(), (std::vector<std::string>{"StartButton", "LeftTurn"}));
  EXPECT_TRUE(sign->ActiveSelf());
  Manager().SetBlockInput(a, false);
  EXPECT_TRUE(Manager().IsInputBlocked());
  EXPECT_TRUE(sign->ActiveSelf()) << "the sign hides only after the last release";
  Manager().SetBlockInput(b, false);
  EXPECT_FALSE(Manager().IsInputBlocked());
  EXPECT_FALSE(sign->ActiveSelf());
}

TEST_F(GameManagerTest, ReleasingWithoutABlockIsAnErrorThatKeepsTheSet) {
  GameObject* a = GameObject::Create("StartButton");
  GameObject* b = GameObject::Create("HomeButton");
  GameObject* stranger = GameObject::Create("RightTurn");
  struct Case {
    std::vector<GameObject*> held;
    std::string expected;
  };
  // The message names the requester and then the current holders; none, one and two holders cover
  // the empty brackets and the comma.
  const Case cases[] = {
      {{}, "UNSET INPUT BLOCK SEQUENCE NOT PROPER requester=RightTurn []"},
      {{a}, "UNSET INPUT BLOCK SEQUENCE NOT PROPER requester=RightTurn [StartButton]"},
      {{a, b}, "UNSET INPUT BLOCK SEQUENCE NOT PROPER requester=RightTurn [StartButton, HomeButton]"},
  };
  for (const Case& c : cases) {
    for (GameObject* o : c.held)
      Manager().SetBlockInput(o, true);
    try {
      Manager().SetBlockInput(stranger, false);
      // Reached when nothing was thrown. Unlike FAIL, this does not leave the test, so the holders
      // below are still released.
      ADD_FAILURE() << "expected an error";
    } catch (const Error& e) {
      EXPECT_EQ(e.what(), c.expected);
    }
    EXPECT_EQ(Manager().InputBlockRequesters().size(), c.held.size());
    // Empties the set for the next case. A release without a block throws, so this also proves
    // that each holder was still in the set.
    for (GameObject* o : c.held)
      Manager().SetBlockInput(o, false);
  }
}

TEST_F(GameManagerTest, ARequesterDestroyedMidClickNoLongerBlocks) {
  GameObject* sign = GameObject::Create("InputBlockSign");
  Manager().inputBlocker->inputBlockSign = sign;
  GameObject* button = GameObject::Create("ReplayButton");
  Manager().SetBlockInput(button, true);
  Destroy(button);
  // The button never releases its block; its destruction alone has to end it, within one frame.
  game.RunFrames(1);
  EXPECT_FALSE(Manager().IsInputBlocked());
  // The sign gets one more frame than the blocking state to catch up.
  game.RunFrames(1);
  EXPECT_FALSE(sign->ActiveSelf()) << "the sign goes with the last requester";
}

TEST_F(GameManagerTest, NextLevelCarriesTheRunAndItsUsedContinue) {
  auto level1 = Manager().GetLevelConfig();
  level1->ObtainCoin();
  Manager().CurrentLevelCompleted();
  auto level2 = Manager().GetLevelConfig();
  EXPECT_EQ(level2->levelNo, 2);
  // Both levels point to the same object, so coins and scores of the whole run add up in one
  // place.
  EXPECT_EQ(level2->cumulativePerformance, level1->cumulativePerformance);
  EXPECT_EQ(level2->coinCount(), 1);
  EXPECT_FALSE(level2->continueConsumed);
  level2->continueConsumed = true;  // the player continued after a catch on level 2
  level2->ObtainCoin();
  Manager().CurrentLevelCompleted();
  // Goes from level 2 through 3 to 4, so the used continue must also be passed on by a level that
  // did not use it itself.
  Manager().CurrentLevelCompleted();
  auto level4 = Manager().GetLevelConfig();
  EXPECT_EQ(level4->levelNo, 4);
  EXPECT_TRUE(level4->continueConsumed) << "one continue per run, not per level";
  // One coin from level 1 and one from level 2.
  EXPECT_EQ(level4->coinCount(), 2);
  EXPECT_FLOAT_EQ(level4->bonusRate(), Manager().GetLevelBonusRate(4));
  EXPECT_EQ(level4->layoutCoins(), LevelConfigManager::instance->normalLevelManager.GetLevelDesign(4).coins);

  Manager().ResetLevel();
  auto fresh = Manager().GetLevelConfig();
  EXPECT_EQ(fresh->levelNo, 1);
  EXPECT_FALSE(fresh->continueConsumed);
  // The old totals are still held by level4, so a different pointer shows that the new run has its
  // own object and did not just clear the shared one.
  EXPECT_NE(fresh->cumulativePerformance, level4->cumulativePerformance);
  EXPECT_EQ(fresh->coinCount(), 0);
}

TEST_F(GameManagerTest, NewBestIsCapturedByTheNextLevel) {
  Manager().ChangeBestRecord(GameDifficulty::Normal, 321);
  // The record is looked for in the next level's configuration, since a configuration takes its
  // best record when it is built.
  Manager().CurrentLevelCompleted();
  EXPECT_EQ(Manager().GetLevelConfig()->bestRecord, 321);
}

TEST_F(GameManagerTest, BonusRatesComeFromTheTable) {
  EXPECT_FLOAT_EQ(Manager().GetLevelBonusRate(1), LevelConfigManager::instance->bonusRate[1]);
  int last = LevelConfigManager::instance->bonusRate.LastLevel();
  // Past the end of the table the last rate stays in force: ten levels beyond the last one still
  // get its rate.
  EXPECT_FLOAT_EQ(Manager().GetLevelBonusRate(last + 10), LevelConfigManager::instance->bonusRate[last]);
}

TEST_F(GameManagerTest, SocialSdkStartsAndItsScreenHoldsGameTime) {
  auto social = std::dynamic_pointer_cast<LocalSocialSdk>(Manager().socialSdk);
  ASSERT_TRUE(social);
  EXPECT_TRUE(social->IsInitialized());
  EXPECT_EQ(social->Activations(), 1);
  social->CoverGame(true);
  game.RunFrames(1);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
  // Read after the frame that stopped the clock, so time passed in that frame does not count
  // against the 30 frames below.
  float held = Time::GameTime();
  game.RunFrames(30);
  EXPECT_FLOAT_EQ(Time::GameTime(), held);
  social->CoverGame(false);
  game.RunFrames(1);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

TEST(GameManagerDebugTest, DebugFlagSwitchesTheDiagnosticLog) {
  test::TempDir dir;
  // The debug option has to be given when the harness is built, which the fixture's ready-made
  // game does not allow.
  PersistentManagerOptions options;
  options.debug = true;
  test::GameHarness game(dir.path, options);
  game.Start();
  EXPECT_TRUE(Log::DebugEnabled());
  GameManager::instance->SetDebug(false);
  // SetDebug has to switch both the static log and the manager's own DEBUG field.
  EXPECT_FALSE(Log::DebugEnabled());
  EXPECT_FALSE(GameManager::instance->DEBUG);
}

TEST(GameManagerRestartTest, SettingsSurviveARestartOfTheProgram) {
  test::TempDir dir;
  {
    test::GameHarness game(dir.path);
    game.Start();
    GameManager& m = *GameManager::instance;
    m.GameDifficultyChanged("Easy");
    m.gameSettings.coins += 25;
    m.gameSettings.musicOn = false;
    m.gameSettings.completeTutorial = true;
    // The fields above were changed directly and need this save; GameDifficultyChanged and
    // ChangeBestRecord save by themselves.
    m.SaveGameSettings();
    m.ChangeBestRecord(GameDifficulty::Easy, 4321);
  }
  // The main store is static and outlives the first harness. Pointing it at another file makes the
  // second game open settings.db again, so its values must come from the disk.
  SettingsStore::Main().Open(dir.File("elsewhere/settings.db"));  // the old store is let go
  test::GameHarness game(dir.path);
  game.Start();
  GameManager& m = *GameManager::instance;
  EXPECT_EQ(m.gameSettings.difficulty, GameDifficulty::Easy);
  EXPECT_EQ(m.gameSettings.coins, 25);
  EXPECT_FALSE(m.gameSettings.musicOn);
  EXPECT_TRUE(m.gameSettings.completeTutorial);
  EXPECT_EQ(m.gameSettings.bestRecord_easy, 4321);
  EXPECT_EQ(m.GetLevelConfig()->gameDifficulty(), GameDifficulty::Easy);
  // The record must reach the first configuration too, so the settings have to be loaded before it
  // is built.
  EXPECT_EQ(m.GetLevelConfig()->bestRecord, 4321);
  EXPECT_FALSE(m.GetToggleButtonInitialValue("Music"));
}

TEST(GameManagerLifetimeTest, InstancesEndWithTheirEngine) {
  test::TempDir dir;
  {
    test::GameHarness game(dir.path);
    game.Start();
    EXPECT_NE(GameManager::instance, nullptr);
  }
  // The static pointers outlast the harness, so they must be cleared with its objects; a stale one
  // would carry over into the next game in this process.
  EXPECT_EQ(GameManager::instance, nullptr);
  EXPECT_EQ(LevelConfigManager::instance, nullptr);
}

}  // namespace
}  // namespace mr
