/*
 * Exercises a level scene on small fixture maps: turn buttons, catching the player, the start
 * countdown, placing items, spawning and pausing police cars, and sizing the mini map. Most tests
 * load a map, place the player's car, call the scene's methods directly and read back its lists
 * and flags. That order matters for the layout tests, because items are placed by their distance
 * from the player and kept off the cells where cars stand. Log lines are checked where a path
 * leaves no other trace, such as the distance shares tried for the key.
 */
#include "game/level_play/level_scene_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "game/cars/car_test_support.h"
#include "game/chase/police_car_controller.h"
#include "game/content/templates/police_car_template.h"
#include "game/level/item.h"
#include "game/map/utility.h"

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
  // Opening both buttons with the left one gone must neither fail nor make the scene report the
  // left side as open.
  scene->SetTurnButtonEnable(true, true);
  EXPECT_FALSE(scene->IsLeftTurnButtonEnable());
}

TEST_F(LevelSceneManagerTest, CatchPlayerReachesEveryPlacedCar) {
  // With no car placed there is nobody to tell, and the call must pass quietly.
  EXPECT_NO_THROW(scene->CatchPlayer());
  PlayerCarController_Easy* car = SpawnEasyCar({4, 6}, Vec3::Forward());
  EXPECT_FALSE(scene->IsPlayerCaught());
  scene->CatchPlayer();
  EXPECT_TRUE(car->isCaught);
  EXPECT_TRUE(scene->IsPlayerCaught());
  car->isCaught = false;
  // Takes the car off the scene's events. The flag was cleared by hand just before, so if it stays
  // false after the second CatchPlayer, the call no longer reached the car.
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
  // When not turning, the destination is the next cell ahead. Forward lowers y, so from (1, 6) it
  // is (1, 5).
  EXPECT_EQ(straight.destCoords, Vec2i(1, 5));
  EXPECT_FALSE(scene->DidPlayerCarFirstTurn());
  // Throttle and level start are given by hand here instead of waiting for a countdown.
  car->throttle = 1;
  scene->LevelStarted.Invoke();
  ASSERT_TRUE(RunUntil([&] { return car->IsInAnimation(); }, 5));
  TurnAnimInfo turning = scene->GetPlayerTurnAnimInfo();
  EXPECT_TRUE(turning.isTurning);
  EXPECT_EQ(turning.turnCoords, Vec2i(1, 4));
  EXPECT_EQ(turning.destDirection, Vec3::Right());
  // One cell past the crossing in the new direction: (1, 4) and a step Right give (2, 4).
  EXPECT_EQ(turning.destCoords, Vec2i(2, 4));
  ASSERT_TRUE(RunUntil([&] { return !car->IsInAnimation(); }, 5));
  EXPECT_TRUE(scene->DidPlayerCarFirstTurn());
}

TEST_F(LevelSceneManagerTest, TheCountdownStartsTheLevelOnceAtZero) {
  int started = 0;
  scene->LevelStarted.Subscribe([&] { ++started; });
  scene->currStartSec = 0.5f;
  // Half a second needs about 30 frames; the limit of 60 keeps a countdown that does not move from
  // looping for ever. The countdown advances through the explicit UpdateLevelStartSec call after
  // each frame.
  for (int i = 0; i < 60 && scene->currStartSec > 0; ++i) {
    Frame();
    scene->UpdateLevelStartSec();
  }
  EXPECT_EQ(started, 1);
  EXPECT_LE(scene->currStartSec, 0);
  EXPECT_FALSE(scene->levelConfig->IsTimePaused());
  Frame(30);
  // The playing time covers just the 30 frames after the start. Had the countdown been included,
  // it would be near 1 s.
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

/// The level scene base's set-up on the fixture maps of tests/fixtures/level (and grid_loop).
class LevelLayoutTest : public test::CarWorld {
 protected:
  // LoadMap starts from another fixture folder, so the name has to climb out of it first.
  void LoadLevelFixture(const std::string& name) { LoadMap("../level/" + name); }
  LevelMapGenerator& Generator() { return *FindObjectOfType<LevelMapGenerator>(); }
  // Builds an Easy level with the given numbers of items and police cars. The minimum distance
  // drops by one for each car, which leaves room for a longer row of cars within the maximum
  // distance.
  LevelConfig Design(int golds, int coins, int policeCars = 0) {
    LevelDesign design;
    design.golds = golds;
    design.coins = coins;
    for (int n = 0; n < policeCars; ++n)
      design.policeCarConfigs.push_back({-0.5f, ChasingType::BehindChasing});
    design.policeCarMinDistance = LevelDesign::POLICE_CAR_MAX_DISTANCE - policeCars;
    return LevelConfig(LevelDifficulty::Easy(), design, 1, nullptr, 0, ScoreDesign::NewInstance(0), false);
  }
  std::vector<Item*> ItemsOf(ItemType type) {
    std::vector<Item*> found;
    for (const Ref<Item>& item : scene->itemList) {
      // Skips references whose item is gone as well as items of another type.
      if (item && item->itemType == type) found.push_back(item.Get());
    }
    return found;
  }
};

TEST_F(LevelLayoutTest, AKeySearchOnASmallMapRetriesAtLowerSharesAndStillPlacesTheKey) {
  LoadLevelFixture("tiny_ring.csv");
  SpawnEasyCar({1, 3}, Vec3::Forward());
  LogCapture log;
  scene->LayoutItems(Generator(), Design(0, 0));
  // 40 % of 5 cells is 2: no road cell lies more than 2 cells off on both axes; 30 % admits (3, 1).
  EXPECT_TRUE(log.Contains(" THERE IS NO DISTANT CELL. DIST[0.4]"));
  // A share is logged when it finds no cell, so a missing 0.3 line means that it succeeded. From
  // (1, 3), cell (3, 1) is 2 off on both axes: not more than 0.4 * 5 = 2, but more than 0.3 * 5 =
  // 1.5.
  EXPECT_FALSE(log.Contains("DIST[0.3]"));
  std::vector<Item*> keys = ItemsOf(ItemType::Key);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0]->mapCoords, Vec2i(3, 1));
  EXPECT_TRUE(keys[0]->GetGameObject()->CompareTag("Key"));
  EXPECT_EQ(keys[0]->GetTransform().Position(), map->GetMapCellPosition({3, 1}));
  // Items hang under one holder, so a new layout can drop them together with it.
  EXPECT_EQ(keys[0]->GetTransform().Parent(), &scene->itemHolder->transform);
}

TEST_F(LevelLayoutTest, AMapWithNoFreeRoadCellIsALayoutErrorNotAHang) {
  LoadLevelFixture("one_cell.csv");
  SpawnEasyCar({1, 1}, Vec3::Forward());
  LogCapture log;
  std::string error;
  // Caught by hand because the message is checked as well as the fact that an error was thrown.
  try {
    scene->LayoutItems(Generator(), Design(0, 3));
  } catch (const Error& e) {
    error = e.what();
  }
  EXPECT_NE(error.find("no free road cell for the key"), std::string::npos) << error;
  // Every share down to the first below zero was tried once: that one admits every road cell (the
  // player's own, so its list is not empty) and ends the search.
  for (const char* share : {"0.4", "0.3", "0.2", "0.1", "1.49012e-08"}) {
    EXPECT_TRUE(log.Contains(std::string(" THERE IS NO DISTANT CELL. DIST[") + share + "]")) << share;
  }
  EXPECT_FALSE(log.Contains("DIST[-0.1]"));
  EXPECT_TRUE(scene->itemList.empty());
}

TEST_F(LevelLayoutTest, WhenTheRoadCellsRunOutTheLayoutStopsWithItsLogLine) {
  LoadLevelFixture("hook.csv");
  SpawnEasyCar({1, 1}, Vec3::Right());
  LogCapture log;
  // Four road cells lie beyond distance 4; the key takes (6, 4), the only one far on both axes.
  scene->LayoutItems(Generator(), Design(2, 5));
  ASSERT_EQ(ItemsOf(ItemType::Key).size(), 1u);
  EXPECT_EQ(ItemsOf(ItemType::Key)[0]->mapCoords, Vec2i(6, 4));
  EXPECT_EQ(ItemsOf(ItemType::Gold).size(), 2u);
  // Of the four cells the key takes one and the gold two, so one is left for the five coins asked
  // for.
  EXPECT_EQ(ItemsOf(ItemType::Coin).size(), 1u);
  EXPECT_EQ(scene->itemList.size(), 4u);
  EXPECT_TRUE(log.Contains("------------------->>> WHILE LAYOUTING COINS ROAD LIST COUNT MEET ZERO."));
  // Gold is placed before coins, so a shortage falls on the coins first.
  EXPECT_FALSE(log.Contains("WHILE LAYOUTING GOLD"));
}

TEST_F(LevelLayoutTest, ADesignWithoutCoinsOrGoldLaysOutOnlyTheKey) {
  LoadMap("grid_loop.csv");
  SpawnEasyCar({1, 6}, Vec3::Forward());
  scene->LayoutItems(Generator(), Design(0, 0));
  // The design asks for no items at all, yet the key is placed: it does not depend on the design's
  // counts.
  ASSERT_EQ(scene->itemList.size(), 1u);
  EXPECT_EQ(scene->itemList[0]->itemType, ItemType::Key);
}

TEST_F(LevelLayoutTest, EveryItemHasARoadCellOfItsOwnOffTheCarsAndTheScoreItemsKeepTheirDistance) {
  LoadMap("grid_loop.csv");
  // Fixes the random placement so that a failure can be repeated.
  Random::Seed(7);
  PlayerCarController_Easy* car = SpawnEasyCar({6, 4}, Vec3::Right());
  // SpawnPoliceCars makes its cars from this template, so it has to be set first.
  scene->policeCarTemplate = PoliceCarTemplate();
  LevelConfig config = Design(2, 12, 1);
  // The police car is spawned before the layout so that its cell counts as taken when the items
  // are placed.
  scene->SpawnPoliceCars(config, Vec3::Right(), {6, 4});
  ASSERT_EQ(scene->policeCars.size(), 1u);
  Vec2i police = scene->policeCars[0]->GetMapCoordinates();
  scene->LayoutItems(Generator(), config);
  std::set<std::pair<int, int>> cells;
  for (const Ref<Item>& item : scene->itemList) {
    Vec2i at = item->mapCoords;
    // insert reports false in second when the cell is already in the set, which means that two
    // items share it.
    EXPECT_TRUE(cells.insert({at.x, at.y}).second) << "two items on " << at.ToString();
    EXPECT_EQ(map->GetMapCell(at)->BlockType(), MapBlockType::Road);
    EXPECT_NE(at, car->GetMapCoordinates());
    EXPECT_NE(at, police);
    // The key is left out because its place follows its own rule, the share of the map size on
    // both axes, and not the distance of 4.
    if (item->itemType != ItemType::Key) {
      EXPECT_GT(Utility::Distance(at, Vec2i(6, 4)), 4.0f) << at.ToString();
    }
  }
  // Ten road cells lie beyond distance 4 from (6, 4), the police car on one of them; the key may
  // take another.
  EXPECT_EQ(ItemsOf(ItemType::Gold).size(), 2u);
  // Ten cells less one for the police car, two for gold and at most one for the key leave at least
  // six for the twelve coins asked for.
  EXPECT_GE(ItemsOf(ItemType::Coin).size(), 6u);

  // A new layout starts from nothing; the old holder goes at the end of the frame.
  Ref<GameObject> oldHolder = scene->itemHolder;
  scene->LayoutItems(Generator(), Design(0, 0));
  EXPECT_EQ(scene->itemList.size(), 1u);
  Frame();
  // A Ref tests false once its object has been destroyed, so this shows that the old holder is
  // really gone.
  EXPECT_FALSE(oldHolder);
}

TEST_F(LevelLayoutTest, TheEndPointGoesFarFromWhereThePlayerIsWhenTheKeyIsTaken) {
  LoadMap("grid_loop.csv");
  PlayerCarController_Easy* car = SpawnEasyCar({7, 1}, Vec3::Back());
  scene->LayoutEndPoint(Generator());
  std::vector<Item*> ends = ItemsOf(ItemType::EndPoint);
  ASSERT_EQ(ends.size(), 1u);
  Vec2i at = ends[0]->mapCoords;
  // 40 % of 9 cells: more than 3.6 cells off (7, 1) on both axes.
  EXPECT_GE(std::abs(at.x - 7), 4);
  EXPECT_GE(std::abs(at.y - 1), 4);
  EXPECT_TRUE(ends[0]->GetGameObject()->CompareTag("EndPoint"));
  // Both an item and the player's car make a cell count as taken. After ClearItems the item's cell
  // must be free again.
  EXPECT_TRUE(scene->IsThereAnything(at));
  EXPECT_TRUE(scene->IsThereAnything(car->GetMapCoordinates()));
  scene->ClearItems();
  EXPECT_TRUE(scene->itemList.empty());
  EXPECT_FALSE(scene->IsThereAnything(at));
}

TEST_F(LevelLayoutTest, CarsPauseAndResumeTogether) {
  LoadMap("grid_loop.csv");
  PlayerCarController_Easy* car = SpawnEasyCar({6, 4}, Vec3::Right());
  scene->policeCarTemplate = PoliceCarTemplate();
  scene->SpawnPoliceCars(Design(0, 0, 2), Vec3::Right(), {6, 4});
  Frame();
  scene->PauseCars();
  EXPECT_TRUE(scene->isPaused);
  EXPECT_TRUE(car->IsPaused());
  for (const Ref<PoliceCarController>& police : scene->policeCars)
    EXPECT_TRUE(police->IsPaused());
  scene->ResumeCars();
  EXPECT_FALSE(scene->isPaused);
  EXPECT_FALSE(car->IsPaused());
  for (const Ref<PoliceCarController>& police : scene->policeCars)
    EXPECT_FALSE(police->IsPaused());
  // Kept aside because DestroyPoliceCars empties the list at once, while the car itself is checked
  // a frame later.
  Ref<PoliceCarController> first = scene->policeCars[0];
  scene->DestroyPoliceCars();
  EXPECT_TRUE(scene->policeCars.empty());
  Frame();
  EXPECT_FALSE(first);
}

TEST(LevelSceneManagerMiniMapTest, TheHeightGrowsWithTheRowsUpToItsCapAndTheWidthKeepsTheShape) {
  struct Case {
    Vec2i size;
    float width, height;
  };
  // The height is 0.015 per row: 40 rows give 0.6, while 50 would give 0.75 and are held at 0.65.
  // The width is the height times columns over rows, so 0.6 * 30 / 40 = 0.45 and 0.65 * 30 / 50 =
  // 0.39.
  const Case cases[] = {{{30, 40}, 0.45f, 0.6f}, {{30, 50}, 0.6f * 0.65f, 0.65f}, {{4, 4}, 0.06f, 0.06f}};
  for (const Case& c : cases) {
    MiniMapSize size = LevelSceneManager::GetMiniMapSize(c.size);
    EXPECT_FLOAT_EQ(size.height, c.height) << c.size.ToString();
    EXPECT_FLOAT_EQ(size.width, c.width) << c.size.ToString();
  }
}

TEST_F(LevelLayoutTest, ARandomMapFileIsOneOfTheList) {
  LoadMap("grid_loop.csv");
  // The list is still empty here, and with nothing to draw from the call must throw.
  EXPECT_THROW(scene->GetRandomMapFile(), Error);
  scene->mapFiles = {"A.csv", "B.csv", "C.csv"};
  std::set<std::string> drawn;
  // With three equally likely files, the chance that 60 draws miss one of them is far below one in
  // a billion, so no seed is needed.
  for (int i = 0; i < 60; ++i)
    drawn.insert(scene->GetRandomMapFile());
  EXPECT_EQ(drawn, (std::set<std::string>{"A.csv", "B.csv", "C.csv"}));
}

}  // namespace
}  // namespace mr
