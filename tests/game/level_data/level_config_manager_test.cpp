/*
 * Creates the level configuration manager over different data folders and checks which tables it
 * loaded, the configurations it builds from them and that only one manager stays alive. Loading
 * happens while the component is being added, so the folder must be in place first and the results
 * can be read without running a frame. The bonus rates load first, then the Easy, Normal and Hard
 * tables, and the first failure ends the sequence.
 */
#include "game/level_data/level_config_manager.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "game/level_data/level_design_loader.h"
#include "game/test_support.h"

namespace mr {
namespace {

/// A level configuration manager created on its own object, with the data folder at root.
class ManagerTest : public ::testing::Test {
 protected:
  // Returns the manager after its load has been tried, whether or not that succeeded; a failed
  // load shows in IsLoaded and the log, not as an exception.
  LevelConfigManager* Create(const std::string& root) {
    data = std::make_unique<test::DataRoot>(root);
    GameObject* o = GameObject::Create("LevelConfigManager");
    return o->AddComponent<LevelConfigManager>();
  }
  void TearDown() override { data.reset(); }

  // Declared before the engine, so it is listening before the engine and the manager exist.
  LogCapture log{LogLevel::Warning};
  Engine engine;
  // Held by pointer because each test picks its own folder.
  std::unique_ptr<test::DataRoot> data;
};

TEST_F(ManagerTest, BuildsEveryLevelOfEveryDifficultyFromTheShippedTables) {
  LevelConfigManager* m = Create(MIRAGE_DATA_DIR);
  ASSERT_EQ(LevelConfigManager::instance, m);
  ASSERT_TRUE(m->IsLoaded());
  // The message after the check is only evaluated when the check fails, so an empty log is never
  // indexed.
  EXPECT_EQ(log.Lines().size(), 0u) << log.Lines()[0].text;
  // Loaded a second time, apart from the manager, to have rows to compare Extreme with.
  std::vector<LevelDesign> hard = LevelDesignLoader::LoadLevelDesigns("LevelHard.csv");
  for (GameDifficulty d :
       {GameDifficulty::Easy, GameDifficulty::Normal, GameDifficulty::Hard, GameDifficulty::Extreme}) {
    const LevelDifficulty& preset = LevelDifficulty::GetLevelDifficulty(d);
    for (int levelNo = 1; levelNo <= 250; ++levelNo) {
      auto config = m->GetLevelConfig(preset, levelNo, nullptr, 0, false);
      ASSERT_TRUE(config);
      EXPECT_EQ(config->levelNo, levelNo);
      EXPECT_EQ(config->gameDifficulty(), d);
      EXPECT_GE(config->policeCars(), 1);
      // A row has room for four cars and must give at least one, which sets this range.
      EXPECT_LE(config->policeCars(), 4);
      EXPECT_FLOAT_EQ(config->bonusRate(), m->GetBonusRate(levelNo));
    }
  }
  // Extreme plays the Hard table row for row, and stays on its last row past the end.
  for (int levelNo : {1, 17, static_cast<int>(hard.size()), 1000}) {
    auto extreme = m->GetLevelConfig(LevelDifficulty::Extreme(), levelNo, nullptr, 0, false);
    // Levels count from 1 and rows from 0, and a level past the end is held at the last row. With
    // 300 rows, level 1000 would read index 299.
    const LevelDesign& row = hard[std::min<size_t>(static_cast<size_t>(levelNo), hard.size()) - 1];
    EXPECT_EQ(extreme->layoutCoins(), row.coins) << levelNo;
    EXPECT_EQ(extreme->policeCars(), row.policeCars()) << levelNo;
  }
}

TEST_F(ManagerTest, ConfigurationCarriesWhatItWasGiven) {
  LevelConfigManager* m = Create(MIRAGE_DATA_DIR);
  auto run = std::make_shared<LevelPerformance>();
  auto config = m->GetLevelConfig(LevelDifficulty::Easy(), 3, run, 777, true);
  // Compares the pointers: the configuration shares the run's totals and does not copy them, so
  // later merges reach the caller's object.
  EXPECT_EQ(config->cumulativePerformance, run);
  EXPECT_EQ(config->bestRecord, 777);
  EXPECT_TRUE(config->continueConsumed);
  EXPECT_EQ(config->layoutCoins(), m->easyLevelManager.GetLevelDesign(3).coins);
  EXPECT_FLOAT_EQ(config->bonusRate(), m->bonusRate[3]);
  EXPECT_FLOAT_EQ(config->playerCarSpeed(), 3);
}

TEST_F(ManagerTest, LevelsPastTheBonusTableKeepItsDeepestRate) {
  LevelConfigManager* m = Create(MIRAGE_DATA_DIR);
  int last = m->bonusRate.LastLevel();
  ASSERT_GE(last, 30);
  float deepest = m->bonusRate[last];
  // The strict lookup would throw for these levels; the manager's GetBonusRate falls back to the
  // last entry instead.
  for (int levelNo : {last + 1, last + 50, 100000}) EXPECT_FLOAT_EQ(m->GetBonusRate(levelNo), deepest);
  auto far = m->GetLevelConfig(LevelDifficulty::Normal(), 100000, nullptr, 0, false);
  EXPECT_FLOAT_EQ(far->bonusRate(), deepest);
}

TEST_F(ManagerTest, LevelBelowOneIsAnError) {
  LevelConfigManager* m = Create(MIRAGE_DATA_DIR);
  // Levels start at 1, so 0 is the nearest value that must be refused.
  for (int levelNo : {0, -4}) {
    try {
      m->GetLevelConfig(LevelDifficulty::Normal(), levelNo, nullptr, 0, false);
      FAIL();
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "invalid levelno :" + std::to_string(levelNo));
    }
  }
}

TEST_F(ManagerTest, MissingBonusRatesLeaveEveryTableUnloaded) {
  LevelConfigManager* m = Create(MIRAGE_TEST_FIXTURES "/level_data/missing_bonus");
  // A single error shows that the load stopped there and did not go on to report on the level
  // tables.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(DataFolder::PathOf("BonusRate.csv") + " not found."));
  EXPECT_FALSE(m->easyLevelManager.IsLoaded());
  EXPECT_FALSE(m->IsLoaded());
  // Asking an unloaded manager for a level throws; it does not return an empty pointer.
  EXPECT_THROW(m->GetLevelConfig(LevelDifficulty::Easy(), 1, nullptr, 0, false), Error);
}

TEST_F(ManagerTest, MissingHardTableKeepsTheTablesLoadedBeforeIt) {
  LevelConfigManager* m = Create(MIRAGE_TEST_FIXTURES "/level_data/missing_hard");
  EXPECT_TRUE(log.Contains(DataFolder::PathOf("LevelHard.csv") + " not found."));
  EXPECT_TRUE(m->easyLevelManager.IsLoaded());
  EXPECT_TRUE(m->normalLevelManager.IsLoaded());
  EXPECT_FALSE(m->hardLevelManager.IsLoaded());
  // Normal was loaded before the failure, so its levels can still be played although the Hard
  // table is absent.
  EXPECT_EQ(m->GetLevelConfig(LevelDifficulty::Normal(), 2, nullptr, 0, false)->levelNo, 2);
  try {
    // Extreme has no table of its own and reads the Hard one, which is why the message names Hard.
    m->GetLevelConfig(LevelDifficulty::Extreme(), 1, nullptr, 0, false);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "no level designs are loaded for Hard.");
  }
}

TEST_F(ManagerTest, BrokenNormalTableStopsTheLoadsAfterIt) {
  LevelConfigManager* m = Create(MIRAGE_TEST_FIXTURES "/level_data/broken_normal");
  EXPECT_TRUE(log.Contains("NO police car config parsed."));
  // Easy comes before the broken table and keeps its levels; Hard comes after it and is not
  // loaded.
  EXPECT_TRUE(m->easyLevelManager.IsLoaded());
  EXPECT_FALSE(m->normalLevelManager.IsLoaded());
  EXPECT_FALSE(m->hardLevelManager.IsLoaded());
}

TEST_F(ManagerTest, ASecondCopyRemovesItselfAndTheInstanceEndsWithItsObject) {
  LevelConfigManager* first = Create(MIRAGE_DATA_DIR);
  GameObject* second = GameObject::Create("LevelConfigManager (copy)");
  second->AddComponent<LevelConfigManager>();
  // Gives the copy's removal a frame to take effect before the managers are counted.
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(LevelConfigManager::instance, first);
  EXPECT_EQ(FindObjectsOfType<LevelConfigManager>().size(), 1u);
  Destroy(first->GetGameObject());
  // Destroying the object also needs a frame before the static pointer is expected to be cleared.
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(LevelConfigManager::instance, nullptr);
}

}  // namespace
}  // namespace mr
