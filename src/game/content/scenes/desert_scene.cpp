/*
 * Assembles the playable desert level and registers it under the name "Desert". The builder
 * creates the camera rig, the map generator, the level screen and the fade, hands them to one
 * DesertSceneManager through its fields, and then points the buttons and switches at that manager.
 * The map is not built on the spot: the steps at the end are given to the scene to run behind the
 * loading screen, and the map file is drawn when its step runs. Callbacks and steps run after the
 * builder has returned, so they hold the manager through a Ref captured by value.
 */
#include "game/content/scenes/desert_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/launch_options.h"
#include "engine/render/layers.h"
#include "game/content/scenes/chase_camera.h"
#include "game/content/scenes/game_ui_wiring.h"
#include "game/content/scenes/level_map_build.h"
#include "game/content/scenes/scene_fade.h"
#include "game/content/scenes/screen_ui.h"
#include "game/content/scenes/startup_scene.h"
#include "game/content/templates/car_templates.h"
#include "game/content/templates/level_dialogs.h"
#include "game/content/templates/level_hud.h"
#include "game/content/templates/map_templates.h"
#include "game/content/templates/police_car_template.h"
#include "game/content/templates/service_screens.h"
#include "game/content/templates/ui_dialogs.h"
#include "game/core/game_manager.h"
#include "game/core/persistent_managers.h"
#include "game/core/scene_changer.h"
#include "game/level_play/camera_position.h"
#include "game/level_play/camera_position_switcher.h"
#include "game/level_play/clock.h"
#include "game/level_play/desert_scene_manager.h"
#include "game/level_play/fail_dialog_box.h"
#include "game/level_play/level_auto_player.h"
#include "game/level_play/level_countdown.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"
#include "game/ui/button.h"
#include "game/ui/dialog_box_manager.h"
#include "game/ui/layout_object.h"
#include "game/ui/screen_layout.h"
#include "game/ui/screen_layout_host.h"
#include "game/ui/toast.h"
#include "game/ui/toggle_button.h"
#include "game/ui/turn_button.h"

namespace mr {
namespace {

const std::vector<std::string> DESERT_MAPS = {"DesertMap_01.csv", "DesertMap_02.csv", "DesertMap_03.csv",
                                              "DesertMap_04.csv", "DesertMap_05.csv", "DesertMap_06.csv"};

/// Seconds from the moment the level shows (and the cars roll) to the start: "Ready", then "Go!".
/// Every start point of the shipped maps has more straight road ahead than the fastest car covers
/// in this time, so no car reaches a wall before the level starts.
constexpr float LEVEL_START_SECONDS = 1.2f;

void BuildDesertScene(Scene& scene) {
  PersistentManagers made;
  // The managers last through scene changes, so they are made only when none is there yet. The
  // next line falls back on the returned pointer in case creation leaves the static instance
  // unset.
  if (!GameManager::instance) made = CreatePersistentManagers(LaunchManagerOptions());
  GameManager* game = GameManager::instance ? GameManager::instance : made.gameManager;

  // The chase camera, with its rig and the blur behind the results dialogs.
  ChaseCamera chase = CreateChaseCamera();
  GameObject* cameraObject = chase.object;
  ChaseCameraFraming* framing = chase.framing;
  CameraPositionSwitcher* rig = chase.rig;
  auto* blur = cameraObject->AddComponent<BlurEffect>();
  blur->keepPicture = true;
  // Starts switched off. The scene manager receives it below as mainCameraBlur, so the street is
  // sharp until something enables it.
  blur->SetEnabled(false);

  GameObject* generator = CreateMapGenerator();

  // The level screen, its dialogs, the toast and the ad card over it, and the fade.
  ScreenUi ui("LevelScreen");
  // The HUD, the dialogs, the service screens and the toast's sound all draw on this one wiring,
  // so it has to exist before any of them.
  UiWiring wiring = GameUiWiring(game);
  LevelHud hud = CreateLevelHud(ui, wiring);
  LevelDialogs dialogs = CreateLevelDialogs(ui, wiring);
  CreateToast(ui)->uiSound = wiring.uiSound;
  CreateServiceScreens(ui, wiring);
  ui.Layout()->Show(false);
  // Built on the screen's own camera, so the ScreenUi must come first.
  SceneChanger* fade = CreateSceneFade(*ui.UiCamera());

  GameObject* managerObject = GameObject::Create("DesertSceneManager");
  managerObject->AddComponent<ui::DialogBoxManager>();
  auto* manager = managerObject->AddComponent<DesertSceneManager>();
  manager->mapFiles = DESERT_MAPS;
  manager->mapGenerator = generator->GetComponent<LevelMapGenerator>();
  manager->carTemplate_Easy = PlayerCarEasyTemplate();
  manager->carTemplate_Hard = PlayerCarHardTemplate();
  manager->policeCarTemplate = PoliceCarTemplate();
  manager->levelStartSec = LEVEL_START_SECONDS;
  manager->mainCamera = cameraObject;
  manager->mainCameraBlur = blur;
  manager->camPosSwitcher = rig;
  manager->forwardPlayerCamPos = ChaseView("ForwardPlayerCamPos");
  manager->backwardPlayerCamPos = ChaseView("BackwardPlayerCamPos");
  // The framing takes the very views the manager was given instead of asking ChaseView again, so
  // both work with the same forward and backward positions.
  framing->forward = manager->forwardPlayerCamPos;
  framing->backward = manager->backwardPlayerCamPos;
  manager->sceneChanger = fade;
  manager->layoutHost = ui.Host();
  manager->steeringWheel = hud.steeringWheel;
  manager->leftTurnButton = hud.leftTurnButton;
  manager->rightTurnButton = hud.rightTurnButton;
  manager->levelText = hud.levelText;
  manager->levelNoText = hud.levelNoText;
  manager->scoreText = hud.scoreText;
  manager->bonusRateText = hud.bonusRateText;
  manager->timerText = hud.timerText;
  manager->bestRecordText = hud.bestRecordText;
  manager->coinText = hud.coinText;
  manager->clock = hud.clock;
  manager->countdown = hud.countdown;
  for (ui::LayoutObject* place : hud.miniMapPlaces)
    manager->miniMapObjects.emplace_back(place);
  manager->coinSFX = SoundLibrary::Get("coin");
  manager->goldSFX = SoundLibrary::Get("gold");
  manager->keySFX = SoundLibrary::Get("key");
  manager->countdownSFX = SoundLibrary::Get("countdown");
  manager->goSFX = SoundLibrary::Get("go");
  manager->completeSFX = SoundLibrary::Get("complete");
  manager->failSFX = SoundLibrary::Get("fail");
  // Falls back to 0 when the launch options name no level.
  manager->startLevel = LaunchOptions::GetInt("level", 0);
  std::string difficulty = LaunchOptions::Get("difficulty");
  // Raises the first letter only: "easy" becomes "Easy", while "HARD" stays as it is. An empty
  // option leaves the manager's own startDifficulty untouched. The cast to unsigned char is needed
  // because toupper is undefined for negative char values.
  if (!difficulty.empty()) {
    difficulty[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(difficulty[0])));
    manager->startDifficulty = difficulty;
  }

  // The buttons call the manager; the switches start from the stored settings.
  Ref<DesertSceneManager> level(manager);
  hud.pauseButton->callback = [level] {
    if (level) level->PauseButtonClicked();
  };
  hud.quitButton->callback = [level] {
    if (level) level->WantToQuitLevel();
  };
  hud.leftTurnButton->callback = [level] {
    if (level) level->LeftTurnClicked();
  };
  hud.rightTurnButton->callback = [level] {
    if (level) level->RightTurnClicked();
  };
  for (ui::ToggleButton* toggle : {dialogs.sound, dialogs.music}) {
    // Looks the game manager up when the switch asks, not while the scene is being built, and
    // passes the switch's name to find its setting. Without a manager the switch starts on.
    toggle->initialValue = [](const std::string& name) {
      return GameManager::instance ? GameManager::instance->GetToggleButtonInitialValue(name) : true;
    };
  }
  dialogs.sound->toggleCallBack = [level](bool on) {
    if (level) level->SoundButtonClicked(on);
  };
  dialogs.music->toggleCallBack = [level](bool on) {
    if (level) level->MusicButtonClicked(on);
  };
  if (LaunchOptions::Has("autoplay")) managerObject->AddComponent<LevelAutoPlayer>()->scene = manager;

  // The screen buttons' colliders must never meet the cars.
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->IgnoreLayerCollision(Layers::UI, Layers::DEFAULT);

  // Behind the loading screen: the music, the map (one of the list, drawn at random), the desert
  // round it and the mini map's camera.
  LevelMapBuild steps;
  // Loads the music as a step of its own, so the manager has no backgroundMusic from here until
  // this has run.
  steps.loadMusic = [level] {
    if (level) level->backgroundMusic = SoundLibrary::Get("music");
  };
  steps.mapFile = [level] {
    // The choice is both stored in the manager and returned to the map build, so one draw serves
    // both. A second call to GetRandomMapFile could name a different map.
    level->mapFile = level->GetRandomMapFile();
    return level->mapFile;
  };
  // The steps are moved away here, so fill in all of them before this call.
  AddLevelMapBuildSteps(scene, Ref<LevelSceneManager>(manager), Ref<MiniMapFrame>(hud.miniMap), std::move(steps));
}

}  // namespace

void RegisterDesertScene(Engine& engine) {
  // The builder runs when the scene is loaded, not at registration, so each load gets fresh
  // objects and a new random map.
  engine.RegisterScene("Desert", [](Scene& scene) { BuildDesertScene(scene); });
}

}  // namespace mr
