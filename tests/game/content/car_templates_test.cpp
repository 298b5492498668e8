/*
 * Builds the player cars and the turn test car from their templates and compares their
 * controllers, limits and looks. Looks are read through BodyOf, from the names of the body's
 * materials, its mesh and its vertex colours. The last test loads the whole turn test scene, where
 * the difficulty launch option decides the car's look and turn settings. Each test creates its
 * Engine before it instantiates or loads anything.
 */
#include "game/content/templates/car_templates.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/launch_options.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/cars/player_car_controller_easy.h"
#include "game/cars/player_car_controller_hard.h"
#include "game/cars/turn_test_controller.h"
#include "game/content/scenes/turn_test_scene.h"

namespace mr {
namespace {

// Null stands for a car without a body as well as for a body without a renderer.
const MeshRenderer* BodyOf(const CarController& car) {
  return car.carBody ? car.carBody->GetComponent<MeshRenderer>() : nullptr;
}

TEST(PlayerCarTemplates, EachHandlingHasItsControllerAndALookOfItsOwn) {
  Engine engine;
  GameObject* easy = Instantiate(PlayerCarEasyTemplate());
  GameObject* hard = Instantiate(PlayerCarHardTemplate());
  EXPECT_EQ(easy->Tag(), "Player");
  EXPECT_EQ(hard->Tag(), "Player");
  auto* easyCar = easy->GetComponent<PlayerCarController_Easy>();
  auto* hardCar = hard->GetComponent<PlayerCarController_Hard>();
  ASSERT_NE(easyCar, nullptr);
  ASSERT_NE(hardCar, nullptr);
  // Rules out a hard car that carries both controllers.
  EXPECT_EQ(hard->GetComponent<PlayerCarController_Easy>(), nullptr);
  // The same car underneath: size, front end, wheels and limits.
  EXPECT_EQ(hardCar->frontEnd->transform.LocalPosition(), easyCar->frontEnd->transform.LocalPosition());
  EXPECT_EQ(hardCar->wheels.size(), 4u);
  EXPECT_EQ(hardCar->STUCK_DECISION_INTERVAL, easyCar->STUCK_DECISION_INTERVAL);
  // A player sees which handling they drive: another paint and another stripe.
  const MeshRenderer* easyBody = BodyOf(*easyCar);
  const MeshRenderer* hardBody = BodyOf(*hardCar);
  ASSERT_TRUE(easyBody && hardBody);
  EXPECT_NE(easyBody->GetMesh(), hardBody->GetMesh());
  ASSERT_EQ(easyBody->SharedMaterials().size(), hardBody->SharedMaterials().size());
  EXPECT_EQ(easyBody->SharedMaterials()[0]->Name(), "PlayerCarPaint");
  EXPECT_EQ(hardBody->SharedMaterials()[0]->Name(), "PlayerCarHardPaint");
  // The paint is in the body's vertices (the first part is the chassis).
  ASSERT_FALSE(easyBody->GetMesh()->Vertices().empty());
  ASSERT_FALSE(hardBody->GetMesh()->Vertices().empty());
  EXPECT_NE(easyBody->GetMesh()->Vertices()[0].color, hardBody->GetMesh()->Vertices()[0].color);
  // The lights are shared, so both batch on them.
  EXPECT_EQ(easyBody->SharedMaterials().back(), hardBody->SharedMaterials().back());
}

TEST(PlayerCarTemplates, TheTurnTestCarWearsTheLookItIsAskedFor) {
  Engine engine;
  GameObject* hard = Instantiate(TurnTestCarTemplate(PlayerCarLook::Hard));
  auto* car = hard->GetComponent<TurnTestController>();
  ASSERT_NE(car, nullptr);
  ASSERT_NE(BodyOf(*car), nullptr);
  EXPECT_EQ(BodyOf(*car)->SharedMaterials()[0]->Name(), "PlayerCarHardPaint");
  // Without an argument the template gives the easy look.
  GameObject* easy = Instantiate(TurnTestCarTemplate());
  EXPECT_EQ(BodyOf(*easy->GetComponent<TurnTestController>())->SharedMaterials()[0]->Name(), "PlayerCarPaint");
}

TEST(PlayerCarTemplates, TheTurnTestSceneShowsTheHardCarWithItsPresetOnHardAndExtreme) {
  for (const char* name : {"easy", "hard", "extreme"}) {
    SCOPED_TRACE(name);
    Engine engine;
    RegisterTurnTestScene(engine);
    LaunchOptions::Set("difficulty", name);
    engine.LoadScene("TurnTest");
    engine.RunFrame(1.0f / 60);
    // The option is set by a static call and is not tied to this engine, so it is cleared before
    // the next difficulty. This comes ahead of the assertions because a failing ASSERT_NE leaves
    // the test at once and would keep the option set for later tests.
    LaunchOptions::Clear();
    auto* car = FindObjectOfType<TurnTestController>();
    ASSERT_NE(car, nullptr);
    bool hard = std::string(name) != "easy";
    EXPECT_EQ(BodyOf(*car)->SharedMaterials()[0]->Name(), hard ? "PlayerCarHardPaint" : "PlayerCarPaint");
    // Extreme expects the same values as hard, 0.3 and 0.7, against 0 and 1 for easy.
    EXPECT_EQ(car->turnDirectionPreset, hard ? 0.3f : 0.0f);
    EXPECT_EQ(car->turnDirectionAnimPercent, hard ? 0.7f : 1.0f);
  }
}

}  // namespace
}  // namespace mr
