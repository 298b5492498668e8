#include "game/level_play/level_route_planner.h"

#include <gtest/gtest.h>

#include "game/cars/car_test_support.h"
#include "game/chase/police_car_controller.h"
#include "game/content/templates/police_car_template.h"
#include "game/level/item.h"

namespace mr {
namespace {

/// grid_loop.csv: roads round the edge (columns and rows 1 and 7) and through the middle (4), with
/// crossings where they meet.
class LevelRoutePlannerTest : public test::CarWorld {
 protected:
  void SetUp() override {
    CarWorld::SetUp();
    LoadMap("grid_loop.csv");
    SpawnEasyCar({4, 6}, Vec3::Forward());
  }
  Item* Place(ItemType type, Vec2i at) {
    auto* item = GameObject::Create("Item")->AddComponent<Item>();
    item->itemType = type;
    item->mapCoords = at;
    scene->AddItem(item);
    return item;
  }
  void Police(Vec2i at, const Vec3& heading) {
    GameObject* object = Instantiate(PoliceCarTemplate());
    auto* car = object->GetComponent<PoliceCarController>();
    car->SetStartValues(static_cast<int>(scene->policeCars.size()), scene, heading, at);
    scene->policeCars.emplace_back(car);
  }
  MapBlock& Crossing(Vec2i at) { return *map->GetMapCell(at)->mapBlock; }
};

TEST_F(LevelRoutePlannerTest, TheKeyComesFirstThenTheEndPointThenNothing) {
  EXPECT_FALSE(LevelRoutePlanner::Target(*scene));
  Item* end = Place(ItemType::EndPoint, {1, 1});
  EXPECT_EQ(LevelRoutePlanner::Target(*scene), Vec2i(1, 1));
  Item* key = Place(ItemType::Key, {7, 7});
  EXPECT_EQ(LevelRoutePlanner::Target(*scene), Vec2i(7, 7));
  key->GetGameObject()->SetActive(false);  // taken
  EXPECT_EQ(LevelRoutePlanner::Target(*scene), Vec2i(1, 1));
  end->GetGameObject()->SetActive(false);
  EXPECT_FALSE(LevelRoutePlanner::Target(*scene));
}

TEST_F(LevelRoutePlannerTest, TheShortestWayToTheTargetWinsUnlessAPoliceCarStandsOnIt) {
  // Arriving at the middle crossing heading Forward (up the rows), the key at the bottom right.
  Place(ItemType::Key, {7, 7});
  auto choice = LevelRoutePlanner::ChooseExit(*scene, Crossing({4, 4}), Vec3::Forward());
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->side, 1);
  EXPECT_EQ(choice->direction, Vec3::Right());
  // A police car one cell along that way: the bot goes round.
  Police({5, 4}, Vec3::Left());
  choice = LevelRoutePlanner::ChooseExit(*scene, Crossing({4, 4}), Vec3::Forward());
  ASSERT_TRUE(choice);
  EXPECT_NE(choice->side, 1);
  EXPECT_NE(choice->direction, Vec3::Back());  // never back the way it came
}

TEST_F(LevelRoutePlannerTest, AmongWaysAboutAsShortTheOnePastCoinsWinsAndAWallLeavesOnlyTurns) {
  // The key straight ahead: straight on.
  Place(ItemType::Key, {4, 1});
  auto straight = LevelRoutePlanner::ChooseExit(*scene, Crossing({4, 4}), Vec3::Forward());
  ASSERT_TRUE(straight);
  EXPECT_EQ(straight->side, 0);
  // Standing against the wall at the top crossing on the key, heading Forward: only left or
  // right, both as long a way back; the one past a gold bar and a coin wins.
  auto turn = LevelRoutePlanner::ChooseTurn(*scene, Crossing({4, 1}), Vec3::Forward());
  ASSERT_TRUE(turn);
  EXPECT_NE(turn->side, 0);
  Place(ItemType::Gold, {2, 1});
  Place(ItemType::Coin, {3, 1});
  turn = LevelRoutePlanner::ChooseTurn(*scene, Crossing({4, 1}), Vec3::Forward());
  ASSERT_TRUE(turn);
  EXPECT_EQ(turn->side, -1);
}

}  // namespace
}  // namespace mr
