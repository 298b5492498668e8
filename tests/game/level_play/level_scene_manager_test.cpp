#include "game/level_play/level_scene_manager.h"

#include <gtest/gtest.h>

#include "game/cars/car_test_support.h"
#include "game/level/item.h"

namespace mr {
namespace {

class LevelSceneManagerTest : public test::CarWorld {
 protected:
  void SetUp() override {
    CarWorld::SetUp();
    LoadMap("grid_loop.csv");
  }
};

TEST_F(LevelSceneManagerTest, TurnButtonsAreSetLeftThenRight) {
  scene->SetTurnButtonEnable(true, false);
  EXPECT_TRUE(left->enableState);
  EXPECT_FALSE(right->enableState);
  EXPECT_TRUE(scene->IsLeftTurnButtonEnable());
  EXPECT_FALSE(scene->IsRightTurnButtonEnable());
  scene->SetTurnButtonEnable(false, true);
  EXPECT_FALSE(scene->IsLeftTurnButtonEnable());
  EXPECT_TRUE(scene->IsRightTurnButtonEnable());
  // A scene without buttons reports them closed.
  scene->leftTurnButton.Reset();
  scene->SetTurnButtonEnable(true, true);
  EXPECT_FALSE(scene->IsLeftTurnButtonEnable());
}

TEST_F(LevelSceneManagerTest, CatchPlayerReachesEveryPlacedCar) {
  EXPECT_NO_THROW(scene->CatchPlayer());
  PlayerCarController_Easy* car = SpawnEasyCar({4, 6}, Vec3::Forward());
  EXPECT_FALSE(scene->IsPlayerCaught());
  scene->CatchPlayer();
  EXPECT_TRUE(car->isCaught);
  EXPECT_TRUE(scene->IsPlayerCaught());
  car->isCaught = false;
  car->ClearActionEvent();
  scene->CatchPlayer();
  EXPECT_FALSE(car->isCaught);
}

TEST_F(LevelSceneManagerTest, ThePlayersPlaceAndTurnAreReadThroughTheScene) {
  PlayerCarController_Easy* car = SpawnEasyCar({1, 6}, Vec3::Forward());
  EXPECT_EQ(scene->GetPlayer(), car);
  EXPECT_EQ(scene->GetPlayerMapCoordinates(), Vec2i(1, 6));
  EXPECT_EQ(scene->GetMapCell(CellCentre({1, 6}))->mapCoords, Vec2i(1, 6));
  TurnAnimInfo straight = scene->GetPlayerTurnAnimInfo();
  EXPECT_FALSE(straight.isTurning);
  EXPECT_EQ(straight.destCoords, Vec2i(1, 5));
  EXPECT_FALSE(scene->DidPlayerCarFirstTurn());
  car->throttle = 1;
  scene->LevelStarted.Invoke();
  ASSERT_TRUE(RunUntil([&] { return car->IsInAnimation(); }, 5));
  TurnAnimInfo turning = scene->GetPlayerTurnAnimInfo();
  EXPECT_TRUE(turning.isTurning);
  EXPECT_EQ(turning.turnCoords, Vec2i(1, 4));
  EXPECT_EQ(turning.destDirection, Vec3::Right());
  EXPECT_EQ(turning.destCoords, Vec2i(2, 4));
  ASSERT_TRUE(RunUntil([&] { return !car->IsInAnimation(); }, 5));
  EXPECT_TRUE(scene->DidPlayerCarFirstTurn());
}

TEST_F(LevelSceneManagerTest, TheCountdownStartsTheLevelOnceAtZero) {
  int started = 0;
  scene->LevelStarted.Subscribe([&] { ++started; });
  scene->currStartSec = 0.5f;
  for (int i = 0; i < 60 && scene->currStartSec > 0; ++i) {
    Frame();
    scene->UpdateLevelStartSec();
  }
  EXPECT_EQ(started, 1);
  EXPECT_LE(scene->currStartSec, 0);
  EXPECT_FALSE(scene->levelConfig->IsTimePaused());
  Frame(30);
  EXPECT_NEAR(scene->levelConfig->GetPlayingTime(), 0.5f, 0.02f);
}

TEST_F(LevelSceneManagerTest, AddItemKeepsTheItemsInOrder) {
  auto* first = GameObject::Create("A")->AddComponent<Item>();
  auto* second = GameObject::Create("B")->AddComponent<Item>();
  scene->AddItem(first);
  scene->AddItem(second);
  ASSERT_EQ(scene->itemList.size(), 2u);
  EXPECT_EQ(scene->itemList[0].Get(), first);
  EXPECT_EQ(scene->itemList[1].Get(), second);
}

}  // namespace
}  // namespace mr
