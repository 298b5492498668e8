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
  if (instance == this) instance = nullptr;
}

void GameManager::Start() {
  adManager = FindObjectOfType<AdManager>();
  gameServiceManager = FindObjectOfType<GameServiceManager>();
  if (!adManager) Log::Error("GameManager: there is no AdManager in the first scene; ads are off");
  if (GameServiceManager* games = gameServiceManager.Get()) {
    games->InitializeGameService();
  } else {
    Log::Error("GameManager: there is no GameServiceManager in the first scene; leaderboards are off");
  }
  levelDifficulty = LevelDifficulty::GetLevelDifficulty(gameSettings.difficulty);
  levelConfig = MakeFreshRun();
}

void GameManager::Update() {
  if (socialSdk) socialSdk->DispatchCallbacks();
  PruneInputBlockSet();
}

void GameManager::SetDebug(bool enabled) {
  DEBUG = enabled;
  Log::SetDebugEnabled(enabled);
}

void GameManager::SaveGameSettings() { GameUtility::SaveGameSettings(gameSettings); }

// Input blocking -------------------------------------------------------------------------

bool GameManager::IsInputBlocked() const {
  return std::any_of(inputBlockSet.begin(), inputBlockSet.end(), [](const Ref<GameObject>& r) { return bool(r); });
}

void GameManager::PruneInputBlockSet() {
  // A requester destroyed before it released its block (its scene was unloaded mid-click)
  // would otherwise lock every control for the rest of the run.
  size_t before = inputBlockSet.size();
  std::erase_if(inputBlockSet, [](const Ref<GameObject>& r) { return !r; });
  if (before > 0 && inputBlockSet.empty() && inputBlockSign) inputBlockSign->SetActive(false);
}

std::vector<std::string> GameManager::InputBlockRequesters() const {
  std::vector<std::string> names;
  for (const Ref<GameObject>& r : inputBlockSet) {
    if (GameObject* o = r.Get()) names.push_back(o->Name());
  }
  return names;
}

void GameManager::SetBlockInput(GameObject* requester, bool block) {
  PruneInputBlockSet();
  if (!requester) throw Error("SetBlockInput needs a requester");
  auto found = std::find_if(inputBlockSet.begin(), inputBlockSet.end(),
                            [&](const Ref<GameObject>& r) { return r.Get() == requester; });
  if (block) {
    if (inputBlockSign) inputBlockSign->SetActive(true);
    if (found == inputBlockSet.end()) inputBlockSet.emplace_back(requester);
    return;
  }
  if (found == inputBlockSet.end()) {
    std::string names;
    for (const std::string& name : InputBlockRequesters()) names += (names.empty() ? "" : ", ") + name;
    throw Error("UNSET INPUT BLOCK SEQUENCE NOT PROPER requester=" + requester->Name() + " [" + names + "]");
  }
  inputBlockSet.erase(found);
  if (inputBlockSet.empty() && inputBlockSign) inputBlockSign->SetActive(false);
}

// Buttons --------------------------------------------------------------------------------

bool GameManager::GetToggleButtonInitialValue(const std::string& toggleButtonName) const {
  if (toggleButtonName == "Sound") return gameSettings.soundEffectOn;
  if (toggleButtonName == "Music") return gameSettings.musicOn;
  return false;
}

bool GameManager::GetRadioButtonInitialValue(const std::string& radioButtonName) const {
  GameDifficulty named;
  return TryParseGameDifficulty(radioButtonName, &named) && named == gameSettings.difficulty;
}

void GameManager::GameDifficultyChanged(const std::string& buttonName) {
  GameDifficulty chosen;
  if (!TryParseGameDifficulty(buttonName, &chosen)) return;
  gameSettings.difficulty = chosen;
  levelDifficulty = LevelDifficulty::GetLevelDifficulty(chosen);
  levelConfig = MakeFreshRun();
  SaveGameSettings();
}

// Runs -----------------------------------------------------------------------------------

std::shared_ptr<LevelConfig> GameManager::MakeFreshRun() const {
  if (!LevelConfigManager::instance) throw Error("GameManager: there is no LevelConfigManager in the first scene");
  return LevelConfigManager::instance->GetLevelConfig(levelDifficulty, 1, std::make_shared<LevelPerformance>(),
                                                      gameSettings.GetBestRecord(), false);
}

void GameManager::ResetLevel() { levelConfig = MakeFreshRun(); }

void GameManager::CurrentLevelCompleted() {
  if (!levelConfig) throw Error("GameManager: no level is being played");
  if (!LevelConfigManager::instance) throw Error("GameManager: there is no LevelConfigManager in the first scene");
  levelConfig->MergePerformance();
  levelConfig = LevelConfigManager::instance->GetLevelConfig(
      levelDifficulty, levelConfig->levelNo + 1, levelConfig->cumulativePerformance, gameSettings.GetBestRecord(),
      levelConfig->continueConsumed);
}

void GameManager::ChangeBestRecord(LevelConfig& config) {
  if (config.bestRecordUpdated) return;
  int score = config.score();
  if (score > config.bestRecord) {
    ChangeBestRecord(config.gameDifficulty(), score);
    config.bestRecordUpdated = true;
  }
}

void GameManager::ChangeBestRecord(GameDifficulty difficulty, int score) {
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
  if (socialSdk->IsInitialized()) {
    socialSdk->ActivateApp();
    return;
  }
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

void GameManager::OnHideGame(bool isGameShown) { Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

}  // namespace mr
