/*
 * Keeps the one long-lived object that holds the settings, the chosen difficulty and the level
 * being played, and passes requests on to the ad, leaderboard and social services. Awake claims
 * the instance and loads the settings; Start then looks up the services and builds the first run
 * from those settings. Changing difficulty or resetting replaces the run with a new one at level
 * 1, while completing a level carries its results into the next. New records are written into the
 * settings, reported to the game service and saved.
 */
#include "game/core/game_manager.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/game_utility.h"
#include "game/level_data/level_config_manager.h"
#include "game/services/ad_manager.h"
#include "game/services/game_service_manager.h"
#include "game/services/local_social_sdk.h"

namespace mr {

void GameManager::Awake() {
  // A second manager, for example after the first scene is loaded again, removes itself before
  // touching settings or services, so the running state survives.
  if (instance) {
    Destroy(GetGameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(GetGameObject());
  if (DEBUG) Log::SetDebugEnabled(true);
  gameSettings = GameUtility::LoadGameSettings();
  StartSocialSdk();
}

void GameManager::OnDestroy() {
  // A duplicate destroyed in Awake also comes through here and must not clear the pointer to the
  // real manager.
  if (instance == this) instance = nullptr;
}

void GameManager::Start() {
  adManager = FindObjectOfType<AdManager>();
  gameServiceManager = FindObjectOfType<GameServiceManager>();
  if (AdManager* ads = adManager.Get()) {
    ads->RewardedVideoWatched.Subscribe(this, [this] { Rewarded(); });
  } else {
    Log::Error("GameManager: there is no AdManager in the first scene; ads are off");
  }
  if (GameServiceManager* games = gameServiceManager.Get()) {
    games->InitializeGameService();
  } else {
    Log::Error("GameManager: there is no GameServiceManager in the first scene; leaderboards are off");
  }
  // Must come before MakeFreshRun, which reads levelDifficulty. LevelConfigManager's instance must
  // also be set by now, or that call throws.
  levelDifficulty = LevelDifficulty::GetLevelDifficulty(gameSettings.difficulty);
  levelConfig = MakeFreshRun();
}

void GameManager::Update() {
  if (socialSdk) socialSdk->DispatchCallbacks();
  inputBlocker->Prune();
}

void GameManager::SetDebug(bool enabled) {
  DEBUG = enabled;
  Log::SetDebugEnabled(enabled);
}

void GameManager::SaveGameSettings() { GameUtility::SaveGameSettings(gameSettings); }

// Buttons --------------------------------------------------------------------------------

bool GameManager::GetToggleButtonInitialValue(const std::string& toggleButtonName) const {
  if (toggleButtonName == "Sound") return gameSettings.soundEffectOn;
  if (toggleButtonName == "Music") return gameSettings.musicOn;
  return false;
}

bool GameManager::GetRadioButtonInitialValue(const std::string& radioButtonName) const {
  GameDifficulty named;
  // A name that is not a difficulty gives false, so such a button starts unselected; the
  // comparison is reached only after parsing has filled named.
  return TryParseGameDifficulty(radioButtonName, &named) && named == gameSettings.difficulty;
}

void GameManager::GameDifficultyChanged(const std::string& buttonName) {
  GameDifficulty chosen;
  if (!TryParseGameDifficulty(buttonName, &chosen)) return;
  // The difficulty is stored first because the fresh run takes its best record from the settings.
  // The level in progress is dropped; an unknown name returns above and changes nothing.
  gameSettings.difficulty = chosen;
  levelDifficulty = LevelDifficulty::GetLevelDifficulty(chosen);
  levelConfig = MakeFreshRun();
  SaveGameSettings();
}

// Runs -----------------------------------------------------------------------------------

std::shared_ptr<LevelConfig> GameManager::MakeFreshRun() const {
  if (!LevelConfigManager::instance) throw Error("GameManager: there is no LevelConfigManager in the first scene");
  // Level 1, an empty performance, and false for a continue not yet used; CurrentLevelCompleted
  // passes the run's own values in these places.
  return LevelConfigManager::instance->GetLevelConfig(levelDifficulty, 1, std::make_shared<LevelPerformance>(),
                                                      gameSettings.GetBestRecord(), false);
}

void GameManager::ResetLevel() { levelConfig = MakeFreshRun(); }

void GameManager::CurrentLevelCompleted() {
  if (!levelConfig) throw Error("GameManager: no level is being played");
  if (!LevelConfigManager::instance) throw Error("GameManager: there is no LevelConfigManager in the first scene");
  // Merged before the next config is built, because that config receives the cumulative
  // performance. After level 3 the new config is level 4 and still remembers whether the continue
  // was used.
  levelConfig->MergePerformance();
  levelConfig = LevelConfigManager::instance->GetLevelConfig(
      levelDifficulty, levelConfig->levelNo + 1, levelConfig->cumulativePerformance, gameSettings.GetBestRecord(),
      levelConfig->continueConsumed);
}

void GameManager::ChangeBestRecord(LevelConfig& config) {
  // Once a config has set a record, later calls with it do nothing, so its score is reported only
  // once.
  if (config.bestRecordUpdated) return;
  int score = config.score();
  // A tie is no record: against a best of 500, a score of 500 changes nothing and 501 is stored.
  if (score > config.bestRecord) {
    ChangeBestRecord(config.gameDifficulty(), score);
    config.bestRecordUpdated = true;
  }
}

void GameManager::ChangeBestRecord(GameDifficulty difficulty, int score) {
  // Points into gameSettings, so writing through it changes what SaveGameSettings stores. Null
  // means no record is kept for this difficulty, and nothing is sent or saved.
  int* record = gameSettings.BestRecordOf(difficulty);
  if (!record) return;
  *record = score;
  if (GameServiceManager* games = gameServiceManager.Get()) games->UpdateGameResult(difficulty, score);
  SaveGameSettings();
}

float GameManager::GetLevelBonusRate(int levelNo) const {
  if (!LevelConfigManager::instance) throw Error("GameManager: there is no LevelConfigManager in the first scene");
  return LevelConfigManager::instance->GetBonusRate(levelNo);
}

// Services -------------------------------------------------------------------------------

void GameManager::ShowLeaderBoard() {
  if (GameServiceManager* games = gameServiceManager.Get()) games->ShowLeaderBoard();
}

void GameManager::ShowLeaderBoard(GameDifficulty difficulty) {
  if (GameServiceManager* games = gameServiceManager.Get()) games->ShowSpecificLeaderBoard(difficulty);
}

void GameManager::ShowInterstitialAd() {
  if (AdManager* ads = adManager.Get()) ads->ShowInterstitial();
}

bool GameManager::IsRewardedInterstitialReady() {
  AdManager* ads = adManager.Get();
  return ads && ads->IsRewardedInterstitialReady();
}

bool GameManager::ShowRewardedInterstitial() {
  AdManager* ads = adManager.Get();
  if (!ads) return false;
  bool shown = ads->ShowRewardedInterstitial();
  // Requests the next ad whether or not this one was shown, so that a later call can find one
  // ready.
  ads->PreloadRewardedInterstitial();
  return shown;
}

void GameManager::PrefloadRewardedInterstitial() {
  if (AdManager* ads = adManager.Get()) ads->PreloadRewardedInterstitial();
}

void GameManager::Rewarded() {
  if (AdRewarded.HasListeners()) AdRewarded.Invoke();
}

// Social SDK -----------------------------------------------------------------------------

void GameManager::StartSocialSdk() {
  if (!socialSdk) socialSdk = std::make_shared<LocalSocialSdk>();
  // An SDK that is already running only needs activating; initialising it again would register the
  // callbacks a second time.
  if (socialSdk->IsInitialized()) {
    socialSdk->ActivateApp();
    return;
  }
  // The callbacks hold a Ref instead of this, because the manager may be destroyed before the SDK
  // calls back; each checks it first.
  Ref<GameManager> self(this);
  socialSdk->Initialize(
      [self] {
        if (GameManager* manager = self.Get()) manager->InitCallback();
      },
      [self](bool isGameShown) {
        if (GameManager* manager = self.Get()) manager->OnHideGame(isGameShown);
      });
}

void GameManager::InitCallback() {
  if (socialSdk && socialSdk->IsInitialized()) {
    socialSdk->ActivateApp();
  } else {
    Log::Warning("social SDK failed to start");
  }
}

// A scale of 0 halts waits counted in game seconds, such as the lamp's blink, while clips marked
// RealTime, like the button click, keep running.
void GameManager::OnHideGame(bool isGameShown) { Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

}  // namespace mr
