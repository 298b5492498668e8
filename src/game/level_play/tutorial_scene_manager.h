// The manager of the scene "Tutorial": one scripted level on a fixed map that teaches the game.
// It builds the level from a configuration of its own (three police cars as fast as the player,
// no score items), places the key and later the end point on fixed cells, and runs the script as
// one routine that waits for the player: messages dismissed, camera moves ended, the two
// "BestTurnTrigger" areas touched, the one left drift asked for with the only button it enables,
// the key taken and the end point passed. Finishing or quitting marks the tutorial completed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/level_play/level_scene_manager.h"
#include "game/map/level_map_config.h"
#include "game/map/vec2i.h"
#include "game/ui/screen_orientation.h"

namespace mr {

class BlurEffect;
class Camera;
class CameraPosition;
class CameraPositionSwitcher;
class SceneChanger;
class TextLabel;

namespace ui {
class CameraSetting;
class DialogBox;
class DialogBoxManager;
class LayoutObject;
class ScreenLayout;
class ScreenLayoutHost;
class ToastMessageBox;
}  // namespace ui

class TutorialSceneManager : public LevelSceneManager {
 public:
  static constexpr const char* CONFIRM = "Confirm";
  static constexpr const char* COMPLETE = "Complete";
  /// Fixed cells of the tutorial map.
  static constexpr Vec2i KEY_COORDS{14, 17};
  static constexpr Vec2i END_POINT_COORDS{10, 17};
  /// Game seconds the sun takes to reach directionalLightRotation.
  static constexpr float SUN_TURN_SECONDS = 2.25f;
  /// Game seconds after the end point before the police and the signs go.
  static constexpr float END_POINT_CLEARING_DELAY = 1.0f;
  /// Turn zones shown opaque before they go transparent (a few more than a level shows).
  static constexpr int TURN_ZONE_SHOW_UP_COUNT = 4;
  /// What the score reads after the turn and after the end point.
  static constexpr const char* SCORE_AFTER_TURN = "10";
  static constexpr const char* SCORE_AFTER_END_POINT = "110";

  std::shared_ptr<ui::CameraSetting> uiCameraSetting;
  /// Optional; not switched in this scene.
  Ref<BlurEffect> mainCameraBlur;
  /// Found by the tag "MiniMapCamera" when not set.
  Ref<Camera> miniMapCamera;
  /// The mini map's place in each orientation's screen tree; sized at start for the map.
  std::vector<Ref<ui::LayoutObject>> miniMapObjects;
  AudioClipPtr backgroundMusic;
  std::vector<Ref<ui::ScreenLayout>> screenLayouts;
  ui::SCREEN_ORIENTATION screenOrientation = ui::SCREEN_ORIENTATION::Landscape;
  /// The scene's sun and the Euler angles it turns to during the tutorial.
  Ref<GameObject> directionalLight;
  Vec3 directionalLightRotation;
  /// Found at start when not set.
  Ref<CameraPositionSwitcher> camPosSwitcher;
  Ref<CameraPosition> forwardPlayerCamPos;
  Ref<CameraPosition> backwardPlayerCamPos;
  /// Views of the first turn zone and of the end point.
  Ref<CameraPosition> turnZoneCamPos;
  Ref<CameraPosition> endPointCamPos;
  /// On the same object when not set.
  Ref<ui::DialogBoxManager> dialogManager;
  Ref<TextLabel> scoreText;
  std::string tutorialMap;
  /// The fixed start of the player car (the name keeps its old spelling).
  StartPoint turorialStartPoint;
  std::vector<Ref<GameObject>> turnZoneSigns;
  Ref<GameObject> endPointSign;
  /// Found at start when not set.
  Ref<ui::ToastMessageBox> toastMessage;
  Ref<SceneChanger> sceneChanger;
  /// Lays the screens out for the screen's shape, now and whenever it turns (optional).
  Ref<ui::ScreenLayoutHost> layoutHost;

  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;

  /// The tutorial's own level: three BehindChasing cars at the player's speed, 2 cells behind,
  /// no score items, the Easy preset, level 1, continue consumed.
  static std::shared_ptr<LevelConfig> MakeTutorialLevelConfig();

  // The cars' and buttons' reports -------------------------------------------------------
  /// Only remembered: the script turns the car.
  void LeftTurnClicked() override;
  /// The right button is never enabled here: reaching this is an error of the scene.
  void RightTurnClicked() override;
  /// The script alone enables the buttons.
  void SetTurnButtonEnable(bool left, bool right) override;
  void Turned(MapBlock* mapBlock, TurnQuality turnQuality) override;
  void GotKey(GameObject* keyObject) override;
  void PassedEndPoint() override;
  void ObtainGold(GameObject* goldObject) override;
  void ObtainBanana(GameObject* bananaObject) override;
  void ObtainCoin(GameObject* coinObject) override;
  void ObtainDiamond(GameObject* diaObject) override;
  /// Pauses the cars; the script waits for it twice.
  void BestTurnTriggerEntered() override;

  // Buttons --------------------------------------------------------------------------------
  /// Asks "Do you want to quit tutorial?", holding a message that is showing.
  void WantToQuitTutorial();
  void SoundButtonClicked(bool on);
  void MusicButtonClicked(bool on);

  // Listeners ------------------------------------------------------------------------------
  void FadeInComplete();
  void DialogShown(ui::DialogBox* dialog);
  void DialogHided(ui::DialogBox* dialog, const std::string& result);
  void ToastShown(ui::ToastMessageBox* box);
  void ToastHided(ui::ToastMessageBox* box);
  void CamPosSwitcherStopped(int camIndex);
  void CamPosSwitched(int camIndex);

  /// The script's step (1 to 14) while it runs, 15 once it has ended, 0 before it starts.
  int Step() const { return step; }
  /// The name of the dialog showing, or "" when none.
  std::string ShowingDialog() const;

 private:
  Routine TutorialRoutine();
  Routine SunRoutine();
  Routine EndPointClearing();
  void PrepareScreens();
  /// Shows the message (lines joined by a line feed).
  void ShowToast(const std::string& key, bool displayButton);
  /// Moves the camera to marker, remembering where it was; CamPosSwitched follows.
  void SwitchCameraTo(CameraPosition& marker);
  void SwitchCameraBack();
  void SetSigns(bool turnZone, bool on);
  void GoToMainScene();
  void ReportSummary();

  bool toastHided = false;
  bool camPosSwitcherStopped = false;
  bool bestTurnTriggerEntered = false;
  bool camPosSwitched = false;
  bool leftTurnClicked = false;
  bool keyObtained = false;
  bool passedEndPoint = false;
  bool leaving = false;
  int rememberedCamIndex = 0;
  int step = 0;
  int bestTurnTriggers = 0;
};

}  // namespace mr
