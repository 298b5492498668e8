// The fixed texts of the game by key, from the table of the device's language: Korean devices
// get the Korean table, all others the English one (--language en|ko chooses instead). The one
// manager lives in the first scene, loads its table when it is created and survives every scene
// change; a copy in a later scene removes itself. A table that is missing or broken is reported
// with its file's name and the English one is used instead, so a label never goes empty; a key
// no table has reads missingTextString.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace mr {

struct LocalizationItem {
  std::string key;
  std::string value;
};

struct LocalizationData {
  std::vector<LocalizationItem> items;
  /// Reads a table file's text (a leading UTF-8 byte-order mark is skipped); mr::Error saying
  /// what is wrong when it is not one JSON object with an "items" array of string "key" and
  /// "value" pairs.
  static LocalizationData Parse(const std::string& text);
};

class LocalizationManager : public Behaviour {
 public:
  static inline LocalizationManager* instance = nullptr;
  static constexpr const char* ENGLISH = "en";
  static constexpr const char* KOREAN = "ko";
  static constexpr const char* MISSING_TEXT = "Localized text not found";

  /// The two tables in the data folder.
  std::string engTextFile = "LocalizedText_en.json";
  std::string korTextFile = "LocalizedText_ko.json";
  std::map<std::string, std::string> localizedText;
  bool isReady = false;
  std::string missingTextString = MISSING_TEXT;
  /// "en" or "ko" to choose the table; empty takes the device's language.
  std::string language;

  /// Becomes the instance and loads the table of the language (or removes a second copy).
  void Awake() override;
  void OnDestroy() override;

  /// Builds the table from a file of the data folder; a missing or broken file is logged as an
  /// error naming it and leaves the table empty. True when the file was read.
  bool LoadLocalizedText(const std::string& fileName);
  /// The text for key, or missingTextString.
  std::string GetLocalizedValue(const std::string& key) const;
  bool GetIsReady() const { return isReady; }
  /// The language of the table in use: "en" or "ko".
  const std::string& Language() const { return loadedLanguage; }
  /// Loads the table of another language ("en", "ko", or "" for the device's) at once; labels
  /// made from now on read it (a screen already built keeps its words until it is built again).
  void ChangeLanguage(const std::string& wanted);

  /// The device's language as the tables know it: "ko" on a Korean device, else "en".
  static std::string DeviceLanguage();
  /// The instance's text for key; missingTextString when there is no manager.
  static std::string Text(const std::string& key);
  /// The instance's text for key once its table is ready and has the key; fallback otherwise
  /// (widgets that may show before the table or without one keep their own words).
  static std::string TextOr(const std::string& key, const std::string& fallback);
  /// The key of a name's word under a prefix: KeyOf("difficulty.", "Normal") is "difficulty.normal".
  static std::string KeyOf(const std::string& prefix, const std::string& name);
  /// Text(key) with "{0}", "{1}", ... replaced by the arguments in order.
  static std::string Format(const std::string& key, const std::vector<std::string>& arguments);

 private:
  void LoadLanguage(const std::string& wanted);
  std::string loadedLanguage = ENGLISH;
};

}  // namespace mr
