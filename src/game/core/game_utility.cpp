/*
 * Copies the player's settings field by field between a GameSettings and the key-value store, and
 * keeps the language choice beside them. Each overload without a store forwards to its twin with
 * SettingsStore::Main(). Loading starts from a default GameSettings and writes nothing back;
 * saving sets every settings key first and then calls Save() once, whose result is returned. The
 * language has its own pair of methods, so saving the settings leaves the language key alone.
 */
#include "game/core/game_utility.h"

#include "engine/core/log.h"
#include "engine/platform/settings_store.h"

namespace mr {

GameSettings GameUtility::LoadGameSettings() { return LoadGameSettings(SettingsStore::Main()); }

GameSettings GameUtility::LoadGameSettings(const SettingsStore& store) {
  GameSettings settings;
  // Read as a plain integer and checked before the cast, so that a stray number never becomes a
  // GameDifficulty on which GetBestRecord would throw.
  int32_t difficulty = store.GetInt(KEY_DIFFICULTY, static_cast<int32_t>(GameDifficulty::Normal));
  if (IsValidGameDifficulty(difficulty)) {
    settings.difficulty = static_cast<GameDifficulty>(difficulty);
  } else {
    // Only the difficulty buttons write this key, so another value means a damaged store: play
    // Normal, which the next save writes back.
    Log::Warning("settings store " + store.Path() + ": \"difficulty\" holds " + std::to_string(difficulty) +
                 ", which is no difficulty; playing Normal");
  }
  settings.bestRecord_easy = store.GetInt(KEY_BEST_RECORD_EASY, 0);
  settings.bestRecord_normal = store.GetInt(KEY_BEST_RECORD_NORMAL, 0);
  settings.bestRecord_hard = store.GetInt(KEY_BEST_RECORD_HARD, 0);
  settings.bestRecord_extreme = store.GetInt(KEY_BEST_RECORD_EXTREME, 0);
  // The default of 1 leaves music and sound on for a new player. A stored 2 would read as off,
  // since only 1 compares equal.
  settings.musicOn = store.GetInt(KEY_MUSIC, 1) == 1;
  settings.soundEffectOn = store.GetInt(KEY_SOUND_EFFECT, 1) == 1;
  settings.coins = store.GetInt(KEY_COINS, 0);
  settings.diamonds = store.GetInt(KEY_DIAMONDS, 0);
  settings.banans = store.GetInt(KEY_BANANS, 0);
  settings.completeTutorial = store.GetInt(KEY_COMPLETE_TUTORIAL, 0) == 1;
  return settings;
}

bool GameUtility::SaveGameSettings(const GameSettings& settings) {
  return SaveGameSettings(settings, SettingsStore::Main());
}

bool GameUtility::SaveGameSettings(const GameSettings& s, SettingsStore& store) {
  store.SetInt(KEY_DIFFICULTY, static_cast<int32_t>(s.difficulty));
  store.SetInt(KEY_BEST_RECORD_EASY, s.bestRecord_easy);
  store.SetInt(KEY_BEST_RECORD_NORMAL, s.bestRecord_normal);
  store.SetInt(KEY_BEST_RECORD_HARD, s.bestRecord_hard);
  store.SetInt(KEY_BEST_RECORD_EXTREME, s.bestRecord_extreme);
  store.SetInt(KEY_MUSIC, s.musicOn ? 1 : 0);
  store.SetInt(KEY_SOUND_EFFECT, s.soundEffectOn ? 1 : 0);
  store.SetInt(KEY_COINS, s.coins);
  store.SetInt(KEY_DIAMONDS, s.diamonds);
  store.SetInt(KEY_BANANS, s.banans);
  store.SetInt(KEY_COMPLETE_TUTORIAL, s.completeTutorial ? 1 : 0);
  return store.Save();
}

namespace {
constexpr int32_t LANGUAGE_DEVICE = 0, LANGUAGE_ENGLISH = 1, LANGUAGE_KOREAN = 2;
}

std::string GameUtility::LoadLanguage() { return LoadLanguage(SettingsStore::Main()); }

std::string GameUtility::LoadLanguage(const SettingsStore& store) {
  // An absent key gives 0, which matches neither language and returns "" without a warning. A
  // stored 7 returns "" as well, but is logged.
  int32_t value = store.GetInt(KEY_LANGUAGE, LANGUAGE_DEVICE);
  if (value == LANGUAGE_ENGLISH) return "en";
  if (value == LANGUAGE_KOREAN) return "ko";
  if (value != LANGUAGE_DEVICE) {
    Log::Warning("settings store " + store.Path() + ": \"language\" holds " + std::to_string(value) +
                 ", which is no language; the device's language is used");
  }
  return "";
}

bool GameUtility::SaveLanguage(const std::string& language) { return SaveLanguage(language, SettingsStore::Main()); }

bool GameUtility::SaveLanguage(const std::string& language, SettingsStore& store) {
  // Any text other than "en" or "ko" is stored as 0, so saving "fr" would load back as "".
  int32_t value = language == "en" ? LANGUAGE_ENGLISH : language == "ko" ? LANGUAGE_KOREAN : LANGUAGE_DEVICE;
  store.SetInt(KEY_LANGUAGE, value);
  return store.Save();
}

}  // namespace mr
