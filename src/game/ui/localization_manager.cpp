/*
 * Loads a key to text table for one of two languages and answers lookups from it through a single
 * shared instance. Awake claims that instance and loads; ChangeLanguage loads again at run time.
 * Parsing and loading are all or nothing, so a faulty file yields an empty table and a logged
 * error rather than half a language. The static lookups work before an instance exists, by
 * returning a substitute text.
 */
#include "game/ui/localization_manager.h"

#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device.h"

namespace mr {

// Throws at the first thing out of place instead of skipping it, with a message that says where. A
// caller therefore gets all the items or none.
LocalizationData LocalizationData::Parse(const std::string& fileText) {
  std::string text = fileText;
  // Drops a UTF-8 byte order mark, so the parser sees only the JSON. The casts matter because char
  // may be signed, and 0xEF would then compare as a negative number.
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
      static_cast<unsigned char>(text[2]) == 0xBF) {
    text.erase(0, 3);
  }
  JsonValue document = JsonValue::Parse(text);
  if (!document.IsObject()) throw Error("expected one JSON object with \"items\", found " + document.TypeName());
  if (!document.HasMember("items")) throw Error("the object has no \"items\"");
  JsonValue items = document.Member("items");
  if (!items.IsArray()) throw Error("\"items\" is " + items.TypeName() + ", not an array");
  LocalizationData data;
  size_t index = 0;
  for (const JsonValue& item : items.Items()) {
    // Counts from zero: the first entry is reported as item 0.
    std::string where = "item " + std::to_string(index++) + " of \"items\"";
    if (!item.IsObject()) throw Error(where + " is " + item.TypeName() + ", not an object");
    LocalizationItem entry;
    for (const char* member : {"key", "value"}) {
      if (!item.HasMember(member)) throw Error(where + " has no \"" + member + "\"");
      JsonValue v = item.Member(member);
      // The conditional picks which field to assign to. The name is made a std::string because
      // comparing two char pointers would compare addresses, not letters.
      if (!v.IsString()) throw Error(where + ": \"" + member + "\" is " + v.TypeName() + ", not a string");
      (std::string(member) == "key" ? entry.key : entry.value) = v.String();
    }
    data.items.push_back(std::move(entry));
  }
  return data;
}

std::string LocalizationManager::DeviceLanguage() { return Device::SystemLanguage() == "Korean" ? KOREAN : ENGLISH; }

void LocalizationManager::Awake() {
  // A second manager, such as one from a scene loaded later, removes its own object and returns
  // before loading, so the first one's table stays in use.
  if (instance && instance != this) {
    Destroy(GetGameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(GetGameObject());
  LoadLanguage(language);
}

// The wanted language is stored as given, even if loading falls back to another. An empty string
// means the device's language.
void LocalizationManager::ChangeLanguage(const std::string& wanted) {
  language = wanted;
  LoadLanguage(wanted);
}

void LocalizationManager::LoadLanguage(const std::string& chosen) {
  std::string wanted = chosen.empty() ? DeviceLanguage() : chosen;
  // Anything other than KOREAN loads English, unknown names included.
  bool korean = wanted == KOREAN;
  loadedLanguage = korean ? KOREAN : ENGLISH;
  if (!LoadLocalizedText(korean ? korTextFile : engTextFile) && korean) {
    // Never empty labels: the English table stands in for a broken Korean one.
    Log::Error("localization: the English texts are shown instead");
    loadedLanguage = ENGLISH;
    LoadLocalizedText(engTextFile);
  }
  // Set even if every load failed. The table is then empty and each lookup gives its substitute
  // text.
  isReady = true;
  // Written last so that it records the language really shown, after any fallback.
  Engine::Current().SetSummaryValue("language", loadedLanguage);
}

void LocalizationManager::OnDestroy() {
  // A duplicate that Awake removed also ends here, and must not clear the pointer to the manager
  // still in use.
  if (instance == this) instance = nullptr;
}

bool LocalizationManager::LoadLocalizedText(const std::string& fileName) {
  // Cleared before anything can fail, so a failed load never leaves the previous language's texts
  // behind.
  localizedText.clear();
  // Holds the bare file name until PathOf succeeds, so the handler below has something to name if
  // PathOf throws.
  std::string path = fileName;
  try {
    path = DataFolder::PathOf(fileName);
    if (!DataFolder::Exists(fileName)) {
      Log::Error("Cannot find file! : " + path);
      return false;
    }
    LocalizationData data = LocalizationData::Parse(DataFolder::ReadAllText(fileName));
    std::map<std::string, std::string> table;
    for (LocalizationItem& item : data.items) {
      // emplace refuses a key that is already present; one duplicate rejects the whole file.
      if (!table.emplace(item.key, std::move(item.value)).second) {
        throw Error("the key \"" + item.key + "\" is there twice");
      }
    }
    // The member is filled only after every item has passed.
    localizedText.swap(table);
  } catch (const std::exception& e) {
    Log::Error("localization table " + path + ": " + e.what());
    return false;
  }
  Log::Debug("localization: " + std::to_string(localizedText.size()) + " texts from " + fileName);
  return true;
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key) const {
  auto it = localizedText.find(key);
  return it == localizedText.end() ? missingTextString : it->second;
}

std::string LocalizationManager::Text(const std::string& key) {
  if (!instance) return MISSING_TEXT;
  return instance->GetLocalizedValue(key);
}

// Unlike Text, it gives the caller's own words when there is no manager, no loaded table or no
// such key, so a label can keep what it shows.
std::string LocalizationManager::TextOr(const std::string& key, const std::string& fallback) {
  if (!instance || !instance->isReady) return fallback;
  auto found = instance->localizedText.find(key);
  return found == instance->localizedText.end() ? fallback : found->second;
}

// Only the name is lowered; the prefix keeps its case, so "Menu." and "Start" give "Menu.start".
// The cast to unsigned char is needed because tolower is undefined for negative values.
std::string LocalizationManager::KeyOf(const std::string& prefix, const std::string& name) {
  std::string key = prefix + name;
  for (size_t i = prefix.size(); i < key.size(); ++i) {
    key[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[i])));
  }
  return key;
}

// Replaces every occurrence of each numbered mark: "{0} of {1}" with 3 and 7 gives "3 of 7". Marks
// without an argument stay in the text.
std::string LocalizationManager::Format(const std::string& key, const std::vector<std::string>& arguments) {
  std::string text = Text(key);
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string mark(1, '{');
    mark += std::to_string(i);
    mark += '}';
    // The search resumes after the inserted text, so an argument that contains its own mark cannot
    // make the loop run forever.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + arguments[i].size())) {
      text.replace(at, mark.size(), arguments[i]);
    }
  }
  return text;
}

}  // namespace mr
