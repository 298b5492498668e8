// The manager of the scene "Main", the menu the player returns to between runs. Behind the menu a
// map of the desert is generated as scenery. The menu shows the coin purse, lets the player
// choose the difficulty (a returning player only), switch music and sound, open the settings
// ("Config": the switches and the language), the information ("Information": credits and the
// licences of what the game is built with) and the leaderboards, and start: a player who has
// never finished the tutorial and has no best record is sent to the tutorial first. The back key
// asks before it quits. Every choice is saved the moment it is made.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/ui/screen_orientation.h"

namespace mr {

class GameObject;
class LevelMap;
class LevelMapGenerator;
class SceneChanger;
class TextLabel;

namespace ui {
class CameraSetting;
class DialogBox;
class DialogBoxManager;
class RadioButtonGroup;
class ScreenLayout;
class ScreenLayoutHost;
class ToggleButton;
}  // namespace ui

class MainSceneManager : public Behaviour {
 public:
  static constexpr const char* CONFIRM = "Confirm";
  static constexpr const char* CONFIG = "Config";
  static constexpr const char* INFORMATION = "Information";
  /// Seconds the menu music takes to fade out when the menu is left.
  static constexpr float MUSIC_FADE_SECONDS = 1;

  /// The map file generated as the backdrop.
  std::string mainSceneMap;
  /// The menu's music (optional).
  AudioClipPtr backgroundMusic;
  /// Made at start from the camera tagged "UICamera" (or taken from layoutHost).
  std::shared_ptr<ui::CameraSetting> uiCameraSetting;
  /// Every screen layout of the scene, prepared at start.
  std::vector<Ref<ui::ScreenLayout>> screenLayouts;
  ui::SCREEN_ORIENTATION screenOrientation = ui::SCREEN_ORIENTATION::Landscape;
  /// The coin purse.
  Ref<TextLabel> coinsText;
  /// On the same object; found at start when not set.
  Ref<ui::DialogBoxManager> dialogManager;
  /// Found at start when not set.
  Ref<SceneChanger> sceneChanger;
  /// The difficulty choice; shown only to a returning player.
  std::vector<Ref<GameObject>> levelButtons;

  /// Lays the menu's screens out for the screen's shape, now and whenever it turns (optional:
  /// without one, the screens are prepared once with uiCameraSetting).
  Ref<ui::ScreenLayoutHost> layoutHost;
  /// Builds the backdrop when the scene has not built it behind the loading screen.
  Ref<LevelMapGenerator> mapGenerator;
  /// The backdrop, once generated.
  Ref<LevelMap> backdrop;
  /// Every switch of the music and of the sound (the menu's and the settings'), kept alike.
  std::vector<Ref<ui::ToggleButton>> musicToggles;
  std::vector<Ref<ui::ToggleButton>> soundToggles;
  /// The language choice of the settings (buttons named "en" and "ko").
  Ref<ui::RadioButtonGroup> languageChoice;
  /// Raised once the player sees the menu (its fade-in has ended): the backdrop's tour starts.
  Event<> MenuShown;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;

  // The menu's buttons ---------------------------------------------------------------------
  void StartEngine();
  void GoToTutorial();
  /// The difficulty radio group's choice, by button name.
  void DifficultyLevelChanged(const std::string& buttonName);
  void MusicButtonClicked(ui::ToggleButton& toggleButton);
  void SoundButtonClicked(ui::ToggleButton& toggleButton);
  void ShowConfigDialog();
  void ShowInformationDialog();
  void ShowLeaderBoard();
  /// Shows "Confirm" asking whether to quit.
  void WantToQuitApplication();
  /// The settings' language choice ("en" or "ko"): stored, the texts loaded, and the menu built
  /// again in the new language.
  void LanguageChanged(const std::string& language);

  // Listeners ------------------------------------------------------------------------------
  void DialogShown(ui::DialogBox* dialog);
  /// "Confirm" with "OK" quits; everything else is ignored.
  void DialogHided(ui::DialogBox* dialog, const std::string& result);
  void FadeInComplete();

  /// A player with a best record of any difficulty or the tutorial completed.
  static bool IsReturningPlayer();
  /// The scene the menu is leaving for ("" while it stays).
  const std::string& LeavingFor() const { return leavingFor; }

 private:
  void PrepareScreens();
  /// Fades the music out and the scene out towards sceneName (once).
  bool Leave(const std::string& sceneName);
  void ShowSwitches();
  void ReportSummary();

  std::string leavingFor;
  /// The dialog showing, for the summary ("" when none).
  std::string shownDialog;
};

}  // namespace mr
