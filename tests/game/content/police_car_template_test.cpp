#include "game/content/templates/police_car_template.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/cars/wheel_controller.h"
#include "game/chase/police_car_controller.h"
#include "game/content/art/police_light_bar.h"

namespace mr {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

TEST(PoliceCarTemplateTest, ACopyIsAWholePoliceCarWithItsTuning) {
  Engine engine;
  GameObject* root = Instantiate(PoliceCarTemplate());
  EXPECT_EQ("PoliceCar", root->Tag());
  auto* car = root->GetComponent<PoliceCarController>();
  ASSERT_NE(nullptr, car);
  EXPECT_FLOAT_EQ(PoliceCarTuning::CHASING_PATH_UPDATE_INTERVAL, car->chasingPathUpdateInterval);
  EXPECT_FLOAT_EQ(PoliceCarTuning::POSITION_OFFSET, car->positionOffset);
  EXPECT_FLOAT_EQ(PoliceCarTuning::STUCK_DECISION_INTERVAL, car->STUCK_DECISION_INTERVAL);

  // Solid, so that it stops at walls and touches the player; moved by the game, not turned by contacts.
  auto* box = root->GetComponent<BoxCollider>();
  ASSERT_NE(nullptr, box);
  EXPECT_FALSE(box->IsTrigger());
  ASSERT_NE(nullptr, root->GetComponent<PhysicsBody>());
  EXPECT_TRUE(root->GetComponent<PhysicsBody>()->FreezeRotation());
  // The front end marker sits on the collider's front face, where a wall stops the car.
  ASSERT_TRUE(car->frontEnd);
  EXPECT_FLOAT_EQ(box->Center().z + box->Size().z / 2, car->frontEnd->transform.LocalPosition().z);

  // The siren: a looping source with the siren clip, and a crash clip for the catch (played by the
  // sound manager).
  auto* siren = root->GetComponent<AudioSource>();
  ASSERT_NE(nullptr, siren);
  EXPECT_TRUE(siren->Loop());
  EXPECT_EQ(SoundLibrary::Get("siren"), siren->Clip());
  ASSERT_EQ(1u, car->sirenAudioClips.size());
  EXPECT_EQ(SoundLibrary::Get("crash"), car->carCrashAudioClip);

  // Four wheels, the steered front pair first, each spinning a mesh and trailing dust.
  ASSERT_EQ(4u, car->wheels.size());
  for (size_t i = 0; i < 4; ++i) {
    WheelController* wheel = car->wheels[i].Get();
    ASSERT_NE(nullptr, wheel);
    EXPECT_EQ(i<2, wheel->GetTransform().LocalPosition().z> 0) << i;
    EXPECT_TRUE(wheel->wheelObject);
    EXPECT_TRUE(wheel->wheelDustParticleSystem);
  }
  // The body the roll turns, with the light bar on its roof.
  ASSERT_TRUE(car->carBody);
  EXPECT_NE(nullptr, car->carBody->GetComponent<MeshRenderer>());
  EXPECT_NE(nullptr, car->carBody->GetComponentInChildren<PoliceLightBar>());
}

TEST(PoliceLightBarTest, RedAndBlueFlashInTurnsAndAreNeverLitTogether) {
  int red = 0, blue = 0, dark = 0;
  PoliceLightBar::Lamps last = PoliceLightBar::LitAt(0);
  int changes = 0;
  for (int i = 0; i < 600; ++i) {
    PoliceLightBar::Lamps lit = PoliceLightBar::LitAt(static_cast<float>(i) * 0.001f);
    red += lit == PoliceLightBar::Lamps::Red;
    blue += lit == PoliceLightBar::Lamps::Blue;
    dark += lit == PoliceLightBar::Lamps::None;
    changes += lit != last;
    last = lit;
  }
  // One cycle: two red flashes, two blue, dark between, equal shares of red and blue.
  EXPECT_NEAR(red, blue, 2);
  EXPECT_GT(red, 100);
  EXPECT_GT(dark, 50);
  EXPECT_EQ(7, changes);
  EXPECT_EQ(PoliceLightBar::LitAt(0.1f), PoliceLightBar::LitAt(0.1f + PoliceLightBar::FLASH_CYCLE));
}

TEST(PoliceLightBarTest, TheLampsSwapBetweenTheSharedLitAndUnlitMaterials) {
  Engine engine;
  GameObject* root = Instantiate(PoliceCarTemplate());
  auto* bar = root->GetComponentInChildren<PoliceLightBar>();
  ASSERT_NE(nullptr, bar);
  ASSERT_EQ(1u, bar->redLamps.size());
  ASSERT_EQ(1u, bar->blueLamps.size());
  bool sawRed = false, sawBlue = false;
  for (int i = 0; i < 60; ++i) {
    engine.RunFrame(FRAME);
    bool red = bar->redLamps[0]->SharedMaterial() == PoliceLightBar::LampMaterial(true, true);
    bool blue = bar->blueLamps[0]->SharedMaterial() == PoliceLightBar::LampMaterial(false, true);
    EXPECT_FALSE(red && blue);
    EXPECT_EQ(red, bar->Lit() == PoliceLightBar::Lamps::Red);
    EXPECT_EQ(blue, bar->Lit() == PoliceLightBar::Lamps::Blue);
    EXPECT_EQ(red, bar->redLamps[0]->SharedMaterial()->EmissionEnabled());
    sawRed = sawRed || red;
    sawBlue = sawBlue || blue;
  }
  EXPECT_TRUE(sawRed);
  EXPECT_TRUE(sawBlue);
  // Lamps never get material instances of their own: every car's lamps batch together.
  EXPECT_FALSE(bar->redLamps[0]->HasMaterialInstances());
}

}  // namespace
}  // namespace mr
