#include "game/content/scenes/turn_test_scene.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/launch_options.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "game/cars/turn_test_controller.h"
#include "game/content/templates/car_templates.h"
#include "game/map/utility.h"

namespace mr {
namespace {

constexpr float AUTO_TURN_INTERVAL = 1.5f;

/// Starts the test car's drift turn from the keyboard (or on a timer), one at a time.
class TurnTestDirector : public Behaviour {
 public:
  Ref<TurnTestController> car;
  bool autoTurn = false;

  void Update() override {
    TurnTestController* c = car.Get();
    if (!c || !c->driftTurnAnim || c->IsPaused()) return;
    sinceTurn += Time::DeltaTime();
    bool left = Input::GetKeyDown(Key::Left);
    bool right = Input::GetKeyDown(Key::Right);
    if (autoTurn && sinceTurn >= AUTO_TURN_INTERVAL) {
      left = nextLeft;
      right = !nextLeft;
      nextLeft = !nextLeft;
    }
    if ((!left && !right) || c->IsInAnimation()) return;
    Vec3 heading = Utility::ClampDirectionVector2(c->movingDirection);
    c->SetCarDirection(heading, false);
    c->driftTurnAnim->StartAnimation(TurnType::TPDistance, Vec2i{}, heading, left ? Vec3::Left() : Vec3::Right(), 1, 90,
                                     1);
    sinceTurn = 0;
    Engine::Current().SetSummaryValue("turns", std::to_string(++turns));
  }

 private:
  float sinceTurn = 0;
  bool nextLeft = true;
  int turns = 0;
};

void BuildTurnTest(Scene&) {
  GameObject* sun = GameObject::Create("Sun");
  sun->transform.SetRotation(Quat::Euler(50, -30, 0));
  sun->AddComponent<Light>()->color = Color::FromHex(0xFFF1DC);

  GameObject* ground = GameObject::Create("Sand");
  ground->transform.SetPosition({0, -0.01f, 0});
  ground->transform.SetLocalScale({40, 1, 40});
  ground->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Plane(),
                                            Material::Create("TurnTestSand", Color::FromHex(0xE2C48F)));
  GameObject* pad = GameObject::Create("Pad");
  pad->transform.SetLocalScale({4, 1, 4});
  pad->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Plane(),
                                         Material::Create("TurnTestPad", Color::FromHex(0x4A4B50)));

  GameObject* cameraObject = GameObject::Create("MainCamera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<Camera>()->SetFieldOfView(45);
  cameraObject->transform.SetPosition({2.5f, 2.0f, -3.3f});
  cameraObject->transform.LookAt({0, 0.3f, 0});

  GameObject* car = Instantiate(TurnTestCarTemplate());
  GameObject* directorObject = GameObject::Create("TurnTestDirector");
  auto* director = directorObject->AddComponent<TurnTestDirector>();
  director->car = car->GetComponent<TurnTestController>();
  director->autoTurn = LaunchOptions::Get("autoturn", "off") == "on";
}

}  // namespace

void RegisterTurnTestScene(Engine& engine) { engine.RegisterScene("TurnTest", BuildTurnTest); }

}  // namespace mr
