/*
 * Plays the tutorial as one fixed script: Start builds the level, FadeInComplete sets it going,
 * and the coroutine TutorialRoutine walks through its numbered steps. Handlers for messages,
 * camera moves, the left button, triggers, the key and the end point raise flags, and the routine
 * sleeps in WaitUntil until the flag it needs is up. A flag used by several steps must be lowered
 * before the action that raises it again, or the next wait ends at once. Dialogs run beside the
 * script, and DialogHided leads out of the scene.
 */
#include "game/level_play/tutorial_scene_manager.h"

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/text_label.h"
#include "game/cars/player_car_controller_easy.h"
#include "game/chase/police_car_controller.h"
#include "game/core/game_manager.h"
#include "game/core/scene_changer.h"
#include "game/core/sound_manager.h"
#include "game/level_data/level_config.h"
#include "game/level_data/level_difficulty.h"
#include "game/level_play/camera_position.h"
#include "game/level_play/camera_position_switcher.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/level_map_generator.h"
#include "game/map/map_block.h"
#include "game/map/turn_zone_controller.h"
#include "game/ui/back_key.h"
#include "game/ui/camera_setting.h"
#include "game/ui/dialog_box.h"
#include "game/ui/dialog_box_manager.h"
#include "game/ui/layout_object.h"
#include "game/ui/localization_manager.h"
#include "game/ui/screen_layout.h"
#include "game/ui/screen_layout_host.h"
#include "game/ui/toast_message_box.h"
#include "game/ui/turn_button.h"

namespace mr {
namespace {

constexpr int TUTORIAL_POLICE_CARS = 3;
// With PoliceCarSpawner's order + distance, the three cars start 2, 3 and 4 cells behind the
// player.
constexpr int TUTORIAL_POLICE_MIN_DISTANCE = 2;
/// The script's last step; Step() reads one more once it has ended.
constexpr int LAST_STEP = 14;

// The cast gives null both for a car of another kind and for no car at all, so either case ends in
// this error instead of a null access in the script.
PlayerCarController_Easy& EasyCar(PlayerCarController* car) {
  auto* easy = dynamic_cast<PlayerCarController_Easy*>(car);
  if (!easy) throw Error("invalid cast: the tutorial's player car is not the easy-handling car");
  return *easy;
}

}  // namespace

// Builds the level's config in code, so the tutorial can use the same car, speed and spawning code
// as a level without being an entry in the level data.
std::shared_ptr<LevelConfig> TutorialSceneManager::MakeTutorialLevelConfig() {
  LevelDesign design;
  design.mission = LevelMission::FindKey_PassEndPoint;
  design.policeCarConfigs.assign(TUTORIAL_POLICE_CARS, PoliceCarConfig{0, ChasingType::BehindChasing});
  design.policeCarMinDistance = TUTORIAL_POLICE_MIN_DISTANCE;
  return std::make_shared<LevelConfig>(LevelDifficulty::Easy(), design, 1, std::make_shared<LevelPerformance>(), 0,
                                       ScoreDesign(), true);
}

// Start-up ------------------------------------------------------------------------------------

void TutorialSceneManager::Start() {
  levelConfig = MakeTutorialLevelConfig();

  if (!mainCameraBlur) {
    if (GameObject* camera = GameObject::FindWithTag("MainCamera")) mainCameraBlur = camera->GetComponent<BlurEffect>();
  }
  if (!sceneChanger) sceneChanger = FindObjectOfType<SceneChanger>();
  if (SceneChanger* changer = sceneChanger.Get()) {
    // With a scene changer the script waits for the fade to end; without one, the last line of
    // Start makes the same call directly.
    changer->FadeInComplete.Subscribe(this, [this] { FadeInComplete(); });
  }
  screenOrientation = ui::ScreenOrientationOf(Device::ScreenWidth(), Device::ScreenHeight());
  if (!layoutHost && !uiCameraSetting) uiCameraSetting = UiCameraSettingFromTag();
  if (backgroundMusic && SoundManager::instance) SoundManager::instance->PlayBackgroundMusic(backgroundMusic);
  ListenToDialogs(
      dialogManager, "Tutorial", [this](ui::DialogBox* dialog) { DialogShown(dialog); },
      [this](ui::DialogBox* dialog, const std::string& result) { DialogHided(dialog, result); });

  // The map: the scene may have built it behind the loading screen.
  if (!mapGenerator) mapGenerator = FindObjectOfType<LevelMapGenerator>();
  if (!mapGenerator) throw Error("Tutorial: the scene has no map generator");
  if (!levelMap) levelMap = mapGenerator->GenerateLevelMap(tutorialMap);
  PrepareScreens();
  if (!camPosSwitcher) camPosSwitcher = FindObjectOfType<CameraPositionSwitcher>();
  if (!camPosSwitcher) throw Error("Tutorial: the scene has no camera position switcher");
  // Empties the rig so that the player's positions placed below are the first it holds; the script
  // adds its own markers later.
  camPosSwitcher->ClearCameraPositions();

  // The cars.
  GameObject* carObject = Instantiate(carTemplate_Easy);
  playerCar = carObject->GetComponent<PlayerCarController>();
  if (!playerCar) throw Error("Tutorial: the car template has no player car controller");
  const LevelDifficulty& preset = levelConfig->levelDifficulty;
  playerCar->maxSpeed = levelConfig->playerCarSpeed();
  playerCar->turnDirectionPreset = preset.playerCarTurnDirectionPreset;
  playerCar->turnDirectionAnimPercent = preset.playerCarTurnDirectionAnimPercent;
  playerCar->SetStartValues(this, turorialStartPoint.direction, turorialStartPoint.mapCoords);
  // Called after the player's car has its start values, because the spawner takes the car's
  // heading to find the cells behind it.
  SpawnPoliceCars(*levelConfig, turorialStartPoint.direction, turorialStartPoint.mapCoords);
  PlacePlayerCameraPositions(*camPosSwitcher, forwardPlayerCamPos.Get(), backwardPlayerCamPos.Get(),
                             turorialStartPoint.direction);
  // The first message is read where the tour will begin.
  if (CameraPosition* first = camPosSwitcher->GetCurrCameraPosition(); first && first->HasPosition()) {
    // The rig is set straight onto the first position, since the tour starts only after the first
    // message has been dismissed.
    camPosSwitcher->GetTransform().SetPosition(first->position());
    camPosSwitcher->GetTransform().SetRotation(first->rotation());
  }

  // The key on its fixed cell; the end point follows it.
  ClearItems();
  GameObject* holder = GameObject::Create("ItemHolder");
  holder->transform.SetPosition({0, 0, 0});
  itemHolder = holder;
  PlaceItem(*mapGenerator, "Key", ItemType::Key, *levelMap->GetMapCell(KEY_COORDS));

  // Named with its class on purpose: this scene overrides SetTurnButtonEnable with an empty body,
  // so a plain call would leave the buttons as they are.
  LevelSceneContract::SetTurnButtonEnable(false, false);
  if (!toastMessage) toastMessage = FindObjectOfType<ui::ToastMessageBox>();
  if (!toastMessage) throw Error("Tutorial: the scene has no toast message box");
  toastMessage->ToastShown = [this](ui::ToastMessageBox* box) { ToastShown(box); };
  // The script's message waits hang on this callback, so it must be in place before the first
  // ShowToast.
  toastMessage->ToastHided = [this](ui::ToastMessageBox* box) { ToastHided(box); };
  SetSigns(true, false);
  SetSigns(false, false);
  // A static member shared by all turn zones; the value stays set after this scene has ended.
  TurnZoneController::turnZoneShowUpCount = TURN_ZONE_SHOW_UP_COUNT;
  ReportSummary();
  if (!sceneChanger) FadeInComplete();  // nothing fades in: the tutorial shows at once
}

void TutorialSceneManager::PrepareScreens() {
  PrepareLevelScreens(miniMapCamera, miniMapObjects, layoutHost.Get(), uiCameraSetting, screenOrientation,
                      screenLayouts);
}

void TutorialSceneManager::FadeInComplete() {
  // The step leaves 0 below, before the routine starts, so a second report of a finished fade
  // cannot start a second script.
  if (step > 0) return;
  if (PlayerCarController* car = playerCar.Get()) {
    car->throttle = 1;
    car->didFirstTurn = true;
  }
  ForEachPoliceCar([](PoliceCarController& car) {
    car.throttle = 1;
    car.didFirstTurn = true;
  });
  // No countdown: the level starts at once.
  LevelStarted.Invoke();
  levelConfig->StartPlayingTime();
  step = 1;
  StartRoutine(TutorialRoutine());
}

// The script ------------------------------------------------------------------------------------

Routine TutorialSceneManager::TutorialRoutine() {
  // 1-2: the chase explained; dismissing it starts the camera tour and the cars together.
  PauseCars();
  // ToastHided raises this flag for whichever message closes, so it is lowered right before each
  // message that the script waits on.
  toastHided = false;
  ShowToast("tutorial.chase", true);
  co_await WaitUntil{[this] { return toastHided; }};
  step = 2;
  // Runs beside the script and is not awaited; the steps below do not depend on the light having
  // finished its turn.
  StartRoutine(SunRoutine());
  // Flag and subscription come before StartSwitcher, so that a tour ending at once is not missed
  // by the wait in step 3.
  camPosSwitcherStopped = false;
  camPosSwitcher->AutomaticModeStopped.Subscribe(this, [this](int index) { CamPosSwitcherStopped(index); });
  camPosSwitcher->StartSwitcher();
  ResumeCars();

  // 3: the turn zone ahead lit.
  step = 3;
  co_await WaitUntil{[this] { return camPosSwitcherStopped; }};
  {
    // The reference lives only in this block and is not kept across a co_await; step 8 looks the
    // car up again, in case it has changed or gone by then.
    PlayerCarController_Easy& car = EasyCar(playerCar.Get());
    car.turnPointBlock = car.GetTurningPointBlockAhead(car.GetMovingDirection());
    // With no turning block ahead nothing is lit and the script goes on.
    if (MapBlock* block = car.turnPointBlock.Get()) block->SwitchOnTurnZone(car.GetMovingDirection());
  }

  // 4-6: at the perfect-turn line the cars stop and the camera shows the zone.
  step = 4;
  co_await WaitUntil{[this] { return bestTurnTriggerEntered; }};
  if (CameraPosition* marker = turnZoneCamPos.Get()) SwitchCameraTo(*marker);
  step = 5;
  // The trigger's handler has already paused the cars, so the message appears over a still scene
  // once the camera has arrived.
  co_await WaitUntil{[this] { return camPosSwitched; }};
  toastHided = false;
  SetSigns(true, true);
  ShowToast("tutorial.turnZone", true);
  step = 6;
  co_await WaitUntil{[this] { return toastHided; }};
  SetSigns(true, false);
  SwitchCameraBack();

  // 7-8: the left button, the only one, until it is pressed.
  step = 7;
  co_await WaitUntil{[this] { return camPosSwitched; }};
  // Lowered before the button is enabled, so only a press made from here on ends the wait.
  leftTurnClicked = false;
  LevelSceneContract::SetTurnButtonEnable(true, false);
  ShowToast("tutorial.leftTurn", false);
  step = 8;
  co_await WaitUntil{[this] { return leftTurnClicked; }};
  // A fixed text: the tutorial computes no score and only shows what a turn would bring.
  if (TextLabel* label = scoreText.Get()) label->SetText(SCORE_AFTER_TURN);
  // This message was shown without a button, so the player cannot dismiss it and the script has
  // to.
  if (ui::ToastMessageBox* box = toastMessage.Get(); box && box->IsShowing()) box->HideToastMessage();
  // Still up from the first trigger. Left that way, BestTurnTriggerEntered would ignore the second
  // trigger and the wait of step 9 would end at once.
  bestTurnTriggerEntered = false;
  ResumeCars();
  // The real turn happens here; LeftTurnClicked only raises a flag. The cars are resumed first, so
  // the turn is given to a moving car.
  EasyCar(playerCar.Get()).TurnLeft();
  LevelSceneContract::SetTurnButtonEnable(false, false);
  ReportSummary();

  // 9-10: the second trigger: the key and the end point explained.
  step = 9;
  co_await WaitUntil{[this] { return bestTurnTriggerEntered; }};
  toastHided = false;
  ShowToast("tutorial.endPoint", true);
  step = 10;
  co_await WaitUntil{[this] { return toastHided; }};
  ResumeCars();

  // 11-13: the key taken, the camera shows the end point that appeared.
  step = 11;
  // keyObtained is never lowered in the script, so a key picked up before this wait is not lost:
  // the wait then ends at once.
  co_await WaitUntil{[this] { return keyObtained; }};
  SetSigns(false, true);
  // Taking the key does not stop the cars as a trigger does, so the script pauses them itself.
  PauseCars();
  // Without a marker no switch starts, and camPosSwitched is still up from the return in step 7,
  // so the wait below passes and the message shows from the current camera.
  if (CameraPosition* marker = endPointCamPos.Get()) SwitchCameraTo(*marker);
  step = 12;
  co_await WaitUntil{[this] { return camPosSwitched; }};
  toastHided = false;
  ShowToast("tutorial.keyObtained", true);
  step = 13;
  co_await WaitUntil{[this] { return toastHided; }};
  // The camera stays on the end point while the cars drive on, and returns only after the player
  // has passed it.
  ResumeCars();

  // 14: through the end point, watched from it: done.
  step = 14;
  co_await WaitUntil{[this] { return passedEndPoint; }};
  if (TextLabel* label = scoreText.Get()) label->SetText(SCORE_AFTER_END_POINT);
  SwitchCameraBack();
  dialogManager->ShowDialog(COMPLETE, LocalizationManager::Text("tutorial.complete"));
  // Becomes 15, which tells a finished script from one still waiting in step 14.
  step = LAST_STEP + 1;
  ReportSummary();
}

void TutorialSceneManager::ShowToast(const std::string& key, bool displayButton) {
  ui::ToastMessageBox* box = toastMessage.Get();
  if (!box) return;
  // Closing an open message can raise toastHided before the new one has been read. The script
  // avoids this by waiting for each message, or hiding it, before it shows the next.
  if (box->IsShowing()) box->HideToastMessage();
  box->ShowToastMessage(LocalizationManager::Text(key), displayButton);
  ReportSummary();
}

void TutorialSceneManager::SwitchCameraTo(CameraPosition& marker) {
  CameraPositionSwitcher& rig = *camPosSwitcher;
  // Lowered and subscribed before the switch is asked for, so a switch that completes at once is
  // still noticed. CamPosSwitched removes the subscription, which is why every switch subscribes
  // anew.
  camPosSwitched = false;
  // Room for one index only: each SwitchCameraTo needs its SwitchCameraBack before the next, or
  // the way back to the player's camera is lost.
  rememberedCamIndex = rig.GetCurrentCamIndex();
  // Added before camIndex is read below, so that the switch uses the index the marker has as part
  // of this rig.
  rig.AddCameraPosition(&marker);
  rig.CamPositionSwitched.Subscribe(this, [this](int index) { CamPosSwitched(index); });
  rig.SwitchToCamIndex(marker.camIndex);
}

void TutorialSceneManager::SwitchCameraBack() {
  CameraPositionSwitcher& rig = *camPosSwitcher;
  camPosSwitched = false;
  rig.CamPositionSwitched.Subscribe(this, [this](int index) { CamPosSwitched(index); });
  rig.SwitchToCamIndex(rememberedCamIndex);
}

// Turns the light by the share of game time elapsed, always from the rotation it had at the start,
// so the result does not depend on the frame rate: at half of SUN_TURN_SECONDS the factor is 0.5.
Routine TutorialSceneManager::SunRoutine() {
  GameObject* sun = directionalLight.Get();
  if (!sun) co_return;
  Quat from = sun->transform.Rotation();
  Quat to = Quat::Euler(directionalLightRotation);
  float start = Time::GameTime();
  while (Time::GameTime() - start < SUN_TURN_SECONDS) {
    // Looked up again after every frame, because the light may be destroyed while the routine
    // sleeps.
    if (GameObject* light = directionalLight.Get()) {
      light->transform.SetRotation(Quat::Slerp(from, to, (Time::GameTime() - start) / SUN_TURN_SECONDS));
    }
    co_await NextFrame{};
  }
  // The loop ends before its factor reaches 1, so the exact final rotation is set here.
  if (GameObject* light = directionalLight.Get()) light->transform.SetRotation(to);
}

// Runs beside the script after the end point. It clears away the police cars, signs, items and
// triggers but leaves the player's car active.
Routine TutorialSceneManager::EndPointClearing() {
  co_await WaitSeconds{END_POINT_CLEARING_DELAY};
  ForEachPoliceCar([](PoliceCarController& car) { car.GetGameObject()->SetActive(false); });
  SetSigns(false, false);
  ClearItems();
  for (GameObject* trigger : GameObject::FindGameObjectsWithTag("BestTurnTrigger"))
    Destroy(trigger);
}

// The first flag picks the group, the second switches it: (true, on) is for all turn zone signs,
// (false, on) for the single end point sign. Signs that are missing are skipped.
void TutorialSceneManager::SetSigns(bool turnZone, bool on) {
  if (turnZone) {
    for (const Ref<GameObject>& sign : turnZoneSigns) {
      if (GameObject* s = sign.Get()) s->SetActive(on);
    }
  } else if (GameObject* s = endPointSign.Get()) {
    s->SetActive(on);
  }
}

// Each frame ----------------------------------------------------------------------------------

void TutorialSceneManager::Update() {
  // The back key: an open dialog takes it first; otherwise it asks whether to quit.
  if (ui::BackKey::Take(nullptr) && !dialogManager->IsShowing()) WantToQuitTutorial();
  // On a desktop the arrow keys press the turn buttons, as a finger would: a disabled button
  // ignores the press, so the right arrow never reaches RightTurnClicked.
  if (Input::GetKeyDown(Key::Left)) {
    if (ui::TurnButton* button = leftTurnButton.Get()) button->OnTap();
  }
  if (Input::GetKeyDown(Key::Right)) {
    if (ui::TurnButton* button = rightTurnButton.Get()) button->OnTap();
  }
}

// The cars' reports ----------------------------------------------------------------------------

void TutorialSceneManager::LeftTurnClicked() { leftTurnClicked = true; }

void TutorialSceneManager::RightTurnClicked() {
  throw Error("Tutorial: RightTurnClicked is not implemented (the right turn button is never enabled)");
}

// Empty so that callers of the scene's own method cannot change the buttons; only the script does,
// through LevelSceneContract.
void TutorialSceneManager::SetTurnButtonEnable(bool, bool) {}

// The rating of a turn is not used, since the score label gets its texts from the script.
void TutorialSceneManager::Turned(MapBlock*, TurnQuality) {}

// This scene places only a key and an end point, so a report of any of these four items is treated
// as an error and not ignored.
void TutorialSceneManager::ObtainGold(GameObject*) { throw Error("Tutorial: ObtainGold is not implemented"); }
void TutorialSceneManager::ObtainBanana(GameObject*) { throw Error("Tutorial: ObtainBanana is not implemented"); }
void TutorialSceneManager::ObtainCoin(GameObject*) { throw Error("Tutorial: ObtainCoin is not implemented"); }
void TutorialSceneManager::ObtainDiamond(GameObject*) { throw Error("Tutorial: ObtainDiamond is not implemented"); }

void TutorialSceneManager::BestTurnTriggerEntered() {
  // A trigger touched again (the car rolling on after a resume) is not a new step of the script.
  if (bestTurnTriggerEntered || isPaused) return;
  // Counts accepted triggers only; touches turned away above do not show in the summary.
  ++bestTurnTriggers;
  PauseCars();
  bestTurnTriggerEntered = true;
  ReportSummary();
}

void TutorialSceneManager::GotKey(GameObject* keyObject) {
  // Only the first report counts; a second one would place another end point on the same cell.
  if (keyObtained) return;
  keyObtained = true;
  if (mapGenerator)
    PlaceItem(*mapGenerator, "EndPoint2x2", ItemType::EndPoint, *levelMap->GetMapCell(END_POINT_COORDS));
  if (keyObject) keyObject->SetActive(false);
  ReportSummary();
}

void TutorialSceneManager::PassedEndPoint() {
  // Keeps a repeated report from starting a second clearing routine.
  if (passedEndPoint) return;
  StartRoutine(EndPointClearing());
  passedEndPoint = true;
  ReportSummary();
}

// Buttons and dialogs --------------------------------------------------------------------------

void TutorialSceneManager::WantToQuitTutorial() {
  if (leaving || dialogManager->IsShowing()) return;
  // Paused and not hidden: hiding would raise toastHided and let the script move on while the
  // player is still deciding. DialogHided resumes the message if the player stays.
  if (ui::ToastMessageBox* box = toastMessage.Get(); box && box->IsShowing()) box->PauseMessage();
  dialogManager->ShowDialog(CONFIRM, LocalizationManager::Text("tutorial.confirmQuit"));
  ReportSummary();
}

void TutorialSceneManager::DialogShown(ui::DialogBox*) { ReportSummary(); }

void TutorialSceneManager::DialogHided(ui::DialogBox* dialog, const std::string& result) {
  if (!dialog) return;
  const std::string& name = dialog->dialogName;
  // The closing dialog leaves whatever its result, the quit dialog only on OK. Both mark the
  // tutorial as completed, so a player who quits early is recorded like one who finished.
  if ((name == CONFIRM && result == ui::DialogBox::OK) || name == COMPLETE) {
    if (GameManager* game = GameManager::instance) {
      game->gameSettings.completeTutorial = true;
      game->SaveGameSettings();
    }
    GoToMainScene();
  } else if (name == CONFIRM) {
    if (ui::ToastMessageBox* box = toastMessage.Get(); box && box->IsPaused()) box->ResumeMessage();
  }
  ReportSummary();
}

void TutorialSceneManager::ToastShown(ui::ToastMessageBox*) {}

void TutorialSceneManager::ToastHided(ui::ToastMessageBox*) { toastHided = true; }

void TutorialSceneManager::CamPosSwitcherStopped(int) {
  camPosSwitcherStopped = true;
  // One report is enough, so the subscription made in step 2 is dropped here.
  if (CameraPositionSwitcher* rig = camPosSwitcher.Get()) rig->AutomaticModeStopped.Unsubscribe(this);
}

void TutorialSceneManager::CamPosSwitched(int) {
  camPosSwitched = true;
  // Ends the subscription made for this one switch; without it each further switch would add
  // another.
  if (CameraPositionSwitcher* rig = camPosSwitcher.Get()) rig->CamPositionSwitched.Unsubscribe(this);
}

void TutorialSceneManager::GoToMainScene() {
  // Leaving takes time while the music and screen fade, so further calls in the meantime must not
  // start it again.
  if (leaving) return;
  leaving = true;
  if (SoundManager* sound = SoundManager::instance) sound->FadeOutBackgroundMusic(1);
  ForEachPoliceCar([](PoliceCarController& car) { car.FadeOutSiren(0.5f); });
  if (SceneChanger* changer = sceneChanger.Get()) {
    // The changer fades before it loads; without one the scene is loaded directly.
    changer->FadeToScene("Main");
  } else {
    Engine::Current().LoadScene("Main");
  }
}

void TutorialSceneManager::SoundButtonClicked(bool on) { SwitchSoundEffects(on); }

void TutorialSceneManager::MusicButtonClicked(bool on) { SwitchMusic(on, backgroundMusic); }

// Reports ----------------------------------------------------------------------------------------

std::string TutorialSceneManager::ShowingDialog() const {
  const ui::DialogBoxManager* dialogs = dialogManager.Get();
  if (!dialogs) return "";
  for (const char* name : {CONFIRM, COMPLETE}) {
    // The dictionary is checked first, so IsShowing is asked only about dialogs that are
    // registered. If both were showing, the quit dialog would be the one named.
    if (dialogs->dialogDictionary.count(name) && dialogs->IsShowing(name)) return name;
  }
  return "";
}

void TutorialSceneManager::OnApplicationQuit() { ReportSummary(); }

// Writes the whole state each time and not just what changed, so callers need not know which
// values they touched. Without a current engine it does nothing.
void TutorialSceneManager::ReportSummary() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return;
  engine->SetSummaryValue("tutorial_step", std::to_string(step));
  engine->SetSummaryValue("tutorial_triggers", std::to_string(bestTurnTriggers));
  engine->SetSummaryValue("tutorial_key", keyObtained ? "1" : "0");
  engine->SetSummaryValue("tutorial_end_point", passedEndPoint ? "1" : "0");
  // The turn buttons' states, left then right: "10" while the left one is the one enabled.
  engine->SetSummaryValue("tutorial_buttons",
                          std::string(IsLeftTurnButtonEnable() ? "1" : "0") + (IsRightTurnButtonEnable() ? "1" : "0"));
  // Read back from the label, so the summary holds the text the player sees; with no label it is
  // "0".
  engine->SetSummaryValue("score", scoreText ? scoreText->Text() : "0");
  std::string showing = ShowingDialog();
  engine->SetSummaryValue("dialog", showing.empty() ? "none" : showing);
  engine->SetSummaryValue("caught", playerCar && playerCar->isCaught ? "1" : "0");
}

}  // namespace mr
