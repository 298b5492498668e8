/*
 * Checks the strings LevelTexts builds from a level's configuration: grouped digits, bonus
 * percentages, the record caption and the difficulty name. The fixture opens the shipped data and
 * selects English, so the expected words are those of that table. Config() makes the level, and
 * the parameter lists that come back are compared by index, so their order is part of what is
 * tested.
 */
#include "game/level_play/level_texts.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/level_data/level_config.h"
#include "game/level_data/level_difficulty.h"
#include "game/test_support.h"
#include "game/ui/localization_manager.h"

namespace mr {
namespace {

/// The English table of the shipped data.
class LevelTextsTest : public ::testing::Test {
 protected:
  // The members below are built before this body runs, data first and then engine, so both exist
  // when the object is created.
  LevelTextsTest() { GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>()->language = "en"; }
  test::DataRoot data{MIRAGE_DATA_DIR};
  Engine engine;
};

// The coins go into the cumulative performance and not into the run, so a result text of 1,234
// shows which of the two was read.
LevelConfig Config(int levelNo, float rate, int bestRecord, int score) {
  auto run = std::make_shared<LevelPerformance>();
  run->score = score;
  LevelConfig config(LevelDifficulty::Normal(), LevelDesign{}, levelNo, run, bestRecord, ScoreDesign::NewInstance(rate),
                     false);
  config.cumulativePerformance->coins = 1234;
  return config;
}

TEST_F(LevelTextsTest, TheResultsReadTheRecordTheScoreTheLevelTheCoinsTheBonusAndTheDifficulty) {
  // No best record yet, a best the score beats, and a best the score does not reach.
  struct Case {
    int best, score;
    const char* record;
    const char* caption;
  };
  // A best of 0 counts as no record, so even a score of 0 earns the new caption. Otherwise the
  // score must be higher: 12345 against 12345 stays "Best Record". The record shown is the higher
  // of the two, so 900 against 12345 gives "12,345".
  const Case cases[] = {{0, 0, "0", "New Best Record"},
                        {900, 12345, "12,345", "New Best Record"},
                        {1234567, 12345, "1,234,567", "Best Record"},
                        {12345, 12345, "12,345", "Best Record"}};
  for (const Case& c : cases) {
    LevelConfig config = Config(3, 0.2f, c.best, c.score);
    std::vector<std::string> p = LevelTexts::ResultParameters(config);
    ASSERT_EQ(p.size(), LevelTexts::RESULT_PARAMETERS);
    EXPECT_EQ(p[0], c.record) << c.best;
    EXPECT_EQ(p[1], c.score == 0 ? "0" : "12,345");
    EXPECT_EQ(p[2], "3");
    EXPECT_EQ(p[3], "1,234");
    EXPECT_EQ(p[4], "(Bonus +20%)");
    EXPECT_EQ(p[5], "Normal");
    EXPECT_EQ(p[6], c.caption) << c.best;
  }
}

TEST_F(LevelTextsTest, TheNextLevelCarriesTheNextLevelsNumberAndItsOwnBonus) {
  LevelConfig config = Config(1, 0, 0, 500);
  std::vector<std::string> p = LevelTexts::NextLevelParameters(config, 2.0f);
  ASSERT_EQ(p.size(), LevelTexts::NEXT_LEVEL_PARAMETERS);
  EXPECT_EQ(p[4], "(Bonus +0%)");
  EXPECT_EQ(p[5], "2 (Bonus +200%)");
  EXPECT_EQ(p[6], "Normal");
  EXPECT_EQ(p[7], "New Best Record");
}

TEST_F(LevelTextsTest, ABonusReadsAsTheWholePercentTheLevelPays) {
  // The level's scores grow by the rate itself (0.1 pays 10 % more), and so does the label.
  struct Case {
    float rate;
    const char* text;
  };
  // 0.7f is stored slightly below 0.7, so its exact hundredfold falls just short of 70, yet the
  // label must read +70%. 12.5 becomes 1250 and shows that percentages are grouped too.
  for (const Case& c :
       {Case{0.1f, "+10%"}, Case{0.7f, "+70%"}, Case{1.5f, "+150%"}, Case{2.0f, "+200%"}, Case{12.5f, "+1,250%"}}) {
    EXPECT_EQ(LevelTexts::BonusRateText(c.rate), c.text) << c.rate;
  }
  EXPECT_EQ(LevelTexts::BestRecordText(1234567), "Best Record : 1,234,567");
  EXPECT_EQ(LevelTexts::DifficultyName(GameDifficulty::Extreme), "Extreme");
}

}  // namespace
}  // namespace mr
