#include "game/content/scenes/tutorial_scene.h"

#include <memory>
#include <string>

#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/device.h"
#include "engine/platform/launch_options.h"
#include "engine/render/layers.h"
#include "engine/render/text_label.h"
#include "game/content/art/tutorial_signs.h"
#include "game/content/scenes/chase_camera.h"
#include "game/content/scenes/game_ui_wiring.h"
#include "game/content/scenes/level_map_build.h"
#include "game/content/scenes/localized_label.h"
#include "game/content/scenes/scene_fade.h"
#include "game/content/scenes/screen_ui.h"
#include "game/content/scenes/startup_scene.h"
#include "game/content/templates/car_templates.h"
#include "game/content/templates/level_hud.h"
#include "game/content/templates/map_templates.h"
#include "game/content/templates/police_car_template.h"
#include "game/content/templates/ui_dialogs.h"
#include "game/core/game_manager.h"
#include "game/core/persistent_managers.h"
#include "game/core/scene_changer.h"
#include "game/level_play/camera_position.h"
#include "game/level_play/camera_position_switcher.h"
#include "game/level_play/clock.h"
#include "game/level_play/tutorial_auto_player.h"
#include "game/level_play/tutorial_scene_manager.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"
#include "game/ui/button.h"
#include "game/ui/dialog_box.h"
#include "game/ui/dialog_box_manager.h"
#include "game/ui/layout_object.h"
#include "game/ui/screen_layout.h"
#include "game/ui/screen_layout_host.h"
#include "game/ui/toast_message_box.h"
#include "game/ui/turn_button.h"

namespace mr {
namespace {

constexpr const char* TUTORIAL_MAP = "TutorialMap.csv";
/// The fixed start: column 19 heading up the map towards the crossing at row 17.
const StartPoint TUTORIAL_START{{19, 29}, Vec3::Forward()};
/// The crossing of the one left turn, and the cell of the second stop on the road after it.
constexpr Vec2i TURN_CROSSING{19, 17};
constexpr Vec2i SECOND_STOP{17, 17};
/// Where the sun turns to while the tour shows the town: low in the west, long shadows.
constexpr Vec3 SUN_TUTORIAL_ANGLES{28, 250, 0};
/// The perfect-turn line lies this far before the crossing's centre (the turn zone's centre,
/// in cells), and the trigger that stops the car there is this deep.
constexpr float PERFECT_LINE_LEAD = 0.25f;
constexpr float TRIGGER_DEPTH = 0.1f;
constexpr float TRIGGER_HEIGHT = 1.0f;
/// The message box's type size and line width, in the UI's units.
constexpr float TIP_TEXT_SIZE = 0.36f;
constexpr float TIP_WRAP_WIDTH = 13.2f;
/// The band the box is laid out for: the longest lesson, seven lines, with its button.
constexpr Vec3 TIP_BOX_SIZE{14.2f, 3.9f, 1};

/// A "BestTurnTrigger" across the road: its near face at `at`, facing a car heading `heading`.
GameObject* BestTurnTrigger(const std::string& name, const Vec3& at, const Vec3& heading, float roadWidth) {
  GameObject* trigger = GameObject::Create(name);
  trigger->SetTag("BestTurnTrigger");
  trigger->transform.SetPosition(at + heading * (TRIGGER_DEPTH / 2));
  auto* box = trigger->AddComponent<BoxCollider>();
  box->SetCenter({0, TRIGGER_HEIGHT / 2, 0});
  bool alongZ = heading.z != 0;
  box->SetSize(alongZ ? Vec3(roadWidth, TRIGGER_HEIGHT, TRIGGER_DEPTH)
                      : Vec3(TRIGGER_DEPTH, TRIGGER_HEIGHT, roadWidth));
  box->SetTrigger(true);
  return trigger;
}

/// Aims a placed view at its target for the way the screen is held: upright, where the mini map
/// takes the bottom middle, it looks at a point nearer the camera so the target sits higher.
class PlacedViewFraming : public Behaviour {
 public:
  Vec3 from;
  Vec3 target;
  void Start() override { Apply(true); }
  void LateUpdate() override { Apply(false); }

 private:
  void Apply(bool always) {
    bool upright = Device::ScreenHeight() > Device::ScreenWidth();
    if (!always && upright == wasUpright) return;
    wasUpright = upright;
    Vec3 towardCamera = Vec3(from.x - target.x, 0, from.z - target.z);
    float reach = towardCamera.Magnitude();
    Vec3 aim = upright && reach > 0 ? target + towardCamera * UPRIGHT_AIM_SHARE : target;
    GetTransform().SetPosition(from);
    GetTransform().SetRotation(Quat::LookRotation((aim - from).Normalized()));
  }
  /// The share of the way back towards the camera that the upright view aims at.
  static constexpr float UPRIGHT_AIM_SHARE = 0.35f;
  bool wasUpright = false;
};

/// A placed view of `target` from `from`, reached by gliding there and back.
CameraPosition* PlacedView(const std::string& name, const Vec3& from, const Vec3& target) {
  GameObject* object = GameObject::Create(name);
  auto* framing = object->AddComponent<PlacedViewFraming>();
  framing->from = from;
  framing->target = target;
  object->transform.SetPosition(from);
  object->transform.SetRotation(Quat::LookRotation((target - from).Normalized()));
  auto* view = object->AddComponent<CameraPosition>();
  view->switchMethodToNext = CameraSwitchMethod::Lerp;
  view->switchDuration = 1.2f;
  view->nearClipPlane = 0.5f;
  return view;
}

/// A sign's words in the world (the world camera's layer), in the player's language; pitch lays
/// them on the ground.
void SignText(Transform& sign, const std::string& key, const Color& color, const Vec3& at, float size, float pitch) {
  TextLabel* text = CreateLocalizedText(&sign, "SignText", key, size, color, TextAnchor::MiddleCenter, at);
  text->GetGameObject()->SetLayer(Layers::DEFAULT);
  text->GetTransform().SetLocalEulerAngles({pitch, 0, 0});
}

/// The pieces that stand on the map: triggers, signs and views, once the map is built.
void PlaceOnMap(const LevelMap& map, TutorialSceneManager& tutorial) {
  const float u = map.mapCellUnit;
  Vec3 crossing = map.GetMapCellPosition(TURN_CROSSING);
  Vec3 heading = TUTORIAL_START.direction;
  Vec3 perfectLine = crossing - heading * (PERFECT_LINE_LEAD * u);
  BestTurnTrigger("BestTurnTrigger_Turn", perfectLine, heading, u);
  BestTurnTrigger("BestTurnTrigger_Key", map.GetMapCellPosition(SECOND_STOP), Vec3::Left(), u);

  // The signs: the line across the lane and an arrow board at the right of the road pointing left.
  GameObject* line = CreatePerfectTurnLine(perfectLine, 0, u * 0.8f);
  GameObject* arrow = CreateTurnArrowSign(crossing + Vec3(u * 0.62f, 0, -u * 0.62f), 0);
  tutorial.turnZoneSigns = {Ref<GameObject>(line), Ref<GameObject>(arrow)};
  SignText(arrow->transform, "tutorial.turnZoneSign", Color::FromHex(0x2A3147), {0, 1.25f, -0.05f}, 0.12f, 0);
  // Painted on the crossing just past the line, where the stopped car leaves it in view.
  SignText(line->transform, "tutorial.perfectTurnLine", Color::FromHex(0xF4F1E8), {0, 0.04f, u * 0.22f}, 0.16f, 90);
  Vec3 endPoint = map.GetMapCellPosition(TutorialSceneManager::END_POINT_COORDS);
  // The flag faces the way the end point's view looks from.
  GameObject* flag = CreateFinishFlagSign(endPoint + Vec3(0, 0, u * 0.62f), 90);
  SignText(flag->transform, "tutorial.endPointSign", Color::FromHex(0xFFC83D), {0.6f, 3.45f, 0}, 0.22f, 0);
  tutorial.endPointSign = flag;

  // The views: the turn zone from high over the road behind the car, the end point from high over the road
  // towards the key, so the car's run to it shows.
  tutorial.turnZoneCamPos = PlacedView("TurnZoneCamPos", crossing + Vec3(u * 0.4f, u * 3.4f, -u * 2.8f),
                                       perfectLine + Vec3(-u * 0.4f, 0, u * 0.3f));
  tutorial.endPointCamPos =
      PlacedView("EndPointCamPos", endPoint + Vec3(-u * 3.0f, u * 2.6f, u * 0.6f), endPoint + Vec3(u * 2.0f, 0, 0));
}

void BuildTutorialScene(Scene& scene) {
  PersistentManagers made;
  if (!GameManager::instance) made = CreatePersistentManagers(LaunchManagerOptions());
  GameManager* game = GameManager::instance ? GameManager::instance : made.gameManager;

  ChaseCamera chase = CreateChaseCamera();
  ChaseCameraFraming* framing = chase.framing;
  CameraPositionSwitcher* rig = chase.rig;

  GameObject* generator = CreateMapGenerator();

  // The level screen without what a tutorial does not count (the pause, the level's number,
  // the bonus, the best record), the message box, the two dialogs and the fade.
  ScreenUi ui("TutorialScreen");
  UiWiring wiring = GameUiWiring(game);
  LevelHud hud = CreateLevelHud(ui, wiring);
  for (TextLabel* unused : {hud.levelNoText, hud.bonusRateText, hud.bestRecordText, hud.timerText}) {
    if (unused) unused->GetGameObject()->SetActive(false);
  }
  for (TextLabel* label : ui.Screen()->GetComponentsInChildren<TextLabel>(true)) {
    if (label->GetGameObject()->Name() == "LevelCaption") label->GetGameObject()->SetActive(false);
  }
  if (hud.clock) hud.clock->GetGameObject()->SetActive(false);
  if (hud.pauseButton) hud.pauseButton->GetGameObject()->SetActive(false);
  if (hud.levelText) hud.levelText->SetText(LocalizedTextNow("menu.tutorial"));
  if (hud.scoreText) hud.scoreText->SetText("0");
  if (hud.coinText) hud.coinText->SetText(std::to_string(game ? game->gameSettings.coins : 0));
  ui::ToastMessageBox* tip = CreateTipBox(ui, LocalizedTextNow("common.ok"), TIP_BOX_SIZE.x, TIP_BOX_SIZE.y);
  tip->button->buttonName = "TipButton";
  // The lessons are long: a wide box in smaller type, so that each line the script writes is one
  // line on the screen and the box stays on it both ways up.
  if (TextLabel* text = tip->toastText.Get()) {
    text->SetFontSize(TIP_TEXT_SIZE);
    text->SetWrapWidth(TIP_WRAP_WIDTH);
  }
  ui::DialogBox* confirm = CreateConfirmDialog(ui);
  DialogSpec complete{TutorialSceneManager::COMPLETE,
                      DialogSpec::Kind::Text,
                      LocalizedTextNow("tutorial.completeTitle"),
                      "",
                      {{LocalizedTextNow("common.ok"), ui::DialogBox::OK, ButtonLook::Primary}},
                      3};
  ui::DialogBox* completeDialog = CreateDialog(ui, complete);
  for (GameObject* over : {tip->GetGameObject(), confirm->GetGameObject(), completeDialog->GetGameObject()})
    wiring.Wire(over);
  ui.Layout()->Show(false);
  SceneChanger* fade = CreateSceneFade(*ui.UiCamera());

  GameObject* managerObject = GameObject::Create("TutorialSceneManager");
  managerObject->AddComponent<ui::DialogBoxManager>();
  auto* manager = managerObject->AddComponent<TutorialSceneManager>();
  manager->tutorialMap = TUTORIAL_MAP;
  manager->turorialStartPoint = TUTORIAL_START;
  manager->directionalLightRotation = SUN_TUTORIAL_ANGLES;
  manager->mapGenerator = generator->GetComponent<LevelMapGenerator>();
  manager->carTemplate_Easy = PlayerCarEasyTemplate();
  manager->carTemplate_Hard = PlayerCarHardTemplate();
  manager->policeCarTemplate = PoliceCarTemplate();
  manager->camPosSwitcher = rig;
  manager->forwardPlayerCamPos = ChaseView("ForwardPlayerCamPos");
  manager->backwardPlayerCamPos = ChaseView("BackwardPlayerCamPos");
  for (const Ref<CameraPosition>& chase : {manager->forwardPlayerCamPos, manager->backwardPlayerCamPos}) {
    chase->switchMethodToNext = CameraSwitchMethod::Lerp;
    chase->switchDuration = 1.2f;
  }
  framing->forward = manager->forwardPlayerCamPos;
  framing->backward = manager->backwardPlayerCamPos;
  manager->sceneChanger = fade;
  manager->layoutHost = ui.Host();
  manager->toastMessage = tip;
  manager->steeringWheel = hud.steeringWheel;
  manager->leftTurnButton = hud.leftTurnButton;
  manager->rightTurnButton = hud.rightTurnButton;
  manager->scoreText = hud.scoreText;
  for (ui::LayoutObject* place : hud.miniMapPlaces)
    manager->miniMapObjects.emplace_back(place);

  Ref<TutorialSceneManager> tutorial(manager);
  Ref<ui::ToastMessageBox> tipRef(tip);
  tip->button->callback = [tipRef] {
    if (tipRef && tipRef->IsShowing()) tipRef->HideToastMessage();
  };
  hud.quitButton->callback = [tutorial] {
    if (tutorial) tutorial->WantToQuitTutorial();
  };
  hud.leftTurnButton->callback = [tutorial] {
    if (tutorial) tutorial->LeftTurnClicked();
  };
  hud.rightTurnButton->callback = [tutorial] {
    if (tutorial) tutorial->RightTurnClicked();
  };
  // A scripted player (--input) follows the lessons itself; the bot plays only the levels.
  if (LaunchOptions::Has("autoplay") && !LaunchOptions::Has("input")) {
    managerObject->AddComponent<TutorialAutoPlayer>()->scene = manager;
  }
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->IgnoreLayerCollision(Layers::UI, Layers::DEFAULT);

  // Behind the loading screen: the music, the map, the desert round it with the sun the script
  // turns, the pieces on the map and the mini map's camera.
  LevelMapBuild steps;
  steps.loadMusic = [tutorial] {
    if (tutorial) tutorial->backgroundMusic = SoundLibrary::Get("music");
  };
  steps.mapFile = [tutorial] { return tutorial->tutorialMap; };
  steps.built = [tutorial](LevelMap& map, GameObject& desert) {
    if (!tutorial) return;
    if (Transform* sun = desert.transform.Find("Sun")) tutorial->directionalLight = sun->GetGameObject();
    PlaceOnMap(map, *tutorial);
  };
  AddLevelMapBuildSteps(scene, Ref<LevelSceneManager>(manager), Ref<MiniMapFrame>(hud.miniMap), std::move(steps));
}

}  // namespace

void RegisterTutorialScene(Engine& engine) {
  engine.RegisterScene("Tutorial", [](Scene& scene) { BuildTutorialScene(scene); });
}

}  // namespace mr
