/*
 * Checks which turn zones a controller shows for a heading and when they lose their colour. The
 * tests build controllers by hand, switch zones on and off, and read back the active flags of the
 * zone objects. The controllers share one static counter of switch-ons: the first five calls leave
 * a controller visible, and from the sixth on it turns transparent. The counter has to be set
 * before each case, or results depend on earlier ones.
 */
#include "game/map/turn_zone_controller.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"

namespace mr {
namespace {

class TurnZoneControllerTest : public ::testing::Test {
 protected:
  // The counter is static and outlives the scene, so without this reset the calls of one test
  // would use up the visible zones of the next.
  void SetUp() override { TurnZoneController::turnZoneShowUpCount = 0; }

  // Builds a controller with its five zone objects as children of one holder. The alpha of 0.6 is
  // what the transparency test later looks for in orgColor. The new objects are active until a
  // switch or the first frame hides them.
  TurnZoneController* MakeController() {
    GameObject* holder = GameObject::Create("TurnZones");
    auto* controller = holder->AddComponent<TurnZoneController>();
    controller->zoneColor = {1, 0.8f, 0.2f, 0.6f};
    for (size_t i = 0; i < 4; ++i) controller->turnZones[i] = GameObject::Create("TurnZone", &holder->transform);
    controller->notTurnZone = GameObject::Create("NotTurnZone", &holder->transform);
    return controller;
  }
  // Returns five flags: turnZones 0 to 3 in order, then notTurnZone last. The expected vectors in
  // the tests rely on this order.
  static std::vector<bool> Active(const TurnZoneController* c) {
    std::vector<bool> out;
    for (const auto& z : c->turnZones) out.push_back(z->ActiveSelf());
    out.push_back(c->notTurnZone->ActiveSelf());
    return out;
  }
  Engine engine;
};

TEST_F(TurnZoneControllerTest, EachHeadingLightsItsOwnZoneAndTheNotTurnZone) {
  struct Case {
    Vec3 heading;
    size_t zone;
  };
  const Case cases[] = {{Vec3::Back(), 0}, {Vec3::Forward(), 1}, {Vec3::Left(), 2}, {Vec3::Right(), 3}};
  TurnZoneController* c = MakeController();
  for (const auto& k : cases) {
    // There is no switch-off between headings, so each call must also hide the zone lit by the one
    // before.
    GameObject* zone = c->SwitchOnTurnZone(k.heading);
    EXPECT_EQ(c->turnZones[k.zone].Get(), zone);
    std::vector<bool> expected{false, false, false, false, true};
    expected[k.zone] = true;
    EXPECT_EQ(expected, Active(c)) << k.zone;
  }
  c->SwitchOffTurnZone();
  EXPECT_EQ((std::vector<bool>{false, false, false, false, false}), Active(c));
}

TEST_F(TurnZoneControllerTest, TheSixthZoneOfTheSceneIsTransparent) {
  std::vector<TurnZoneController*> controllers;
  for (int i = 0; i < 7; ++i) controllers.push_back(MakeController());
  for (int i = 0; i < 5; ++i) controllers[static_cast<size_t>(i)]->SwitchOnTurnZone(Vec3::Forward());
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(controllers[static_cast<size_t>(i)]->isVisible) << i;

  int changes = 0;
  controllers[5]->ZoneColorChanged.Subscribe([&](TurnZoneController&) { ++changes; });
  controllers[5]->SwitchOnTurnZone(Vec3::Left());
  EXPECT_EQ(6, TurnZoneController::turnZoneShowUpCount);
  EXPECT_FALSE(controllers[5]->isVisible);
  // Only the alpha of zoneColor drops to 0 and the other channels stay, while orgColor keeps the
  // full colour with its alpha of 0.6.
  EXPECT_FLOAT_EQ(0.0f, controllers[5]->zoneColor.a);
  EXPECT_FLOAT_EQ(0.6f, controllers[5]->orgColor.a);
  EXPECT_FLOAT_EQ(0.8f, controllers[5]->zoneColor.g);
  EXPECT_EQ(1, changes);
  // The zone is still a trigger: only its look is gone.
  EXPECT_TRUE(controllers[5]->turnZones[2]->ActiveSelf());

  // Once transparent, always transparent; the colour it had is not forgotten.
  controllers[5]->SwitchOffTurnZone();
  controllers[5]->SwitchOnTurnZone(Vec3::Back());
  EXPECT_FALSE(controllers[5]->isVisible);
  EXPECT_FLOAT_EQ(0.6f, controllers[5]->orgColor.a);
  // Still 1 after the second switch-on: the event fires when the colour changes, not on each call.
  EXPECT_EQ(1, changes);
  // A controller first switched on later is transparent at once; earlier ones stay as they were.
  controllers[6]->SwitchOnTurnZone(Vec3::Right());
  EXPECT_FALSE(controllers[6]->isVisible);
  EXPECT_TRUE(controllers[0]->isVisible);
}

TEST_F(TurnZoneControllerTest, TheCounterSetByTheSceneDecidesHowManyStayVisible) {
  struct Case {
    int start;
    std::vector<bool> visible;
  };
  // A call raises the counter first and then compares it. From 4, the first controller makes it 5
  // and stays visible, and the second makes it 6 and turns transparent. From 5, the first one
  // already reaches 6.
  const Case cases[] = {
      {0, {true, true, true}}, {4, {true, false, false}}, {5, {false, false, false}}, {1000, {false, false, false}}};
  for (const auto& k : cases) {
    TurnZoneController::turnZoneShowUpCount = k.start;
    std::vector<bool> visible;
    for (int i = 0; i < 3; ++i) {
      TurnZoneController* c = MakeController();
      c->SwitchOnTurnZone(Vec3::Forward());
      visible.push_back(c->isVisible);
    }
    EXPECT_EQ(k.visible, visible) << k.start;
  }
}

TEST_F(TurnZoneControllerTest, EverySwitchOnCountsEvenWithoutASwitchOff) {
  TurnZoneController* c = MakeController();
  c->SwitchOnTurnZone(Vec3::Forward());
  c->SwitchOnTurnZone(Vec3::Forward());
  EXPECT_EQ(2, TurnZoneController::turnZoneShowUpCount);
}

TEST_F(TurnZoneControllerTest, ANonGridHeadingIsAnError) {
  TurnZoneController* c = MakeController();
  try {
    c->SwitchOnTurnZone(Vec3(0.5f, 0, 0.5f));
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ("invalid direction...(0.5, 0.0, 0.5)", e.what());
  }
  // The call is counted before the heading is checked, so even a refused heading uses up one of
  // the visible showings.
  EXPECT_EQ(1, TurnZoneController::turnZoneShowUpCount);
  EXPECT_EQ((std::vector<bool>{true, true, true, true, true}), Active(c));  // nothing was switched
}

TEST_F(TurnZoneControllerTest, ZonesStartHiddenUnlessOneWasSwitchedOnFirst) {
  TurnZoneController* idle = MakeController();
  TurnZoneController* early = MakeController();
  early->SwitchOnTurnZone(Vec3::Back());
  // The first frame hides the zones of a controller that was never used, but must not undo a
  // switch-on made before it.
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ((std::vector<bool>{false, false, false, false, false}), Active(idle));
  EXPECT_TRUE(idle->isVisible);
  EXPECT_EQ((std::vector<bool>{true, false, false, false, true}), Active(early));
}

}  // namespace
}  // namespace mr
