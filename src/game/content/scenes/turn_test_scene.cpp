/*
 * Builds a small world with a light, two ground planes, a camera and one car, then adds a director
 * that starts the car's drift turns. Screen buttons do not touch the car: their callbacks set
 * flags on the director, and its Update takes those flags together with the arrow keys and the
 * timer. The car comes before the director, and the director before the screen, because each step
 * needs the object made by the one before.
 */
#include "game/content/scenes/turn_test_scene.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/launch_options.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"
#include "game/cars/turn_test_controller.h"
#include "game/content/scenes/difficulty_option.h"
#include "game/content/scenes/screen_ui.h"
#include "game/content/templates/car_templates.h"
#include "game/content/templates/turn_button_template.h"
#include "game/core/persistent_managers.h"
#include "game/core/sound_manager.h"
#include "game/level_data/level_difficulty.h"
#include "game/map/utility.h"
#include "game/ui/screen_layout.h"
#include "game/ui/turn_button.h"

namespace mr {
namespace {

// Compared with the time since the last turn started, so the turn's own length is part of the
// interval.
constexpr float AUTO_TURN_INTERVAL = 1.5f;

/// Starts the test car's drift turn from the keyboard (or on a timer), one at a time.
class TurnTestDirector : public Behaviour {
 public:
  // May be empty if the car's template has no controller; Update then does nothing.
  Ref<TurnTestController> car;
  bool autoTurn = false;

  /// What the screen's turn buttons ask for; taken in the next frame.
  void RequestTurn(bool toLeft) { (toLeft ? leftAsked : rightAsked) = true; }

  // Every request is good for one frame only: one that comes while the car is paused or still
  // turning is dropped, not kept for later.
  void Update() override {
    // Copied and cleared before the checks below, so that an old tap cannot start a turn once a
    // pause ends.
    bool leftTap = leftAsked, rightTap = rightAsked;
    leftAsked = rightAsked = false;
    TurnTestController* c = car.Get();
    if (!c || !c->driftTurnAnim || c->IsPaused()) return;
    // Counts on during a turn but stands still while the car is paused, as the return above comes
    // first.
    sinceTurn += Time::DeltaTime();
    bool left = Input::GetKeyDown(Key::Left) || leftTap;
    bool right = Input::GetKeyDown(Key::Right) || rightTap;
    // When the timer is due, it replaces whatever the keys or buttons asked for in this frame.
    if (autoTurn && sinceTurn >= AUTO_TURN_INTERVAL) {
      left = nextLeft;
      right = !nextLeft;
      nextLeft = !nextLeft;
    }
    if ((!left && !right) || c->IsInAnimation()) return;
    // The same heading goes to the car and to the animation, so both start from one direction.
    Vec3 heading = Utility::ClampDirectionVector2(c->movingDirection);
    c->SetCarDirection(heading, false);
    // Left wins if both sides are asked for in one frame.
    c->driftTurnAnim->StartAnimation(TurnType::TPDistance, Vec2i{}, heading, left ? Vec3::Left() : Vec3::Right(), 1, 90,
                                     1);
    // Reached only when a turn really starts, so a refused request does not restart the interval.
    sinceTurn = 0;
    Engine::Current().SetSummaryValue("turns", std::to_string(++turns));
  }

 private:
  bool leftAsked = false, rightAsked = false;
  float sinceTurn = 0;
  bool nextLeft = true;
  int turns = 0;
};

/// A hint at the top and a turn button in each bottom corner, both ways up.
void BuildScreenUi(TurnTestDirector& director) {
  ScreenUi ui("TurnTestScreen");
  GameObject* hint = ui.Hint("\u2190 \u2192 or a button: a drift turn", 0.34f);
  // The callbacks hold a checked reference, so a tap after the director is gone does nothing.
  Ref<TurnTestDirector> target(&director);
  ui::TurnButton* left = CreateTurnButton("LeftTurnButton", &ui.Screen()->transform, true);
  left->callback = [target] {
    if (target) target->RequestTurn(true);
  };
  ui::TurnButton* right = CreateTurnButton("RightTurnButton", &ui.Screen()->transform, false);
  right->callback = [target] {
    if (target) target->RequestTurn(false);
  };
  left->SetEnable(true);  // shows the buttons' colour
  right->SetEnable(true);
  // The same three objects are placed in both layouts; no second set is made for the other
  // orientation.
  for (ScreenUi::Orientation o : {ScreenUi::Orientation::Landscape, ScreenUi::Orientation::Portrait}) {
    ui.Place(ui.Group(o, ScreenUi::Vertical::top, ScreenUi::Horizontal::center), hint);
    ui.Place(ui.Group(o, ScreenUi::Vertical::bottom, ScreenUi::Horizontal::left), left->GetGameObject());
    ui.Place(ui.Group(o, ScreenUi::Vertical::bottom, ScreenUi::Horizontal::right), right->GetGameObject());
  }
  ui.Layout()->Show(true);
}

void BuildTurnTest(Scene&) {
  GameObject* sun = GameObject::Create("Sun");
  sun->transform.SetRotation(Quat::Euler(50, -30, 0));
  sun->AddComponent<Light>()->color = Color::FromHex(0xFFF1DC);

  GameObject* ground = GameObject::Create("Sand");
  // Lowered by 0.01 so that the pad, left at height 0, lies above the sand and the two planes do
  // not flicker through each other.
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

  // --difficulty hard or extreme shows the hard-handling car with its preset's turn values.
  GameDifficulty difficulty = DifficultyOption();
  GameObject* car =
      Instantiate(TurnTestCarTemplate(IsHardHandling(difficulty) ? PlayerCarLook::Hard : PlayerCarLook::Easy));
  // The preset overwrites the template's turn values on this one car before its first turn.
  if (auto* controller = car->GetComponent<TurnTestController>()) {
    const LevelDifficulty& preset = LevelDifficulty::GetLevelDifficulty(difficulty);
    controller->turnDirectionPreset = preset.playerCarTurnDirectionPreset;
    controller->turnDirectionAnimPercent = preset.playerCarTurnDirectionAnimPercent;
  }
  GameObject* directorObject = GameObject::Create("TurnTestDirector");
  auto* director = directorObject->AddComponent<TurnTestDirector>();
  director->car = car->GetComponent<TurnTestController>();
  // Off when the option is missing; a value other than "off" turns it on.
  director->autoTurn = LaunchOptions::Get("autoturn", "off") != "off";
  BuildScreenUi(*director);
}

}  // namespace

void RegisterTurnTestScene(Engine& engine) {
  engine.RegisterScene("TurnTest", [](Scene& scene) {
    // Skids, crashes and clicks go through the sound manager; the scene may be the first.
    if (!SoundManager::instance) CreateSoundManager();
    BuildTurnTest(scene);
  });
}

}  // namespace mr
