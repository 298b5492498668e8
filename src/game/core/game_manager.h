// The one manager that lives for the whole run of the application. It holds the player's
// settings, the difficulty preset and the configuration of the level being (or about to be)
// played, the input-blocking set that buttons lock taps with, and the best records with their
// leaderboard submission. Scenes reach it through GameManager::instance; it is their only way
// to the ad and games-service managers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/core/game_settings.h"
#include "game/level_data/level_config.h"
#include "game/level_data/level_difficulty.h"
#include "game/ui/input_blocker.h"

namespace mr {

class AdManager;
class GameServiceManager;
class SocialSdk;

class GameManager : public Behaviour {
 public:
  static inline GameManager* instance = nullptr;

  /// Diagnostic log lines everywhere in the game (set in the scene, or through SetDebug).
  bool DEBUG = false;
  /// Passed to the ad SDK as its test-ads switch.
  bool TEST_MODE = false;
  /// Raised when a rewarded ad has paid out; the fail dialog subscribes to it.
  Event<> AdRewarded;
  Ref<AdManager> adManager;
  Ref<GameServiceManager> gameServiceManager;
  /// The game's one set of controls that block taps; scenes hand it to their buttons.
  std::shared_ptr<ui::InputBlocker> inputBlocker = std::make_shared<ui::InputBlocker>();
  GameSettings gameSettings;
  LevelDifficulty levelDifficulty = LevelDifficulty::Normal();
  std::shared_ptr<LevelConfig> levelConfig;
  /// The social SDK started on creation; the local stand-in when none is set in the scene.
  std::shared_ptr<SocialSdk> socialSdk;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void SetDebug(bool enabled);

  /// Writes gameSettings to the store (callers change a field first).
  void SaveGameSettings();

  /// The input blocker's questions and changes (see InputBlocker).
  bool IsInputBlocked() const { return inputBlocker->IsInputBlocked(); }
  void SetBlockInput(GameObject* requester, bool block) { inputBlocker->SetBlockInput(requester, block); }
  std::vector<std::string> InputBlockRequesters() const { return inputBlocker->Requesters(); }

  /// "Sound" and "Music" give their switch; any other name false.
  bool GetToggleButtonInitialValue(const std::string& toggleButtonName) const;
  /// True for the button named after the stored difficulty.
  bool GetRadioButtonInitialValue(const std::string& radioButtonName) const;
  /// The difficulty radio group's choice: a fresh run of that difficulty, saved. Unknown names
  /// change nothing.
  void GameDifficultyChanged(const std::string& buttonName);

  /// The current configuration itself (shared, never a copy); none until first activation.
  std::shared_ptr<LevelConfig> GetLevelConfig() const { return levelConfig; }
  /// Merges the finished level into the run and builds the next level, keeping the run's
  /// totals and its used continue.
  void CurrentLevelCompleted();
  /// A fresh run from level 1.
  void ResetLevel();

  /// Records the configuration's run score as the new best when it beats the best captured
  /// with it; at most once per configuration.
  void ChangeBestRecord(LevelConfig& config);
  /// Stores, submits and saves a best record; a value outside the four difficulties does nothing.
  void ChangeBestRecord(GameDifficulty difficulty, int score);

  float GetLevelBonusRate(int levelNo) const;

  void ShowLeaderBoard();
  void ShowLeaderBoard(GameDifficulty difficulty);
  void ShowInterstitialAd();
  bool IsRewardedInterstitialReady();
  /// Shows a rewarded ad if one is ready, then always starts loading the next; true when shown.
  bool ShowRewardedInterstitial();
  void PrefloadRewardedInterstitial();
  /// Called by the ad manager when a rewarded ad was watched to its reward.
  void Rewarded();

  // Social SDK callbacks.
  void InitCallback();
  void OnHideGame(bool isGameShown);

 private:
  void StartSocialSdk();
  /// Level 1 of the current difficulty, a new empty run total, the stored best, continue unused.
  std::shared_ptr<LevelConfig> MakeFreshRun() const;
};

}  // namespace mr
