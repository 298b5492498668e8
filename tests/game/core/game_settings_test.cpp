/*
 * Checks how game settings pass between the GameSettings struct and the database file: defaults,
 * the integers that count as true, the key names on disk, a damaged file and a difficulty out of
 * range. Values are saved through one store and read through another on the same path, or put in
 * as raw integers and loaded through GameUtility, so saving and loading are also checked apart. No
 * game is started; a store and a temporary folder are enough, and the last test needs neither.
 */
#include "game/core/game_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "game/core/game_utility.h"
#include "game/test_support.h"

namespace mr {
namespace {

class GameSettingsTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  // Built from dir, so it must be declared after it. No database lies there until a test opens a
  // store or writes the file.
  std::string path = dir.File("settings.db");
};

TEST_F(GameSettingsTest, EmptyStoreGivesTheDefaults) {
  SettingsStore store;
  ASSERT_TRUE(store.Open(path));
  GameSettings s = GameUtility::LoadGameSettings(store);
  EXPECT_EQ(s.difficulty, GameDifficulty::Normal);
  EXPECT_EQ(s.bestRecord_easy, 0);
  EXPECT_EQ(s.bestRecord_normal, 0);
  EXPECT_EQ(s.bestRecord_hard, 0);
  EXPECT_EQ(s.bestRecord_extreme, 0);
  EXPECT_TRUE(s.musicOn);
  EXPECT_TRUE(s.soundEffectOn);
  EXPECT_EQ(s.coins, 0);
  EXPECT_EQ(s.diamonds, 0);
  EXPECT_EQ(s.banans, 0);
  EXPECT_FALSE(s.completeTutorial);
}

// A raw integer stored under a key, and the boolean it must load as.
struct SwitchCase {
  const char* key;
  int32_t stored;
  bool expected;
};

TEST_F(GameSettingsTest, OnlyExactlyOneReadsAsTrue) {
  const SwitchCase cases[] = {
      {"music", 1, true},
      {"music", 0, false},
      {"music", 2, false},
      {"music", -1, false},
      {"soundEffect", 1, true},
      {"soundEffect", 7, false},
      {"completeTutorial", 1, true},
      {"completeTutorial", 2, false},
      {"completeTutorial", 0, false},
  };
  // The cases share one file. Each writes its own key before loading, so a value left by an
  // earlier case does not matter.
  for (const SwitchCase& c : cases) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt(c.key, c.stored);
    GameSettings s = GameUtility::LoadGameSettings(store);
    // A key other than the first two is taken for completeTutorial, so a case with a new key needs
    // its own branch here.
    bool value = std::string(c.key) == "music"         ? s.musicOn
                 : std::string(c.key) == "soundEffect" ? s.soundEffectOn
                                                       : s.completeTutorial;
    EXPECT_EQ(value, c.expected) << c.key << " = " << c.stored;
  }
}

TEST_F(GameSettingsTest, SavedThroughOneStoreReadThroughAFreshOne) {
  GameSettings saved;
  // Each value differs from its default, and the records and counters differ from one another, so
  // a field that is left out or swapped shows up below.
  saved.difficulty = GameDifficulty::Extreme;
  saved.bestRecord_easy = 11;
  saved.bestRecord_normal = 22;
  saved.bestRecord_hard = 33;
  saved.bestRecord_extreme = 44;
  saved.musicOn = false;
  saved.soundEffectOn = false;
  saved.coins = 1234;
  saved.diamonds = 5;
  saved.banans = 6;
  saved.completeTutorial = true;
  {
    // The writing store ends with this block, before the file is opened again.
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    ASSERT_TRUE(GameUtility::SaveGameSettings(saved, store));
  }
  SettingsStore fresh;
  ASSERT_TRUE(fresh.Open(path));
  // The keys are spelled as the stored files have always had them.
  const std::pair<const char*, int32_t> raw[] = {
      {"difficulty", 3},
      {"bestRecord_easy", 11},
      {"bestRecord_normal", 22},
      {"bestRecord_hard", 33},
      {"bestRecord_extreme", 44},
      {"music", 0},
      {"soundEffect", 0},
      {"coins", 1234},
      {"diamonds", 5},
      {"banans", 6},
      {"completeTutorial", 1},
  };
  for (auto [key, value] : raw) {
    EXPECT_TRUE(fresh.HasKey(key)) << key;
    // No case expects -99, so a missing key cannot pass for a stored 0.
    EXPECT_EQ(fresh.GetInt(key, -99), value) << key;
  }
  GameSettings loaded = GameUtility::LoadGameSettings(fresh);
  EXPECT_EQ(loaded.difficulty, GameDifficulty::Extreme);
  EXPECT_EQ(loaded.bestRecord_hard, 33);
  EXPECT_FALSE(loaded.musicOn);
  EXPECT_FALSE(loaded.soundEffectOn);
  EXPECT_EQ(loaded.coins, 1234);
  EXPECT_EQ(loaded.banans, 6);
  EXPECT_TRUE(loaded.completeTutorial);
}

TEST_F(GameSettingsTest, DamagedStoreLeavesTheDefaultsAndKeepsTheFile) {
  std::string garbage = "this is not a settings database, but it is somebody's file";
  dir.Write("settings.db", garbage);
  LogCapture log;
  SettingsStore store;
  // Open reports the damage by returning false, yet the store stays usable: the file is moved
  // aside and a replacement takes over its path.
  EXPECT_FALSE(store.Open(path));
  GameSettings s = GameUtility::LoadGameSettings(store);
  EXPECT_EQ(s.difficulty, GameDifficulty::Normal);
  EXPECT_TRUE(s.musicOn);
  EXPECT_EQ(s.coins, 0);
  ASSERT_FALSE(store.MovedAsidePath().empty());
  EXPECT_EQ(test::ReadFile(store.MovedAsidePath()), garbage);
  // The log must name the original path, so the damaged file can be traced.
  EXPECT_TRUE(log.Contains(path));
  // The replacement works: a change saves and reads back.
  s.coins = 3;
  EXPECT_TRUE(GameUtility::SaveGameSettings(s, store));
  SettingsStore again;
  // A plain success this time: the path now holds a readable database.
  ASSERT_TRUE(again.Open(path));
  EXPECT_EQ(GameUtility::LoadGameSettings(again).coins, 3);
}

TEST_F(GameSettingsTest, StoredDifficultyOutsideTheFourPlaysNormal) {
  SettingsStore store;
  ASSERT_TRUE(store.Open(path));
  // The four difficulties are stored as 0 to 3, so 9 matches none.
  store.SetInt("difficulty", 9);
  LogCapture log;
  GameSettings s = GameUtility::LoadGameSettings(store);
  EXPECT_EQ(s.difficulty, GameDifficulty::Normal);
  // GetBestRecord throws for a difficulty out of range, so the bad value has to be replaced during
  // loading.
  EXPECT_EQ(s.GetBestRecord(), s.bestRecord_normal);
  EXPECT_TRUE(log.Contains(path + ": \"difficulty\" holds 9"));
}

TEST(GameSettingsRecordTest, BestRecordFollowsTheDifficulty) {
  GameSettings s;
  s.bestRecord_easy = 1;
  s.bestRecord_normal = 2;
  s.bestRecord_hard = 3;
  s.bestRecord_extreme = 4;
  const std::pair<GameDifficulty, int> cases[] = {
      {GameDifficulty::Easy, 1}, {GameDifficulty::Normal, 2}, {GameDifficulty::Hard, 3}, {GameDifficulty::Extreme, 4}};
  for (auto [difficulty, record] : cases) {
    s.difficulty = difficulty;
    EXPECT_EQ(s.GetBestRecord(), record);
  }
  // The first value past Extreme, which is 3.
  s.difficulty = static_cast<GameDifficulty>(4);
  try {
    s.GetBestRecord();
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "invalid difficulty...");
  }
  // Where GetBestRecord throws, BestRecordOf answers with null, so its callers have to check the
  // pointer.
  EXPECT_EQ(s.BestRecordOf(static_cast<GameDifficulty>(-1)), nullptr);
}

}  // namespace
}  // namespace mr
