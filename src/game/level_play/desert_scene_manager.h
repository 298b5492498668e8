// The manager of the scene "Desert", where the game is played: it builds one level on a random
// map of its list (the player's car of the difficulty's handling on a start point, the police
// behind it, the key and the score items), runs the start countdown, keeps the level screen's
// texts up to date, reacts to every pick-up, turn, catch and end-point pass the player car
// reports, and drives the level's four dialogs: "Pause", "Confirm", "Fail" (a FailDialogBox,
// which sells the run's one continue for a rewarded ad) and "NextLevel". Completing a level
// reloads the scene for the next one; failing offers a continue, a replay from level 1 on the
// same map, or the way home to the menu.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/level_play/level_scene_manager.h"
#include "game/ui/screen_orientation.h"

namespace mr {

class BlurEffect;
class Camera;
class CameraPosition;
class CameraPositionSwitcher;
class Clock;
class FailDialogBox;
class LevelCountdown;
class SceneChanger;
class TextLabel;

namespace ui {
class CameraSetting;
class DialogBox;
class DialogBoxManager;
class LayoutObject;
class ScreenLayout;
class ScreenLayoutHost;
class ToggleButton;
}  // namespace ui

class DesertSceneManager : public LevelSceneManager {
 public:
  static constexpr float ITEM_VANISHING_DURATION = 1.0f;
  /// The rotation a taken item flies to, by kind (Euler degrees; beyond a whole turn it spins).
  static constexpr Vec3 GOLD_END_ANGLE{-570, 450, 177};
  static constexpr Vec3 COIN_END_ANGLE{780, 0, 0};
  static constexpr Vec3 DIAMOND_END_ANGLE{-589, 270, 200};
  static constexpr Vec3 BANANA_END_ANGLE{-750, 0, 0};
  static constexpr Vec3 KEY_END_ANGLE{-589, 270, 200};
  /// Coins a gold bar and a coin add to the player's purse.
  static constexpr int GOLD_PURSE_COINS = 10;
  static constexpr int COIN_PURSE_COINS = 1;

  /// Switched on behind the fail and next-level dialogs (optional).
  Ref<BlurEffect> mainCameraBlur;
  /// Made at start from the camera tagged "UICamera" (or taken from layoutHost).
  std::shared_ptr<ui::CameraSetting> uiCameraSetting;
  /// Found at start by the tag "MiniMapCamera".
  Ref<Camera> miniMapCamera;
  /// The mini map's place in each orientation's screen tree; sized at start for the map.
  std::vector<Ref<ui::LayoutObject>> miniMapObjects;
  /// The level's music (optional).
  AudioClipPtr backgroundMusic;
  /// Prepared at start.
  std::vector<Ref<ui::ScreenLayout>> screenLayouts;
  ui::SCREEN_ORIENTATION screenOrientation = ui::SCREEN_ORIENTATION::Landscape;
  /// Found at start.
  Ref<CameraPositionSwitcher> camPosSwitcher;
  /// Markers that follow the player car looking ahead of it (up the map) and behind it.
  Ref<CameraPosition> forwardPlayerCamPos;
  Ref<CameraPosition> backwardPlayerCamPos;
  /// On the same object.
  Ref<ui::DialogBoxManager> dialogManager;
  Ref<TextLabel> levelText;
  Ref<TextLabel> levelNoText;
  Ref<TextLabel> scoreText;
  Ref<TextLabel> bonusRateText;
  Ref<TextLabel> timerText;
  Ref<TextLabel> bestRecordText;
  Ref<TextLabel> coinText;
  Ref<Clock> clock;
  /// Found at start.
  Ref<SceneChanger> sceneChanger;
  /// An interstitial ad was just asked for: the next focus change is the ad's.
  bool adRequested = false;

  /// Lays the level's screens out for the screen's shape, now and whenever it turns (optional:
  /// without one, the screens are prepared once with uiCameraSetting).
  Ref<ui::ScreenLayoutHost> layoutHost;
  /// Shows the countdown (optional).
  Ref<LevelCountdown> countdown;
  /// Where taken items fly to (the camera tagged "MainCamera" when not set).
  Ref<GameObject> mainCamera;
  /// The level's sound effects (each optional): pick-ups, the countdown, the start, the end
  /// point and the catch.
  AudioClipPtr coinSFX;
  AudioClipPtr goldSFX;
  AudioClipPtr keySFX;
  AudioClipPtr countdownSFX;
  AudioClipPtr goSFX;
  AudioClipPtr completeSFX;
  AudioClipPtr failSFX;
  /// The map file being played (set by whoever builds the map).
  std::string mapFile;
  /// Play seconds at which the key of the level being played was taken (below 0: not yet), for
  /// the log and the balance simulator.
  float keyPlaySeconds = -1;
  /// The first level scene of a run may start at this level (0: the game
  /// manager's own level) and in this difficulty ("" keeps the stored one).
  int startLevel = 0;
  std::string startDifficulty;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationQuit() override;

  // The cars' and buttons' reports -------------------------------------------------------
  void LeftTurnClicked() override;
  void RightTurnClicked() override;
  void CatchPlayer() override;
  void ObtainGold(GameObject* goldObject) override;
  void ObtainBanana(GameObject* bananaObject) override;
  void ObtainCoin(GameObject* coinObject) override;
  void ObtainDiamond(GameObject* diaObject) override;
  void Turned(MapBlock* mapBlock, TurnQuality turnQuality) override;
  void GotKey(GameObject* keyObject) override;
  void PassedEndPoint() override;

  // Buttons --------------------------------------------------------------------------------
  void PauseButtonClicked() { ShowPauseDialog(); }
  void WantToQuitLevel();
  void SoundButtonClicked(bool on);
  void MusicButtonClicked(bool on);

  // Listeners ------------------------------------------------------------------------------
  void PlayerCamPosChangeRequired(const Vec3& playerDir);
  void FadeInComplete();
  void DialogShown(ui::DialogBox* dialog);
  void DialogHided(ui::DialogBox* dialog, const std::string& result);

  // Flow -----------------------------------------------------------------------------------
  /// The fly-away of a taken item towards the main camera, ending at endAngle.
  void ItemVanishing(GameObject* itemObject, const Vec3& endAngle);
  void TurnPoliceCarSirenOff();
  /// A new run from level 1 on the same map; the scene is not reloaded.
  void ReplayLevel();
  /// The same level with the same items and score, from the start point farthest from the end
  /// point (when it is laid out).
  void ContinueLevel();
  void GoToMainScene();
  void InitializeTexts();
  void ShowPauseDialog();

  /// The level has begun (the countdown is over).
  bool IsLevelRunning() const { return started && currStartSec <= 0; }
  /// The name of the dialog showing, or "" when none.
  std::string ShowingDialog() const;
  FailDialogBox* GetFailDialog() const;

 private:
  /// The screen's layouts, with the mini map sized for the map.
  void PrepareScreens();
  void PlaceCameraPositions(const Vec3& startDirection);
  /// The player car a new level or a restart begins with, at the start point.
  void PlacePlayerCar(const Vec3& direction, Vec2i coords);
  void LayoutLevelItems();
  /// The seven texts of "Pause" and "Fail".
  std::vector<std::string> ResultParameters() const;
  void Resume();
  /// Puts the camera switcher, the play time and the cars on hold (a dialog opens).
  void PauseLevel();
  void RestartCountdown();
  void UpdateScoreText();
  void UpdateCoinText();
  void AddToPurse(int coins);
  void SetBlur(bool on);
  /// Takes a touched item once: false when it was taken already (its trigger is off).
  bool Claim(GameObject* itemObject);
  void PlaySound(const AudioClipPtr& clip);
  void ReportSummary();
  void ApplyStartOptions();

  bool fadeInCompleted = false;
  bool started = false;
};

}  // namespace mr
