// The level tables and bonus rates the game ships: they load cleanly and play as a progression.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "game/level_data/bonus_rate_reader.h"
#include "game/level_data/level_design_loader.h"
#include "game/level_data/level_difficulty.h"
#include "game/test_support.h"

namespace mr {
namespace {

// A logged warning fails the test with its text, but the rows are still returned so that later
// checks run too. ADD_FAILURE is used because FAIL would need a void function.
std::vector<LevelDesign> Load(const char* name) {
  LogCapture log(LogLevel::Warning);
  std::vector<LevelDesign> designs = LevelDesignLoader::LoadLevelDesigns(name);
  for (const auto& line : log.Lines()) ADD_FAILURE() << name << ": " << line.text;
  return designs;
}

// With a player speed of 0 the result is the largest offset itself; with speed 3 and a largest
// offset of -0.5 it is 2.5. A row with no police cars gives -1000, so it ranks as the slowest.
float FastestCar(const LevelDesign& d, float playerSpeed) {
  float fastest = -1000;
  for (const PoliceCarConfig& car : d.policeCarConfigs) fastest = std::max(fastest, playerSpeed + car.speedOffset);
  return fastest;
}

bool HasChase(const LevelDesign& d, ChasingType type) {
  return std::any_of(d.policeCarConfigs.begin(), d.policeCarConfigs.end(),
                     [&](const PoliceCarConfig& c) { return c.chasingType == type; });
}

class ShippedTableTest : public ::testing::TestWithParam<const char*> {
 protected:
  test::DataRoot root{MIRAGE_DATA_DIR};
};

TEST_P(ShippedTableTest, StartsGentleAndTightens) {
  std::vector<LevelDesign> designs = Load(GetParam());
  // This must stop the test on a short table, because front() and back() are undefined on an empty
  // one.
  ASSERT_GE(designs.size(), 30u);
  const LevelDesign& first = designs.front();
  const LevelDesign& last = designs.back();
  EXPECT_EQ(first.policeCars(), 1);
  EXPECT_LT(first.policeCarConfigs[0].speedOffset, 0) << "the first police car is slower than the player";
  EXPECT_GE(first.coins, 20);
  EXPECT_EQ(first.golds, 0);
  EXPECT_EQ(last.policeCars(), 4);
  EXPECT_TRUE(HasChase(last, ChasingType::BehindChasing));
  EXPECT_TRUE(HasChase(last, ChasingType::ForecastChasing));
  EXPECT_GT(last.golds, 0);
  // Each row is compared with the one before, so the loop starts at 1, and index i is reported as
  // level i + 1. Equal neighbours pass, which allows plateaus.
  for (size_t i = 1; i < designs.size(); ++i) {
    EXPECT_GE(designs[i].policeCars(), designs[i - 1].policeCars()) << "level " << i + 1;
    EXPECT_GE(FastestCar(designs[i], 0), FastestCar(designs[i - 1], 0)) << "level " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, ShippedTableTest,
                         ::testing::Values("LevelEasy.csv", "LevelNormal.csv", "LevelHard.csv"));

TEST(ShippedTablesTest, EasyIsClearlyEasierThanHard) {
  test::DataRoot root(MIRAGE_DATA_DIR);
  std::vector<LevelDesign> easy = Load("LevelEasy.csv");
  std::vector<LevelDesign> normal = Load("LevelNormal.csv");
  std::vector<LevelDesign> hard = Load("LevelHard.csv");
  // Goes five levels past the longest table, so the comparison also covers levels where all three
  // repeat their last row.
  size_t levels = std::max({easy.size(), normal.size(), hard.size()}) + 5;
  auto row = [](const std::vector<LevelDesign>& t, size_t i) -> const LevelDesign& {
    // A table of 30 rows answers index 34 with row 29, its last.
    return t[std::min(i, t.size() - 1)];
  };
  for (size_t i = 0; i < levels; ++i) {
    const LevelDesign& e = row(easy, i);
    const LevelDesign& n = row(normal, i);
    const LevelDesign& h = row(hard, i);
    SCOPED_TRACE("level " + std::to_string(i + 1));
    EXPECT_LE(e.policeCars(), n.policeCars());
    EXPECT_LE(n.policeCars(), h.policeCars());
    // Police speed relative to the player's: the harder table's cars gain on the player more.
    EXPECT_LE(FastestCar(e, 0), FastestCar(n, 0));
    EXPECT_LT(FastestCar(e, 0), FastestCar(h, 0));
    // Here the player speeds count too: equal offsets of -0.5 would give 2.5 for Easy's speed of 3
    // and 4.5 for Hard's 5.
    EXPECT_LT(FastestCar(e, LevelDifficulty::Easy().playerCarSpeed),
              FastestCar(h, LevelDifficulty::Hard().playerCarSpeed));
  }
}

TEST(ShippedTablesTest, BonusRatesRewardGoingDeeper) {
  test::DataRoot root(MIRAGE_DATA_DIR);
  LogCapture log(LogLevel::Warning);
  BonusRate rates = BonusRateReader::ReadBonusRate();
  EXPECT_EQ(log.Lines().size(), 0u);
  ASSERT_GE(rates.Count(), 30);
  EXPECT_EQ(rates.Rates().begin()->first, 1);
  EXPECT_FLOAT_EQ(rates[1], 0);
  for (int level = 2; level <= rates.LastLevel(); ++level) {
    // Checked with ASSERT before indexing, so a gap in the levels ends the test and is reported by
    // its number.
    ASSERT_TRUE(rates.HasBonusRate(level)) << level;
    EXPECT_GT(rates[level], rates[level - 1]) << "level " << level;
  }
}

}  // namespace
}  // namespace mr
