/*
 * Runs one level from the loaded scene to its end. Start settles the level's configuration, takes
 * or builds the map and places cars, cameras and items; when the fade ends, FadeInComplete sets
 * off the cars and the countdown, and Update then drives the timer. Turns, items, catches and the
 * end point are reported to methods here, which update levelConfig, the screen and the run record.
 * A catch or the end point leads to a dialog, and DialogHided chooses what follows. These steps
 * share levelConfig, isPaused and currStartSec.
 */
#include "game/level_play/desert_scene_manager.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/text_label.h"
#include "game/cars/player_car_controller.h"
#include "game/chase/police_car_controller.h"
#include "game/core/game_manager.h"
#include "game/core/scene_changer.h"
#include "game/core/sound_manager.h"
#include "game/level/item.h"
#include "game/level_data/level_config.h"
#include "game/level_data/level_config_manager.h"
#include "game/level_play/camera_position.h"
#include "game/level_play/camera_position_switcher.h"
#include "game/level_play/clock.h"
#include "game/level_play/fail_dialog_box.h"
#include "game/level_play/item_vanishing.h"
#include "game/level_play/level_countdown.h"
#include "game/level_play/level_run_record.h"
#include "game/level_play/level_texts.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"
#include "game/map/turn_zone_controller.h"
#include "game/ui/back_key.h"
#include "game/ui/camera_setting.h"
#include "game/ui/dialog_box.h"
#include "game/ui/dialog_box_manager.h"
#include "game/ui/layout_object.h"
#include "game/ui/localization_manager.h"
#include "game/ui/screen_layout.h"
#include "game/ui/screen_layout_host.h"
#include "game/ui/turn_button.h"

namespace mr {
namespace {

constexpr const char* PAUSE = "Pause";
constexpr const char* CONFIRM = "Confirm";
constexpr const char* FAIL = "Fail";
constexpr const char* NEXT_LEVEL = "NextLevel";
constexpr const char* DIALOG_NAMES[] = {PAUSE, CONFIRM, FAIL, NEXT_LEVEL};

/// Turn-zone show-ups that keep every zone transparent (the counter never gets this far down).
constexpr int TURN_ZONES_HIDDEN = 1000;

// Chooses between the two car templates: Hard and Extreme share the hard one, and other
// difficulties get the easy one.
bool IsHardHandling(GameDifficulty difficulty) {
  return difficulty == GameDifficulty::Hard || difficulty == GameDifficulty::Extreme;
}

/// "easy", "normal", ... as the command line spells them.
std::string LowerName(GameDifficulty difficulty) {
  std::string name = GameDifficultyName(difficulty);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

// Throws instead of returning null, so callers can use the result directly; code that can do
// without a manager tests GameManager::instance itself.
GameManager& Game() {
  if (!GameManager::instance)
    throw Error("Desert: there is no GameManager (the level needs the first scene's managers)");
  return *GameManager::instance;
}

}  // namespace

// Start-up ------------------------------------------------------------------------------------

void DesertSceneManager::Awake() { ReportSummary(); }

// The steps build on each other: the start options may replace the level, the texts read the
// level, and the start point from the map decides where the cars and cameras go. A required part
// that is absent throws, while optional ones such as labels, sounds and the scene changer are
// skipped.
void DesertSceneManager::Start() {
  // The main camera, its blur and the scene's fade.
  if (!mainCamera) mainCamera = GameObject::FindWithTag("MainCamera");
  if (GameObject* camera = mainCamera.Get(); camera && !mainCameraBlur) {
    mainCameraBlur = camera->GetComponent<BlurEffect>();
  }
  if (!sceneChanger) sceneChanger = FindObjectOfType<SceneChanger>();
  if (SceneChanger* changer = sceneChanger.Get()) {
    changer->FadeInComplete.Subscribe(this, [this] { FadeInComplete(); });
  }

  // The screen's shape and the UI camera's view.
  screenOrientation = ui::ScreenOrientationOf(Device::ScreenWidth(), Device::ScreenHeight());
  if (!layoutHost) uiCameraSetting = UiCameraSettingFromTag();
  if (backgroundMusic && SoundManager::instance) SoundManager::instance->PlayBackgroundMusic(backgroundMusic);

  // The dialogs.
  ui::DialogBoxManager& dialogs = ListenToDialogs(
      dialogManager, "Desert", [this](ui::DialogBox* dialog) { DialogShown(dialog); },
      [this](ui::DialogBox* dialog, const std::string& result) { DialogHided(dialog, result); });
  auto* fail = dynamic_cast<FailDialogBox*>(dialogs.GetDialog(FAIL));
  if (!fail) throw Error("invalid cast: the dialog \"Fail\" is not a FailDialogBox");
  fail->SetDesertSceneManager(this);

  // The level.
  ApplyStartOptions();
  // Read after ApplyStartOptions, which may put another configuration in the manager.
  levelConfig = Game().GetLevelConfig();
  if (!levelConfig) throw Error("Desert: the game manager has no level to play");
  InitializeTexts();
  if (!mapGenerator) mapGenerator = FindObjectOfType<LevelMapGenerator>();
  if (!mapGenerator) throw Error("Desert: the scene has no map generator");
  // The scene may have built its map behind the loading screen; otherwise it is built now.
  if (!levelMap) {
    mapFile = GetRandomMapFile();
    levelMap = mapGenerator->GenerateLevelMap(mapFile);
  }

  PrepareScreens();

  if (!camPosSwitcher) camPosSwitcher = FindObjectOfType<CameraPositionSwitcher>();
  if (!camPosSwitcher) throw Error("Desert: the scene has no camera position switcher");
  // Emptied before PlaceCameraPositions, so markers already in the list do not stay ahead of the
  // ones placed for this start.
  camPosSwitcher->ClearCameraPositions();

  bool hard = IsHardHandling(levelConfig->gameDifficulty());
  GameObject* carObject = Instantiate(hard ? carTemplate_Hard : carTemplate_Easy);
  playerCar = carObject->GetComponent<PlayerCarController>();
  if (!playerCar) throw Error("Desert: the car template has no player car controller");
  playerCar->PlayerCamPosChangeRequired.Subscribe(this, [this](Vec3 dir) { PlayerCamPosChangeRequired(dir); });
  const LevelDifficulty& preset = levelConfig->levelDifficulty;
  playerCar->maxSpeed = levelConfig->playerCarSpeed();
  playerCar->turnDirectionPreset = preset.playerCarTurnDirectionPreset;
  playerCar->turnDirectionAnimPercent = preset.playerCarTurnDirectionAnimPercent;
  // One start point serves the player, the police cars and the cameras, so they agree on the
  // heading.
  const StartPoint& start = levelMap->GetRandomStartPoint();
  playerCar->SetStartValues(this, start.direction, start.mapCoords);
  SpawnPoliceCars(*levelConfig, start.direction, start.mapCoords);
  PlaceCameraPositions(start.direction);
  LayoutLevelItems();
  currStartSec = levelStartSec;

  // A run started without the menu finds its rewarded ad loaded by the time it needs it.
  Game().PrefloadRewardedInterstitial();
  Log::Info("Desert: level " + std::to_string(levelConfig->levelNo) + " (" +
            LevelTexts::DifficultyName(levelConfig->gameDifficulty()) + ") on " + mapFile + " " +
            levelMap->mapSize.ToString() + ", start " + start.mapCoords.ToString() + " heading " +
            Format::Vector(start.direction));
  ReportSummary();
  if (!sceneChanger) FadeInComplete();  // nothing fades in: the level shows at once
}

// The start difficulty and level apply once in a run. The mark is kept in the run record because
// the Desert scene is loaded again for the next level: with startLevel 5 the first load plays
// level 5, and the load after it keeps the level the manager has moved on to.
void DesertSceneManager::ApplyStartOptions() {
  LevelRunRecord& record = LevelRunRecord::Get();
  if (record.startLevelApplied) return;
  record.startLevelApplied = true;
  GameManager& game = Game();
  if (!startDifficulty.empty()) game.GameDifficultyChanged(startDifficulty);
  if (startLevel > 1) {
    if (!LevelConfigManager::instance) throw Error("Desert: there is no LevelConfigManager");
    game.levelConfig = LevelConfigManager::instance->GetLevelConfig(game.levelDifficulty, startLevel,
                                                                    std::make_shared<LevelPerformance>(),
                                                                    game.gameSettings.GetBestRecord(), false);
  }
}

void DesertSceneManager::PrepareScreens() {
  PrepareLevelScreens(miniMapCamera, miniMapObjects, layoutHost.Get(), uiCameraSetting, screenOrientation,
                      screenLayouts);
}

void DesertSceneManager::PlaceCameraPositions(const Vec3& startDirection) {
  PlacePlayerCameraPositions(*camPosSwitcher, forwardPlayerCamPos.Get(), backwardPlayerCamPos.Get(), startDirection);
}

void DesertSceneManager::LayoutLevelItems() {
  // A map the layout cannot use is an error of the level; the level still plays, without its key.
  try {
    LayoutItems(*mapGenerator, *levelConfig);
  } catch (const Error& e) {
    Log::Error(std::string("Desert: the level's items could not be laid out: ") + e.what());
  }
}

void DesertSceneManager::InitializeTexts() {
  const LevelConfig& config = *levelConfig;
  if (TextLabel* label = levelText.Get()) label->SetText(LevelTexts::DifficultyName(config.gameDifficulty()));
  if (TextLabel* label = levelNoText.Get()) label->SetText(std::to_string(config.levelNo));
  // The counter is static and outlives this scene, so it is set only at level 1 and is otherwise
  // left as the earlier levels made it. On Easy it begins at 0, on other difficulties at the
  // hidden value.
  if (config.levelNo == 1) {
    TurnZoneController::turnZoneShowUpCount =
        config.levelDifficulty.difficulty == GameDifficulty::Easy ? 0 : TURN_ZONES_HIDDEN;
  }
  if (TextLabel* label = bonusRateText.Get()) {
    if (config.bonusRate() > 0) {
      label->SetText(LevelTexts::BonusRateText(config.bonusRate()));
    } else {
      label->GetGameObject()->SetActive(false);
    }
  }
  if (TextLabel* label = timerText.Get()) label->SetText("00:00:00");
  UpdateScoreText();
  if (Clock* face = clock.Get()) face->ResetClock();
  if (TextLabel* label = bestRecordText.Get()) {
    if (config.bestRecord <= 0) {
      label->GetGameObject()->SetActive(false);
    } else {
      label->SetText(LevelTexts::BestRecordText(config.bestRecord));
    }
  }
  UpdateCoinText();
}

// Reached through the scene changer's event, or directly when nothing fades in. It runs again
// after a replay or a continue, so whatever it starts must bear a restart.
void DesertSceneManager::FadeInComplete() {
  // StartSwitcher throws on an empty list, hence the test.
  if (CameraPositionSwitcher* rig = camPosSwitcher.Get(); rig && !rig->camPositions.empty()) rig->StartSwitcher();
  if (PlayerCarController* car = playerCar.Get()) car->throttle = 1;
  ForEachPoliceCar([](PoliceCarController& car) { car.throttle = 1; });
  fadeInCompleted = true;
  if (currStartSec > 0) {
    if (LevelCountdown* display = countdown.Get()) display->Begin();
    PlaySound(countdownSFX);
  }
}

// Each frame ----------------------------------------------------------------------------------

void DesertSceneManager::Update() {
  // The back key: the open dialogs take it first (Pause and Confirm close, Fail and NextLevel
  // keep it); with nothing open it pauses the level.
  if (ui::BackKey::Take(nullptr) && !dialogManager->IsShowing()) {
    ShowPauseDialog();
    return;
  }
  // While paused, the turn keys, the countdown and the timer all rest; the back key above is still
  // read.
  if (isPaused) return;
  // On a desktop the arrow keys press the turn buttons, as a finger would.
  if (Input::GetKeyDown(Key::Left)) {
    if (ui::TurnButton* button = leftTurnButton.Get()) button->OnTap();
  }
  if (Input::GetKeyDown(Key::Right)) {
    if (ui::TurnButton* button = rightTurnButton.Get()) button->OnTap();
  }
  if (fadeInCompleted && currStartSec > 0) {
    UpdateLevelStartSec();
    // The outer test needs a value above 0, so this is entered once, on the frame where the count
    // runs out, and the go sign is not repeated.
    if (currStartSec <= 0) {
      started = true;
      if (LevelCountdown* display = countdown.Get()) display->Go();
      PlaySound(goSFX);
    }
  }
  if (currStartSec <= 0 && !IsPlayerCaught() && !levelConfig->levelCompleted) {
    if (TextLabel* label = timerText.Get()) label->SetText(levelConfig->GetPlayingTimeString());
    // StartClock turns the hand at once, so calling it every frame would spin it. The same test
    // starts the hand again after a dialog has stopped it.
    if (Clock* face = clock.Get(); face && !face->IsStarted()) face->StartClock();
  }
}

// Dialogs --------------------------------------------------------------------------------------

std::vector<std::string> DesertSceneManager::ResultParameters() const {
  return LevelTexts::ResultParameters(*levelConfig);
}

void DesertSceneManager::PauseLevel() {
  // The rig throws on a second Pause, so its state is asked first; Resume has the same guard for
  // the opposite case.
  if (CameraPositionSwitcher* rig = camPosSwitcher.Get(); rig && !rig->isPaused) rig->Pause();
  levelConfig->PauseTime();
  PauseCars();
}

void DesertSceneManager::Resume() {
  if (CameraPositionSwitcher* rig = camPosSwitcher.Get(); rig && rig->isPaused) rig->Resume();
  levelConfig->ResumeTime();
  ResumeCars();
}

// Called by the back key and on loss of focus; ignored while the level is paused or a dialog is
// up, so dialogs do not pile up.
void DesertSceneManager::ShowPauseDialog() {
  if (isPaused || dialogManager->IsShowing()) return;
  dialogManager->ShowDialog(PAUSE, ResultParameters());
  PauseLevel();
  ReportSummary();
}

void DesertSceneManager::WantToQuitLevel() {
  if (isPaused || dialogManager->IsShowing()) return;
  dialogManager->ShowDialog(CONFIRM, LocalizationManager::Text("level.confirmQuit"));
  PauseLevel();
  ReportSummary();
}

void DesertSceneManager::DialogShown(ui::DialogBox* dialog) {
  // The hand stops whichever dialog is shown; Update starts it again when play goes on.
  if (Clock* face = clock.Get()) face->StopClock();
  if (dialog && dialog->dialogName == FAIL) SetBlur(true);
  ReportSummary();
}

// The dialog's name and result choose the path. Results not listed for Pause and Fail change
// nothing in the level, on Confirm everything but OK resumes it, and NextLevel goes on whatever
// the result.
void DesertSceneManager::DialogHided(ui::DialogBox* dialog, const std::string& result) {
  if (!dialog) return;
  const std::string& name = dialog->dialogName;
  GameManager& game = Game();
  if (name == CONFIRM) {
    if (result == ui::DialogBox::OK) {
      GoToMainScene();
    } else {
      Resume();
    }
  } else if (name == PAUSE) {
    if (result == "Play" || result == ui::DialogBox::CANCEL) {
      Resume();
    } else if (result == "Replay") {
      game.ResetLevel();
      // levelConfig is this scene's own pointer, so it is fetched again after ResetLevel for
      // ReplayLevel to use what the manager now holds.
      levelConfig = game.GetLevelConfig();
      ReplayLevel();
    } else if (result == "Home") {
      GoToMainScene();
    }
  } else if (name == FAIL) {
    if (result == "Replay") {
      SetBlur(false);
      // The record is taken before ResetLevel, while levelConfig still holds the finished run's
      // score: 1200 against a best of 1000 is saved, an equal score is not.
      if (levelConfig->score() > levelConfig->bestRecord) game.ChangeBestRecord(*levelConfig);
      game.ResetLevel();
      levelConfig = game.GetLevelConfig();
      ReplayLevel();
    } else if (result == "Home") {
      if (levelConfig->score() > levelConfig->bestRecord) game.ChangeBestRecord(*levelConfig);
      GoToMainScene();
    } else if (result == "Continue") {
      SetBlur(false);
      // Marks the continue as used: at the next catch CatchPlayer turns the button off and treats
      // the score as final. No record is saved here, as the run goes on.
      levelConfig->continueConsumed = true;
      ++LevelRunRecord::Get().continues;
      ContinueLevel();
    }
  } else if (name == NEXT_LEVEL) {
    game.ShowInterstitialAd();
    // Set so that OnApplicationFocus does not answer the focus lost to the ad with a pause.
    adRequested = true;
    // The manager moves on before the scene is loaded, because the new scene's Start takes its
    // level from the manager.
    game.CurrentLevelCompleted();
    if (SceneChanger* changer = sceneChanger.Get()) {
      changer->FadeToScene("Desert");
    } else {
      Engine::Current().LoadScene("Desert");
    }
  }
  ReportSummary();
}

std::string DesertSceneManager::ShowingDialog() const {
  const ui::DialogBoxManager* dialogs = dialogManager.Get();
  if (!dialogs) return "";
  for (const char* name : DIALOG_NAMES) {
    if (dialogs->dialogDictionary.count(name) && dialogs->IsShowing(name)) return name;
  }
  return "";
}

FailDialogBox* DesertSceneManager::GetFailDialog() const {
  const ui::DialogBoxManager* dialogs = dialogManager.Get();
  return dialogs ? dynamic_cast<FailDialogBox*>(dialogs->GetDialog(FAIL)) : nullptr;
}

// The cars' reports ----------------------------------------------------------------------------

void DesertSceneManager::LeftTurnClicked() {
  if (PlayerCarController* car = playerCar.Get()) car->TurnLeft();
}

void DesertSceneManager::RightTurnClicked() {
  if (PlayerCarController* car = playerCar.Get()) car->TurnRight();
}

void DesertSceneManager::CatchPlayer() {
  LevelSceneManager::CatchPlayer();
  // The run is over for now: nothing to turn until a continue or a replay.
  SetTurnButtonEnable(false, false);
  ++LevelRunRecord::Get().caught;
  if (FailDialogBox* fail = GetFailDialog()) fail->SetContinueButtonActive(!levelConfig->continueConsumed);
  // With the continue used up this catch is final, so the record is saved now. Otherwise it waits
  // for DialogHided, since a continue may still raise the score.
  if (levelConfig->continueConsumed && levelConfig->score() > levelConfig->bestRecord) {
    Game().ChangeBestRecord(*levelConfig);
  }
  PlaySound(failSFX);
  Log::Info("Desert: caught at level " + std::to_string(levelConfig->levelNo) + " after " +
            Format::F(levelConfig->GetPlayingTime(), 2) + " s of play (game time " + Format::F(Time::GameTime(), 2) +
            "), score " + std::to_string(levelConfig->score()) + ", by police car " +
            std::to_string(lastCatch.policeCarNo) + " (" + ChasingTypeName(lastCatch.chasingType) + ")");
  dialogManager->ShowDialog(FAIL, ResultParameters());
  ReportSummary();
}

// Makes an item count once: the first claim switches its collider off, so a second contact while
// it vanishes finds it disabled and gets false. An item with no collider cannot be marked and is
// granted at every call.
bool DesertSceneManager::Claim(GameObject* itemObject) {
  if (!itemObject) return false;
  Collider* trigger = itemObject->GetComponent<Collider>();
  if (trigger && !trigger->Enabled()) return false;
  if (trigger) trigger->SetEnabled(false);
  return true;
}

void DesertSceneManager::ObtainGold(GameObject* goldObject) {
  if (!Claim(goldObject)) return;
  // Gold counts in two places: in the level through levelConfig, and in the player's lasting coins
  // through AddToPurse.
  levelConfig->ObtainGold();
  UpdateScoreText();
  PlaySound(goldSFX);
  ItemVanishing(goldObject, GOLD_END_ANGLE);
  AddToPurse(GOLD_PURSE_COINS);
}

void DesertSceneManager::ObtainCoin(GameObject* coinObject) {
  if (!Claim(coinObject)) return;
  levelConfig->ObtainCoin();
  UpdateScoreText();
  PlaySound(coinSFX);
  ItemVanishing(coinObject, COIN_END_ANGLE);
  AddToPurse(COIN_PURSE_COINS);
}

void DesertSceneManager::ObtainDiamond(GameObject* diaObject) {
  if (!Claim(diaObject)) return;
  levelConfig->ObtainDiamonds();
  UpdateScoreText();
  PlaySound(goldSFX);
  ItemVanishing(diaObject, DIAMOND_END_ANGLE);
}

void DesertSceneManager::ObtainBanana(GameObject* bananaObject) {
  if (!Claim(bananaObject)) return;
  ItemVanishing(bananaObject, BANANA_END_ANGLE);
}

void DesertSceneManager::Turned(MapBlock*, TurnQuality turnQuality) {
  levelConfig->Turned(turnQuality);
  LevelRunRecord::Get().turns.Add(turnQuality);
  UpdateScoreText();
  ReportSummary();
}

// Taking the key is what has the end point laid out. If that fails the error is logged, and the
// key still vanishes with its sound.
void DesertSceneManager::GotKey(GameObject* keyObject) {
  if (!Claim(keyObject)) return;
  keyPlaySeconds = levelConfig->GetPlayingTime();
  Log::Info("Desert: key taken after " + Format::F(keyPlaySeconds, 2) + " s of play");
  try {
    LayoutEndPoint(*mapGenerator);
  } catch (const Error& e) {
    Log::Error(std::string("Desert: the end point could not be laid out: ") + e.what());
  }
  PlaySound(keySFX);
  ItemVanishing(keyObject, KEY_END_ANGLE);
}

void DesertSceneManager::PassedEndPoint() {
  // A repeated report after completion must not count the level or show the dialog again.
  if (levelConfig->levelCompleted) return;
  SetBlur(true);
  ClearItems();
  ForEachPoliceCar([](PoliceCarController& car) { car.GetGameObject()->SetActive(false); });
  // Comes before the score text, the log and the dialog, since these read the score and the
  // playing time, which is set at completion.
  levelConfig->LevelCompleted();
  UpdateScoreText();
  ++LevelRunRecord::Get().levelsCompleted;
  PlaySound(completeSFX);
  Log::Info("Desert: level " + std::to_string(levelConfig->levelNo) + " completed in " +
            Format::F(levelConfig->GetPerformance().playingTime, 2) + " s (game time " +
            Format::F(Time::GameTime(), 2) + "), score " + std::to_string(levelConfig->score()));
  // The dialog is given the rate of the level to come: after level 4 it is asked for level 5.
  float nextRate = Game().GetLevelBonusRate(levelConfig->levelNo + 1);
  dialogManager->ShowDialog(NEXT_LEVEL, LevelTexts::NextLevelParameters(*levelConfig, nextRate));
  ReportSummary();
}

void DesertSceneManager::ItemVanishing(GameObject* itemObject, const Vec3& endAngle) {
  if (!itemObject) return;
  // The mr:: is needed to reach the free routine, as the plain name would find this method.
  StartRoutine(mr::ItemVanishing(Ref<GameObject>(itemObject), endAngle, mainCamera));
}

// Swaps the forward and backward cameras only when the car heads along one while the other is
// current. Heading forward with the backward camera on switches to the forward one; a sideways
// heading matches neither test and keeps the camera. Directions are compared by grid index, not as
// floats.
void DesertSceneManager::PlayerCamPosChangeRequired(const Vec3& playerDir) {
  CameraPositionSwitcher* rig = camPosSwitcher.Get();
  CameraPosition* forward = forwardPlayerCamPos.Get();
  CameraPosition* backward = backwardPlayerCamPos.Get();
  if (!rig || !forward || !backward) return;
  int index = rig->GetCurrentCamIndex();
  int heading = GridDirection::IndexOf(playerDir);
  if (heading == GridDirection::IndexOf(Vec3::Forward()) && index == backward->camIndex) {
    rig->SwitchToCamIndex(forward->camIndex);
  } else if (heading == GridDirection::IndexOf(Vec3::Back()) && index == forward->camIndex) {
    rig->SwitchToCamIndex(backward->camIndex);
  }
}

// Restarts ------------------------------------------------------------------------------------

void DesertSceneManager::RestartCountdown() {
  fadeInCompleted = false;
  started = false;
  currStartSec = levelStartSec;
  if (LevelCountdown* display = countdown.Get()) display->Hide();
  if (SceneChanger* changer = sceneChanger.Get()) {
    if (Animator* fade = changer->animator.Get()) {
      // The end of this fade brings FadeInComplete, so it must not be called here as well.
      fade->SetTrigger(SceneChanger::FADE_IN);
      return;
    }
  }
  FadeInComplete();
}

// The order counts: the old police cars go before new ones are made, and the camera list is
// renewed before ResetSwicher goes to its marker 0. levelConfig must already be the one to play,
// as SpawnPoliceCars reads it.
void DesertSceneManager::PlacePlayerCar(const Vec3& direction, Vec2i coords) {
  playerCar->ResetStartPosition(direction, coords);
  DestroyPoliceCars();
  SpawnPoliceCars(*levelConfig, direction, coords);
  camPosSwitcher->ClearCameraPositions();
  PlaceCameraPositions(direction);
  camPosSwitcher->ResetSwicher();
}

// DialogHided must have fetched levelConfig after the reset before this call, since the police
// cars, items and texts are made from it. The map is kept, with a newly drawn start point.
void DesertSceneManager::ReplayLevel() {
  isPaused = false;
  keyPlaySeconds = -1;
  const StartPoint& start = levelMap->GetRandomStartPoint();
  PlacePlayerCar(start.direction, start.mapCoords);
  LayoutLevelItems();
  InitializeTexts();
  RestartCountdown();
  Log::Info("Desert: replay from level 1, start " + start.mapCoords.ToString());
}

// Unlike a replay, a continue does not lay out the items or set the texts again; the cars, cameras
// and countdown begin anew and the score stays.
void DesertSceneManager::ContinueLevel() {
  isPaused = false;
  const Item* endPoint = nullptr;
  for (const Ref<Item>& item : itemList) {
    if (item && item->itemType == ItemType::EndPoint) endPoint = item.Get();
  }
  // A copy, since a far start point may replace it below. Without an end point, or when no far one
  // is found, the random point stays.
  StartPoint start = levelMap->GetRandomStartPoint();
  if (endPoint) {
    if (std::optional<StartPoint> far = levelMap->GetFarStartPoint(endPoint->mapCoords)) start = *far;
  }
  PlacePlayerCar(start.direction, start.mapCoords);
  RestartCountdown();
  Log::Info("Desert: continue at level " + std::to_string(levelConfig->levelNo) + " with score " +
            std::to_string(levelConfig->score()) + ", start " + start.mapCoords.ToString());
}

void DesertSceneManager::GoToMainScene() {
  if (SoundManager* sound = SoundManager::instance) sound->FadeOutBackgroundMusic(1);
  ForEachPoliceCar([](PoliceCarController& car) { car.FadeOutSiren(0.5f); });
  if (SceneChanger* changer = sceneChanger.Get()) {
    changer->FadeToScene("Main");
  } else {
    Engine::Current().LoadScene("Main");
  }
}

void DesertSceneManager::TurnPoliceCarSirenOff() {
  ForEachPoliceCar([](PoliceCarController& car) { car.StopSiren(); });
}

// Switches and focus ----------------------------------------------------------------------------

void DesertSceneManager::SoundButtonClicked(bool on) { SwitchSoundEffects(on); }

void DesertSceneManager::MusicButtonClicked(bool on) { SwitchMusic(on, backgroundMusic); }

// While adRequested is set, a loss of focus changes nothing and the return only clears the mark.
// Otherwise a loss opens the pause dialog if no dialog is up, and that one waits for the player's
// answer. Under NextLevel a loss pauses just the cars, and the return resumes them.
void DesertSceneManager::OnApplicationFocus(bool hasFocus) {
  std::string showing = ShowingDialog();
  if (!hasFocus) {
    if (adRequested) return;
    if (showing.empty()) {
      ShowPauseDialog();
    } else if (showing == NEXT_LEVEL) {
      PauseCars();
    }
    return;
  }
  if (adRequested) {
    adRequested = false;
    return;
  }
  if (showing == NEXT_LEVEL && isPaused) ResumeCars();
}

// Screen ---------------------------------------------------------------------------------------

void DesertSceneManager::UpdateScoreText() {
  if (TextLabel* label = scoreText.Get()) label->SetText(Format::N0(levelConfig->score()));
}

void DesertSceneManager::UpdateCoinText() {
  if (TextLabel* label = coinText.Get(); label && GameManager::instance) {
    label->SetText(Format::N0(GameManager::instance->gameSettings.coins));
  }
}

void DesertSceneManager::AddToPurse(int coins) {
  GameManager& game = Game();
  game.gameSettings.coins += coins;
  // Saved with each item, not at the level's end, so leaving halfway does not skip the save.
  game.SaveGameSettings();
  UpdateCoinText();
  ReportSummary();
}

void DesertSceneManager::SetBlur(bool on) {
  if (BlurEffect* blur = mainCameraBlur.Get()) blur->SetEnabled(on);
}

void DesertSceneManager::PlaySound(const AudioClipPtr& clip) {
  if (clip && SoundManager::instance) SoundManager::instance->PlaySingle(clip);
}

void DesertSceneManager::OnApplicationQuit() { ReportSummary(); }

void DesertSceneManager::ReportSummary() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return;
  LevelRunRecord& record = LevelRunRecord::Get();
  const LevelConfig* config = levelConfig.get();
  // Awake reports before Start has set levelConfig, so the manager's level is used until then;
  // with neither, the difficulty is none and the numbers are 0.
  if (!config && GameManager::instance) config = GameManager::instance->GetLevelConfig().get();
  engine->SetSummaryValue("difficulty", config ? LowerName(config->gameDifficulty()) : "none");
  engine->SetSummaryValue("level", config ? std::to_string(config->levelNo) : "0");
  engine->SetSummaryValue("score", config ? std::to_string(config->score()) : "0");
  engine->SetSummaryValue("coins", config ? std::to_string(config->coinCount()) : "0");
  engine->SetSummaryValue("levels_completed", std::to_string(record.levelsCompleted));
  engine->SetSummaryValue("caught", std::to_string(record.caught));
  engine->SetSummaryValue("continues", std::to_string(record.continues));
  std::string showing = ShowingDialog();
  engine->SetSummaryValue("dialog", showing.empty() ? "none" : showing);
  record.turns.WriteSummary(*engine);
}

}  // namespace mr
