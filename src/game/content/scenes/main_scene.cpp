#include "game/content/scenes/main_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/sound_library.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"
#include "game/content/art/desert_environment.h"
#include "game/content/scenes/localized_label.h"
#include "game/content/scenes/scene_fade.h"
#include "game/content/scenes/screen_ui.h"
#include "game/content/scenes/startup_scene.h"
#include "game/content/templates/map_templates.h"
#include "game/core/scene_changer.h"
#include "game/core/sound_manager.h"
#include "game/level_play/camera_position.h"
#include "game/level_play/camera_position_switcher.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"
#include "game/map/level_map_loader.h"
#include "game/ui/screen_layout.h"
#include "game/ui/screen_layout_host.h"

namespace mr {
namespace {

constexpr const char* MAIN_SCENE_MAP = "DesertMap_02.csv";

/// Starts the backdrop's tour and the music once the scene shows; Escape quits.
class MainPlaceholderScene : public Behaviour {
 public:
  Ref<SceneChanger> sceneChanger;
  Ref<CameraPositionSwitcher> camPosSwitcher;
  AudioClipPtr backgroundMusic;
  Ref<ui::ScreenLayoutHost> layoutHost;

  void Start() override {
    // Labels that took their texts only now are measured again.
    if (ui::ScreenLayoutHost* host = layoutHost.Get()) host->PrepareLayouts();
    if (SoundManager* sound = SoundManager::instance) sound->PlayBackgroundMusic(backgroundMusic);
    if (sceneChanger) {
      sceneChanger->FadeInComplete.Subscribe(this, [this] { StartTour(); });
    } else {
      StartTour();
    }
  }
  void Update() override {
    if (Input::BackPressed()) Application::Quit();
  }

 private:
  void StartTour() {
    if (CameraPositionSwitcher* rig = camPosSwitcher.Get(); rig && !rig->camPositions.empty()) rig->StartSwitcher();
  }
};

/// What the build steps hand on to each other.
struct MainBuild {
  Ref<LevelMapGenerator> generator;
  std::shared_ptr<LevelMapConfig> config;
  Ref<LevelMap> map;
  Ref<Camera> camera;
  Ref<CameraPositionSwitcher> rig;
};

/// Four views from the corners, high and low in turn, each gliding to the next round the town.
void PlaceTour(const LevelMap& map, CameraPositionSwitcher& rig) {
  const float w = static_cast<float>(map.mapSize.x) * map.mapCellUnit;
  const float h = static_cast<float>(map.mapSize.y) * map.mapCellUnit;
  const float radius = std::max(w, h) * 0.62f;
  for (int i = 0; i < 4; ++i) {
    GameObject* marker = GameObject::Create("TourView" + std::to_string(i));
    float angle = 45.0f + 90.0f * static_cast<float>(i);
    float height = i % 2 == 0 ? radius * 0.55f : radius * 0.32f;
    Vec3 at = Quat::Euler(0, angle, 0) * Vec3(0, 0, -radius) + Vec3(0, height, 0);
    marker->transform.SetPosition(at);
    marker->transform.SetRotation(Quat::LookRotation((Vec3(0, 0, 0) - at).Normalized()));
    auto* view = marker->AddComponent<CameraPosition>();
    view->stayingTime = 2.5f;
    view->switchMethodToNext = CameraSwitchMethod::Slerp;
    view->switchDuration = 6;
    view->nearClipPlane = 0.5f;
    rig.AddCameraPosition(view);
  }
}

void BuildMainScene(Scene& scene) {
  EnsurePersistentManagers();
  auto build = std::make_shared<MainBuild>();

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetFieldOfView(50);
  cameraObject->transform.SetPosition({0, 120, -160});
  cameraObject->transform.SetEulerAngles({35, 0, 0});
  build->camera = camera;
  auto* rig = cameraObject->AddComponent<CameraPositionSwitcher>();
  rig->switchType = CameraPositionSwitcher::SwitchType::Automatic;
  rig->circulation = CameraPositionSwitcher::Circulation::On;
  build->rig = rig;

  // The game's name at the top, the note at the bottom, both ways up; the labels have their
  // texts now (the table is ready once the first scene has run), so the layout measures them.
  ScreenUi ui("MainScreen");
  const Color text = Color::FromHex(0xFFF6E4);
  TextLabel* title = CreateLocalizedLabel(ui, "Title", "app.title", 0.8f, text, true);
  TextLabel* note = CreateLocalizedLabel(ui, "PlaceholderNote", "main.placeholder", 0.3f, text, true);
  note->SetWrapWidth(8.4f);
  for (ScreenUi::Orientation o : {ScreenUi::Orientation::Landscape, ScreenUi::Orientation::Portrait}) {
    ui.Place(ui.Group(o, ScreenUi::Vertical::top, ScreenUi::Horizontal::center), title->GetGameObject(), 1, 20);
    ui.Place(ui.Group(o, ScreenUi::Vertical::bottom, ScreenUi::Horizontal::center), note->GetGameObject(), 1, 20);
  }
  ui.Layout()->Show(true);
  SceneChanger* fade = CreateSceneFade(*ui.UiCamera());

  GameObject* director = GameObject::Create("MainSceneManager");
  auto* manager = director->AddComponent<MainPlaceholderScene>();
  manager->sceneChanger = fade;
  manager->camPosSwitcher = rig;
  manager->layoutHost = ui.Host();
  Engine::Current().SetSummaryValue("map", MAIN_SCENE_MAP);

  // The heavy part, a slice per frame behind the loading screen: music, templates, map, desert
  // (weighed by what each costs).
  Ref<MainPlaceholderScene> scenery(manager);
  scene.AddBuildStep(1, [scenery] {
    if (scenery) scenery->backgroundMusic = SoundLibrary::Get("menu_music");
  });
  scene.AddBuildStep(1, [build] {
    GameObject* generator = CreateMapGenerator();
    build->generator = generator->GetComponent<LevelMapGenerator>();
    build->config =
        std::make_shared<LevelMapConfig>(generator->GetComponent<LevelMapLoader>()->LoadLevelMap(MAIN_SCENE_MAP));
  });
  scene.AddBuildStep(5, [build] {
    if (!build->generator || !build->config || !Scene::Building()) return;
    build->map = build->generator->GenerateLevelMapInSteps(build->config, *Scene::Building(), 1);
  });
  scene.AddBuildStep(1, [build] {
    LevelMap* map = build->map.Get();
    Camera* camera = build->camera.Get();
    if (!map || !camera) return;
    DesertEnvironment::Create(*map);
    DesertEnvironment::SetUpWorldCamera(*camera);
    if (CameraPositionSwitcher* rig = build->rig.Get()) PlaceTour(*map, *rig);
  });
}

}  // namespace

void RegisterMainScene(Engine& engine) {
  engine.RegisterScene("Main", [](Scene& scene) { BuildMainScene(scene); });
}

}  // namespace mr
