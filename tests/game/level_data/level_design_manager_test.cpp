/*
 * Checks how a level number finds its design row and how a difficulty finds its preset. A five-row
 * table with a different coin count in each row shows which row a lookup returned, also past the
 * end. Bad level numbers, an empty table and unknown difficulties must throw Error with an exact
 * message, so rewording one fails here.
 */
#include "game/level_data/level_design_manager.h"

#include <gtest/gtest.h>

#include "engine/core/error.h"
#include "game/level_data/level_difficulty.h"

namespace mr {
namespace {

// Row i carries i * 10 coins, so the coin count identifies the row: 30 can only come from the
// third.
LevelDesignManager FiveRows() {
  std::vector<LevelDesign> rows;
  for (int i = 1; i <= 5; ++i) {
    LevelDesign d;
    d.coins = i * 10;
    d.policeCarConfigs.push_back({0.5f, ChasingType::BehindChasing});
    d.policeCarMinDistance = 4;
    rows.push_back(d);
  }
  return LevelDesignManager(GameDifficulty::Normal, rows);
}

TEST(LevelDesignManagerTest, LevelNumbersMapToRowsAndPastTheEndToTheLastRow) {
  LevelDesignManager table = FiveRows();
  const std::pair<int, int> cases[] = {{1, 10}, {2, 20}, {5, 50}, {6, 50}, {7, 50}, {100000, 50}};
  for (auto [levelNo, coins] : cases) EXPECT_EQ(table.GetLevelDesign(levelNo).coins, coins) << "level " << levelNo;
  // Indexing takes a level number too; a zero-based index would give 40 here.
  EXPECT_EQ(table[3].coins, 30);
}

TEST(LevelDesignManagerTest, LevelBelowOneIsAnError) {
  LevelDesignManager table = FiveRows();
  // The last value is the lowest int plus one, so taking one off to reach a row index still fits
  // in an int.
  for (int levelNo : {0, -1, -2147483647}) {
    try {
      table.GetLevelDesign(levelNo);
      // FAIL returns from the test without throwing Error, so the catch below sees only what the
      // lookup throws.
      FAIL() << "level " << levelNo;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "invalid levelNo. Must larger than or equal to 1.");
    }
  }
}

TEST(LevelDesignManagerTest, ATableThatNeverLoadedNamesItsDifficulty) {
  LevelDesignManager empty(GameDifficulty::Hard, {});
  try {
    empty.GetLevelDesign(1);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "no level designs are loaded for Hard.");
  }
}

struct PresetCase {
  GameDifficulty difficulty;
  float speed, playerPreset, playerPercent, policePreset, policePercent, throttle;
};

TEST(LevelDifficultyTest, PresetsHoldTheirValues) {
  const PresetCase cases[] = {
      {GameDifficulty::Easy, 3, 0, 1, 0, 1, 0.75f},
      {GameDifficulty::Normal, 4, 0, 1, 0.1f, 1, 0.75f},
      {GameDifficulty::Hard, 5, 0.3f, 0.7f, 0.15f, 0.9f, 0.8f},
      {GameDifficulty::Extreme, 5, 0.3f, 0.7f, 0.15f, 0.9f, 0.8f},
  };
  for (const PresetCase& c : cases) {
    const LevelDifficulty& p = LevelDifficulty::GetLevelDifficulty(c.difficulty);
    SCOPED_TRACE(GameDifficultyName(c.difficulty));
    EXPECT_EQ(p.difficulty, c.difficulty);
    EXPECT_FLOAT_EQ(p.playerCarSpeed, c.speed);
    EXPECT_FLOAT_EQ(p.playerCarTurnDirectionPreset, c.playerPreset);
    EXPECT_FLOAT_EQ(p.playerCarTurnDirectionAnimPercent, c.playerPercent);
    EXPECT_FLOAT_EQ(p.policeCarTurnDirectionPreset, c.policePreset);
    EXPECT_FLOAT_EQ(p.policeCarTurnDirectionAnimPercent, c.policePercent);
    EXPECT_FLOAT_EQ(p.policeCarTurnThrottle, c.throttle);
  }
  // Comparing addresses shows that the lookup hands out the same object as the named accessor, not
  // an equal copy.
  EXPECT_EQ(&LevelDifficulty::GetLevelDifficulty(GameDifficulty::Hard), &LevelDifficulty::Hard());
}

TEST(LevelDifficultyTest, UnknownDifficultyIsAnError) {
  for (int value : {-1, 4, 99}) {
    try {
      LevelDifficulty::GetLevelDifficulty(static_cast<GameDifficulty>(value));
      FAIL() << value;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "invalid difficulty.");
    }
  }
}

}  // namespace
}  // namespace mr
