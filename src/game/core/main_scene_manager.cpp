/*
 * Runs the main menu: it prepares screens, music and backdrop at start, then turns taps into
 * changed settings, dialogs or a scene change. The settings live in GameManager's gameSettings;
 * the switch handlers write them there, save, and bring the other switches into line. Every
 * departure goes through Leave, which accepts only the first destination. Dialogs report back
 * through DialogShown and DialogHided, and a confirmed quit is carried out in the latter. The
 * resulting state is published as the engine's summary values.
 */
#include "game/core/main_scene_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/text_label.h"
#include "game/core/game_manager.h"
#include "game/core/game_utility.h"
#include "game/core/scene_changer.h"
#include "game/core/sound_manager.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"
#include "game/services/ad_manager.h"
#include "game/ui/back_key.h"
#include "game/ui/camera_setting.h"
#include "game/ui/dialog_box.h"
#include "game/ui/dialog_box_manager.h"
#include "game/ui/localization_manager.h"
#include "game/ui/radio_button.h"
#include "game/ui/screen_layout.h"
#include "game/ui/screen_layout_host.h"
#include "game/ui/toggle_button.h"

namespace mr {
namespace {

/// "easy", "normal", ... as the command line and the summary spell them.
std::string LowerName(GameDifficulty difficulty) {
  std::string name = GameDifficultyName(difficulty);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

}  // namespace

// Publishes the summary once before Start, so that it already has values if the menu gets no
// further. Without a GameManager nothing is written.
void MainSceneManager::Awake() { ReportSummary(); }

void MainSceneManager::Start() {
  if (!sceneChanger) sceneChanger = FindObjectOfType<SceneChanger>();
  if (SceneChanger* changer = sceneChanger.Get()) {
    changer->FadeInComplete.Subscribe(this, [this] { FadeInComplete(); });
  }
  PrepareScreens();
  if (backgroundMusic && SoundManager::instance) SoundManager::instance->PlayBackgroundMusic(backgroundMusic);

  // The backdrop is built behind the loading screen; a scene loaded some other way builds it now.
  if (!backdrop && mapGenerator && !mainSceneMap.empty()) backdrop = mapGenerator->GenerateLevelMap(mainSceneMap);

  if (!dialogManager) dialogManager = GetGameObject()->GetComponent<ui::DialogBoxManager>();
  if (ui::DialogBoxManager* dialogs = dialogManager.Get()) {
    dialogs->DialogShown.Subscribe(this, [this](ui::DialogBox* dialog) { DialogShown(dialog); });
    dialogs->DialogHided.Subscribe(
        this, [this](ui::DialogBox* dialog, const std::string& result) { DialogHided(dialog, result); });
  }

  if (TextLabel* label = coinsText.Get(); label && GameManager::instance) {
    label->SetText(Format::N0(GameManager::instance->gameSettings.coins));
  }
  bool returning = IsReturningPlayer();
  // The buttons are set both ways, shown or hidden, so the state the scene gave them does not
  // matter.
  for (const Ref<GameObject>& button : levelButtons) {
    if (GameObject* object = button.Get()) object->SetActive(returning);
  }
  ReportSummary();
  if (!sceneChanger) FadeInComplete();  // nothing fades in: the menu shows at once
}

void MainSceneManager::PrepareScreens() {
  // Starts from an empty list, so that preparing again would not enter a screen twice.
  screenLayouts.clear();
  if (ui::ScreenLayoutHost* host = layoutHost.Get()) {
    // Labels that took their texts only now are measured again.
    host->PrepareLayouts();
    uiCameraSetting = host->Setting();
    screenOrientation = host->Orientation();
    for (ui::ScreenLayout* screen : FindObjectsOfType<ui::ScreenLayout>(true)) {
      screenLayouts.emplace_back(screen);
    }
    return;
  }
  screenOrientation = ui::ScreenOrientationOf(Device::ScreenWidth(), Device::ScreenHeight());
  if (GameObject* uiCamera = GameObject::FindWithTag("UICamera")) {
    if (Camera* camera = uiCamera->GetComponent<Camera>()) uiCameraSetting = ui::CameraSetting::Create(*camera);
  }
  // The field is public and may have been set beforehand, so a missing UI camera matters only when
  // it is still empty. In that case no screen is prepared and screenLayouts stays empty.
  if (!uiCameraSetting) return;
  for (ui::ScreenLayout* screen : FindObjectsOfType<ui::ScreenLayout>(true)) {
    screen->PrepareLayout(screenOrientation, uiCameraSetting);
    screen->UpdateLayout(screenOrientation);
    screenLayouts.emplace_back(screen);
  }
}

void MainSceneManager::Update() {
  // The open dialogs and screens take the back key first (a dialog closes as "CANCEL"); with
  // nothing open the menu asks whether to quit.
  if (!ui::BackKey::Take(nullptr)) return;
  if (ui::DialogBoxManager* dialogs = dialogManager.Get(); dialogs && dialogs->IsShowing()) {
    dialogs->HideDialogs();
    return;
  }
  WantToQuitApplication();
}

// Passes the end of the fade on to the menu's own listeners. Start calls it directly when there is
// no scene changer, so MenuShown does not depend on a fade.
void MainSceneManager::FadeInComplete() { MenuShown.Invoke(); }

// One non-zero record is enough: a Hard best of 300 counts even with the tutorial unfinished.
// Without a GameManager the player counts as new, which hides the difficulty buttons and makes
// StartEngine choose the tutorial.
bool MainSceneManager::IsReturningPlayer() {
  GameManager* game = GameManager::instance;
  if (!game) return false;
  const GameSettings& s = game->gameSettings;
  return s.bestRecord_easy != 0 || s.bestRecord_normal != 0 || s.bestRecord_hard != 0 || s.bestRecord_extreme != 0 ||
         s.completeTutorial;
}

bool MainSceneManager::Leave(const std::string& sceneName) {
  // The first choice stands: a second tap during the fade-out would only change its target.
  if (!leavingFor.empty()) return false;
  // Set before the fades begin, so that a call arriving during them is turned away above. It is
  // not cleared again: this menu stays bound for the scene it first accepted.
  leavingFor = sceneName;
  if (SoundManager* sound = SoundManager::instance) sound->FadeOutBackgroundMusic(MUSIC_FADE_SECONDS);
  if (SceneChanger* changer = sceneChanger.Get()) {
    changer->FadeToScene(sceneName);
  } else {
    Engine::Current().LoadScene(sceneName);
  }
  Log::Info("menu: on to " + sceneName);
  return true;
}

void MainSceneManager::StartEngine() {
  if (!IsReturningPlayer()) {
    // A first-time player is taught first.
    Leave("Tutorial");
    return;
  }
  // The run is reset only when the departure was accepted. A second tap during the fade-out stops
  // here and cannot reset the run again.
  if (!Leave("Desert")) return;
  if (GameManager* game = GameManager::instance) game->ResetLevel();
  // A rewarded ad is ready by the time the player may want a continue.
  if (AdManager* ads = AdManager::instance) ads->PreloadRewardedInterstitial();
}

void MainSceneManager::GoToTutorial() { Leave("Tutorial"); }

void MainSceneManager::DifficultyLevelChanged(const std::string& buttonName) {
  if (GameManager* game = GameManager::instance) game->GameDifficultyChanged(buttonName);
  // The summary reads the difficulty back from gameSettings, not from the button's name, so a name
  // that changed nothing is still reported correctly.
  ReportSummary();
}

void MainSceneManager::MusicButtonClicked(ui::ToggleButton& toggleButton) {
  GameManager* game = GameManager::instance;
  if (!game) return;
  // The tapped button already holds the new state. It is stored first, and ShowSwitches then
  // carries it to the other music switches.
  bool on = toggleButton.GetToggleValue();
  bool wasOn = game->gameSettings.musicOn;
  game->gameSettings.musicOn = on;
  game->SaveGameSettings();
  if (SoundManager* sound = SoundManager::instance) {
    if (on && !wasOn) {
      if (backgroundMusic) sound->PlayBackgroundMusic(backgroundMusic);
    } else {
      sound->StopBackgroundMusic();
    }
  }
  ShowSwitches();
  ReportSummary();
}

void MainSceneManager::SoundButtonClicked(ui::ToggleButton& toggleButton) {
  GameManager* game = GameManager::instance;
  if (!game) return;
  // Only the setting changes here; unlike the music there is no running sound to start or stop.
  game->gameSettings.soundEffectOn = toggleButton.GetToggleValue();
  game->SaveGameSettings();
  ShowSwitches();
  ReportSummary();
}

// Makes all switches agree with the stored settings. Only those that differ are set, so the button
// just tapped, which already agrees, is left alone. ShowConfigDialog calls it too, so that the
// dialog opens with current values.
void MainSceneManager::ShowSwitches() {
  GameManager* game = GameManager::instance;
  if (!game) return;
  for (const Ref<ui::ToggleButton>& toggle : musicToggles) {
    if (ui::ToggleButton* t = toggle.Get(); t && t->GetToggleValue() != game->gameSettings.musicOn) {
      t->SetToggleValue(game->gameSettings.musicOn);
    }
  }
  for (const Ref<ui::ToggleButton>& toggle : soundToggles) {
    if (ui::ToggleButton* t = toggle.Get(); t && t->GetToggleValue() != game->gameSettings.soundEffectOn) {
      t->SetToggleValue(game->gameSettings.soundEffectOn);
    }
  }
}

void MainSceneManager::ShowConfigDialog() {
  ui::DialogBoxManager* dialogs = dialogManager.Get();
  // One dialog at a time: while another is showing, the request is dropped, not queued. The
  // information and quit dialogs keep to the same rule.
  if (!dialogs || dialogs->IsShowing()) return;
  ShowSwitches();
  dialogs->ShowDialog(CONFIG);
}

void MainSceneManager::ShowInformationDialog() {
  ui::DialogBoxManager* dialogs = dialogManager.Get();
  if (!dialogs || dialogs->IsShowing()) return;
  dialogs->ShowDialog(INFORMATION);
}

void MainSceneManager::ShowLeaderBoard() {
  if (GameManager* game = GameManager::instance) game->ShowLeaderBoard();
}

void MainSceneManager::WantToQuitApplication() {
  ui::DialogBoxManager* dialogs = dialogManager.Get();
  if (!dialogs || dialogs->IsShowing()) return;
  // This only asks. The answer arrives later in DialogHided, which quits if the dialog was closed
  // with OK.
  dialogs->ShowDialog(CONFIRM, LocalizationManager::Text("menu.confirmQuit"));
}

void MainSceneManager::LanguageChanged(const std::string& language) {
  LocalizationManager* texts = LocalizationManager::instance;
  // Choosing the language already in use ends here, so the menu is not rebuilt for nothing.
  if (!texts || texts->Language() == language) return;
  // The order matters: the choice is stored, the new texts are loaded, and only then is the scene
  // left, because the rebuilt labels need the new texts in place.
  GameUtility::SaveLanguage(language);
  texts->ChangeLanguage(language);
  if (ui::DialogBoxManager* dialogs = dialogManager.Get(); dialogs && dialogs->IsShowing(CONFIG)) {
    dialogs->HideDialog(CONFIG);
  }
  // Every label of the menu reads its words when it is built: the menu is built again.
  Leave("Main");
}

void MainSceneManager::DialogShown(ui::DialogBox* dialog) {
  if (dialog) shownDialog = dialog->dialogName;
  ReportSummary();
}

void MainSceneManager::DialogHided(ui::DialogBox* dialog, const std::string& result) {
  if (!dialog) return;
  // Clears the name only if it is still this dialog's. If "Confirm" was shown before "Config"
  // reported its closing, "Confirm" stays in the summary.
  if (shownDialog == dialog->dialogName) shownDialog.clear();
  ReportSummary();
  if (dialog->dialogName == CONFIRM && result == ui::DialogBox::OK) {
    Log::Info("menu: the player quits");
    Application::Quit();
  }
}

void MainSceneManager::OnApplicationQuit() { ReportSummary(); }

// Rewrites all the menu's summary values from the current state, so calling it too often does no
// harm. It returns quietly when the engine or the game manager is absent, which lets the handlers
// call it without checking first.
void MainSceneManager::ReportSummary() {
  Engine* engine = Engine::CurrentOrNull();
  GameManager* game = GameManager::instance;
  if (!engine || !game) return;
  const GameSettings& s = game->gameSettings;
  engine->SetSummaryValue("difficulty", LowerName(s.difficulty));
  engine->SetSummaryValue("music", s.musicOn ? "1" : "0");
  engine->SetSummaryValue("sound", s.soundEffectOn ? "1" : "0");
  engine->SetSummaryValue("tutorial_completed", s.completeTutorial ? "1" : "0");
  engine->SetSummaryValue("menu_dialog", shownDialog.empty() ? "none" : shownDialog);
}

}  // namespace mr
