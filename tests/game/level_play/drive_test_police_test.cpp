/*
 * Checks how the drive test picks its police cars and how many of them fit on the road behind the
 * player's start. The first two tests pass ChooseDesign the shipped level table, an empty table
 * and a two-row table, and compare the returned design and level number with fixed expectations.
 * The last test builds a map from a fixture file and asks CarsThatFit about several start cells
 * and headings.
 */
#include "game/level_play/drive_test_police.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/content/templates/map_templates.h"
#include "game/level_data/level_design_loader.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"
#include "game/map/level_map_loader.h"
#include "game/test_support.h"

namespace mr {
namespace {

using B = ChasingType;

std::vector<ChasingType> Kinds(const LevelDesign& d) {
  std::vector<ChasingType> kinds;
  for (const PoliceCarConfig& c : d.policeCarConfigs)
    kinds.push_back(c.chasingType);
  return kinds;
}

TEST(DriveTestPoliceTest, ThePoliceAreTheFirstLevelFromTenOnWithEnoughCars) {
  test::DataRoot data(MIRAGE_DATA_DIR);
  std::vector<LevelDesign> normal = LevelDesignLoader::LoadLevelDesigns("LevelNormal.csv");
  struct Case {
    int count;
    int level;
    std::vector<ChasingType> kinds;
    // The nearest police car's distance behind the start. The farthest of up to four cars stands 4
    // behind, so 1 car gives 4, 3 cars give 2 and 4 cars give 1; the 6-car case shows that it
    // stays at 1 from there.
    int minDistance;
  };
  const Case cases[] = {
      {1, 10, {B::BehindChasing}, 4},
      {3, 14, {B::BehindChasing, B::ForecastChasing, B::BehindChasing}, 2},
      {4, 24, {B::BehindChasing, B::ForecastChasing, B::BehindChasing, B::ForecastChasing}, 1},
      // More cars than any level has: the fullest level's cars again, car by car.
      {6,
       24,
       {B::BehindChasing, B::ForecastChasing, B::BehindChasing, B::ForecastChasing, B::BehindChasing,
        B::ForecastChasing},
       1},
  };
  for (const Case& c : cases) {
    int level = 0;
    LevelDesign d = DriveTestPolice::ChooseDesign(normal, c.count, &level);
    EXPECT_EQ(c.level, level) << c.count << " cars";
    EXPECT_EQ(c.kinds, Kinds(d)) << c.count << " cars";
    EXPECT_EQ(c.minDistance, d.policeCarMinDistance) << c.count << " cars";
    // Levels count from 1 and table rows from 0, so level 10 is row 9.
    const LevelDesign& row = normal[static_cast<size_t>(c.level - 1)];
    for (int n = 0; n < c.count; ++n) {
      // The modulo mirrors the repeat: level 24 has 4 cars, so with 6 asked for, cars 4 and 5 must
      // carry the speed offsets of cars 0 and 1.
      EXPECT_FLOAT_EQ(row.policeCarConfigs[static_cast<size_t>(n % row.policeCars())].speedOffset,
                      d.policeCarConfigs[static_cast<size_t>(n)].speedOffset);
    }
  }
}

TEST(DriveTestPoliceTest, WithoutATableThePoliceAreAMixOfBothChaseKinds) {
  // Starts at -1 so that the 0 expected below can only come from ChooseDesign writing it.
  int level = -1;
  LevelDesign d = DriveTestPolice::ChooseDesign({}, 4, &level);
  EXPECT_EQ(0, level);
  EXPECT_EQ((std::vector<ChasingType>{B::BehindChasing, B::ForecastChasing, B::BehindChasing, B::ForecastChasing}),
            Kinds(d));
  // A short table (fewer than ten levels) plays its last rows.
  LevelDesign one;
  one.policeCarConfigs = {{0.2f, B::ForecastChasing}};
  d = DriveTestPolice::ChooseDesign({one, one}, 2, &level);
  EXPECT_EQ(2, level);
  EXPECT_EQ((std::vector<ChasingType>{B::ForecastChasing, B::ForecastChasing}), Kinds(d));
}

TEST(DriveTestPoliceTest, OnlyCarsWhosePlacesAreRoadsFitBehindTheStart) {
  Engine engine;
  LevelMap* town = CreateMapGenerator()->GetComponent<LevelMapGenerator>()->GenerateLevelMap(
      LevelMapLoader::LoadLevelMapFile(std::string(MIRAGE_TEST_FIXTURES) + "/chase/town.csv"));
  struct Case {
    Vec2i start;
    // Behind a car heading Forward lie the cells with higher y; behind one heading Left, those
    // with higher x.
    Vec3 direction;
    int count;
    int fit;
  };
  const Case cases[] = {
      {{5, 3}, Vec3::Forward(), 4, 4},   // (5, 4) to (5, 7)
      {{5, 11}, Vec3::Forward(), 4, 2},  // (5, 12), (5, 13), then the wall
      {{5, 11}, Vec3::Forward(), 1, 0},  // a lone car stands 4 behind, on (5, 15), off the map
      {{9, 1}, Vec3::Left(), 3, 3},      // (11, 1) to (13, 1)
      {{9, 1}, Vec3::Left(), 4, 4},      // (10, 1) to (13, 1)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.fit, DriveTestPolice::CarsThatFit(*town, c.start, c.direction, c.count)) << c.start.ToString();
  }
}

}  // namespace
}  // namespace mr
