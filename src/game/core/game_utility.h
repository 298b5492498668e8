// Loads and saves the player's settings in the engine's key-value store, under eleven fixed
// keys. Booleans are stored as 1 or 0 and only 1 reads as true. Called by the game manager
// on creation and after every change. The language the player chose in the menu is kept beside
// them under a key of its own.
#pragma once

#include <string>

#include "game/core/game_settings.h"

namespace mr {

class SettingsStore;

class GameUtility {
 public:
  static constexpr const char* KEY_DIFFICULTY = "difficulty";
  static constexpr const char* KEY_BEST_RECORD_EASY = "bestRecord_easy";
  static constexpr const char* KEY_BEST_RECORD_NORMAL = "bestRecord_normal";
  static constexpr const char* KEY_BEST_RECORD_HARD = "bestRecord_hard";
  static constexpr const char* KEY_BEST_RECORD_EXTREME = "bestRecord_extreme";
  static constexpr const char* KEY_MUSIC = "music";
  static constexpr const char* KEY_SOUND_EFFECT = "soundEffect";
  static constexpr const char* KEY_COINS = "coins";
  static constexpr const char* KEY_DIAMONDS = "diamonds";
  static constexpr const char* KEY_BANANS = "banans";
  static constexpr const char* KEY_COMPLETE_TUTORIAL = "completeTutorial";
  /// 0: the device's language, 1: English, 2: Korean.
  static constexpr const char* KEY_LANGUAGE = "language";

  /// Reads the settings from the engine's store; absent keys take their defaults.
  static GameSettings LoadGameSettings();
  static GameSettings LoadGameSettings(const SettingsStore& store);
  /// Writes all eleven keys and saves the store; false (and logged) when the save failed.
  static bool SaveGameSettings(const GameSettings& settings);
  static bool SaveGameSettings(const GameSettings& settings, SettingsStore& store);

  /// The language the player chose ("en" or "ko"), or "" to follow the device (also for a value
  /// that is no language, which is logged).
  static std::string LoadLanguage();
  static std::string LoadLanguage(const SettingsStore& store);
  /// Stores the choice ("" follows the device again) and saves the store.
  static bool SaveLanguage(const std::string& language);
  static bool SaveLanguage(const std::string& language, SettingsStore& store);
};

}  // namespace mr
