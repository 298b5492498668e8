/*
 * Checks the items a player picks up: their spin, the preparation for vanishing, the flight to the
 * camera and the wiring of the ready-made templates. An item is a root object whose ItemVanisher
 * points at a model carrying the ItemRotater; the ItemVanishing routine prepares the item, moves
 * the model and finally switches the root off. The routines are started on the fixture's owner,
 * not on the item, and advance as Frames steps the engine, so the timing tests count frames of
 * 1/60 s.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/content/templates/item_templates.h"
#include "game/level/item.h"
#include "game/level_play/item_rotater.h"
#include "game/level_play/item_vanisher.h"
#include "game/level_play/item_vanishing.h"

namespace mr {
namespace {

constexpr float FRAME = 1.0f / 60;

// Stands in for the level scene, which owns the fly-away routines.
class RoutineOwner : public Behaviour {};

class ItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner = GameObject::Create("LevelScene")->AddComponent<RoutineOwner>();
    camera = GameObject::Create("MainCamera");
    camera->transform.SetPosition({0, 5, -10});  // looking along +z
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(FRAME);
  }
  // An item like the game's, without the optional parts.
  GameObject* PlainItem() {
    GameObject* root = GameObject::Create("Plain");
    auto* vanisher = root->AddComponent<ItemVanisher>();
    GameObject* model = GameObject::Create("Model", &root->transform);
    model->transform.SetLocalPosition({0, 0.6f, 0});
    model->AddComponent<ItemRotater>();
    // miniMapMark and others keep their defaults, so this item shows whether the vanishing code
    // copes with parts that are absent.
    vanisher->itemObject = model;
    return root;
  }
  Engine engine;
  RoutineOwner* owner = nullptr;
  GameObject* camera = nullptr;
};

TEST_F(ItemsTest, AnItemSpinsAboutItsAxisUntilStopped) {
  GameObject* coin = Instantiate(ItemTemplate("Coin", ItemType::Coin));
  GameObject* model = coin->transform.Find("Model")->GetGameObject();
  auto* rotater = model->GetComponent<ItemRotater>();
  // Half a turn a second, so the 30 frames measured below, half a second, must give 90 degrees.
  rotater->ROTATE_SPEED = 180;
  rotater->rotationAxis = {0, 1, 0};
  Frames(1);  // its first frame starts it
  Quat before = model->transform.LocalRotation();
  Frames(30);
  EXPECT_NEAR(90.0f, Quat::Angle(before, model->transform.LocalRotation()), 0.01f);
  rotater->StopRotation();
  Quat stopped = model->transform.LocalRotation();
  Frames(30);
  EXPECT_EQ(stopped, model->transform.LocalRotation());
}

TEST_F(ItemsTest, PreparingToVanishHidesTheMarkAndTheOtherPartsAndStopsTheSpin) {
  GameObject* gold = Instantiate(ItemTemplate("Gold", ItemType::Gold));
  auto* vanisher = gold->GetComponent<ItemVanisher>();
  ASSERT_TRUE(vanisher->miniMapMark);
  ASSERT_EQ(2u, vanisher->others.size());  // the sparkle and the shadow on the ground
  vanisher->PrepareVanishing();
  EXPECT_FALSE(vanisher->miniMapMark->ActiveSelf());
  for (const Ref<GameObject>& other : vanisher->others)
    EXPECT_FALSE(other->ActiveSelf()) << other->Name();
  EXPECT_TRUE(vanisher->itemObject->GetComponent<ItemRotater>()->IsStopped());
  // The model has to stay visible, since it is the part that flies to the camera.
  EXPECT_TRUE(vanisher->itemObject->ActiveSelf());

  GameObject* plain = PlainItem();  // no mark, no other parts
  plain->GetComponent<ItemVanisher>()->PrepareVanishing();
  EXPECT_TRUE(plain->GetComponent<ItemVanisher>()->itemObject->GetComponent<ItemRotater>()->IsStopped());
}

TEST_F(ItemsTest, ATakenItemFliesToTheCameraInOneSecondThenDisappears) {
  GameObject* coin = Instantiate(ItemTemplate("Coin", ItemType::Coin), Vec3(4, 0, 6), Quat::Identity());
  auto* vanisher = coin->GetComponent<ItemVanisher>();
  GameObject* model = vanisher->itemObject.Get();
  const Vec3 start = model->transform.Position();
  // Three units in front of the camera: it stands at z = -10 and looks along +z, so z is -10 + 3 =
  // -7.
  const Vec3 target{0, 5, -7};
  LogCapture errors(LogLevel::Error);
  // The routine runs up to its first wait inside this call, which is why the mark is already
  // hidden before a frame has passed.
  owner->StartRoutine(ItemVanishing(coin, {780, 0, 0}, camera));
  EXPECT_FALSE(vanisher->miniMapMark->ActiveSelf());  // at once

  // Follow the model's up vector about x to count the turns it makes on its way.
  auto upAngle = [&] {
    Vec3 up = model->transform.Up();
    // The angle is 0 when the model stands upright and jumps from 180 to -180 half way round.
    return std::atan2(up.z, up.y) * RAD_TO_DEG;
  };
  float previous = upAngle(), turned = 0;
  // The end pose cannot show the full turns, because 780 degrees is two turns and 60 degrees and
  // looks the same as 60. The turning is therefore summed frame by frame, at about 13 degrees
  // each, with DeltaAngle bridging the jump at 180.
  for (int frame = 1; frame <= 59; ++frame) {
    Frames(1);
    float now = upAngle();
    turned += std::fabs(DeltaAngle(previous, now));
    previous = now;
    if (frame == 30) {
      // Frame 30 is half of the one-second flight, so a steady flight is half way along the line.
      EXPECT_LT((model->transform.Position() - Vec3::Lerp(start, target, 0.5f)).Magnitude(), 1e-3f);
    }
  }
  // Brings the total to 61 frames, one more than the flight needs, so rounding in the summed time
  // cannot leave it unfinished.
  Frames(2);
  turned += std::fabs(DeltaAngle(previous, upAngle()));
  EXPECT_GT(turned, 720.0f);
  EXPECT_EQ(target, model->transform.Position());
  EXPECT_EQ(Quat::Euler(780, 0, 0), model->transform.LocalRotation());

  // It lingers half a second in front of the camera, then the item goes.
  Frames(27);
  // Frame 88, about 1.47 s after the start, is just before the end of flight and pause together at
  // 1.5 s. The four frames that follow reach 1.53 s.
  EXPECT_TRUE(coin->ActiveSelf());
  Frames(4);
  EXPECT_FALSE(coin->ActiveSelf());
  EXPECT_EQ(0u, errors.Count(LogLevel::Error));
  // The routine must have ended, not merely be waiting with the item hidden.
  EXPECT_EQ(0u, engine.Routines().RunningCount());
}

TEST_F(ItemsTest, TheFlightFollowsTheCamera) {
  GameObject* item = PlainItem();
  GameObject* model = item->GetComponent<ItemVanisher>()->itemObject.Get();
  owner->StartRoutine(ItemVanishing(item, {0, 90, 0}, camera));
  Frames(30);
  // Moves the camera half way through the flight. The model must end in front of the new place, so
  // the target cannot be fixed at the start.
  camera->transform.SetPosition({10, 5, 0});
  camera->transform.SetRotation(Quat::Euler(0, 90, 0));  // now looking along +x
  Frames(35);
  // Three units along the new view direction: x is 10 + 3 = 13, at the camera's height of 5.
  EXPECT_EQ(Vec3(13, 5, 0), model->transform.Position());
  // Makes 105 frames, or 1.75 s, which is past the 1.5 s of flight and pause.
  Frames(40);
  EXPECT_FALSE(item->ActiveSelf());
}

TEST_F(ItemsTest, AnObjectWithoutAVanisherCannotFlyAway) {
  GameObject* rock = GameObject::Create("Rock");
  LogCapture errors(LogLevel::Error);
  owner->StartRoutine(ItemVanishing(rock, {0, 0, 0}, camera));
  EXPECT_TRUE(errors.Contains("item 'Rock' has no ItemVanisher to fly away with."));
  // Two seconds, longer than a whole flight and pause, so a late disappearance would show.
  Frames(120);
  EXPECT_TRUE(rock->ActiveSelf());
}

TEST_F(ItemsTest, TheGameItemTemplatesAreWiredForTheCarAndTheScene) {
  struct Case {
    const char* name;
    ItemType type;
    const char* tag;
    size_t others;
  };
  // Every item's shadow on the ground is one of its other parts; the precious ones sparkle too.
  const Case cases[] = {{"Key", ItemType::Key, "Key", 2},
                        {"Diamond", ItemType::Diamond, "Item", 2},
                        {"Gold", ItemType::Gold, "Item", 2},
                        {"Coin", ItemType::Coin, "Item", 1},
                        {"Banana", ItemType::Banana, "Item", 1}};
  for (const auto& c : cases) {
    GameObject* item = Instantiate(ItemTemplate(c.name, c.type));
    EXPECT_EQ(c.tag, item->Tag()) << c.name;
    auto* vanisher = item->GetComponent<ItemVanisher>();
    ASSERT_NE(nullptr, vanisher) << c.name;
    EXPECT_EQ(c.type, vanisher->itemType);
    EXPECT_EQ("MiniMapMark", vanisher->miniMapMark->Name());
    EXPECT_NE(nullptr, vanisher->itemObject->GetComponent<ItemRotater>()) << c.name;
    EXPECT_EQ(c.others, vanisher->others.size()) << c.name;
    // The scene adds the Item record when it lays the item out.
    EXPECT_EQ(nullptr, item->GetComponent<Item>());
  }
  GameObject* end = Instantiate(EndPointTemplate());
  EXPECT_EQ("EndPoint", end->Tag());
  // The end point spins and has a mark like the items, but without a vanisher it cannot fly to the
  // camera.
  EXPECT_EQ(nullptr, end->GetComponent<ItemVanisher>());
  EXPECT_NE(nullptr, end->GetComponentInChildren<ItemRotater>());
  EXPECT_NE(nullptr, end->transform.Find("MiniMapMark"));
}

}  // namespace
}  // namespace mr
