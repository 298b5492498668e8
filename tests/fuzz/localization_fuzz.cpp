// Localization tables from fuzzed bytes: the parser, then the game's manager loading the file
// from its data folder and answering every key and a formatted text. A broken table is logged
// and leaves the manager empty; anything else (another exception, a crash, a sanitizer report)
// is a finding.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/platform/data_folder.h"
#include "fuzz_support.h"
#include "game/ui/localization_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mr;
  fuzz::QuietLog();
  const std::string text = fuzz::Text(data, size);
  LocalizationData parsed;
  bool parses = true;
  try {
    parsed = LocalizationData::Parse(text);
  } catch (const Error&) {
    parses = false;
  }
  static const std::string folder = fuzz::FreshFolder() + "-data";
  std::filesystem::create_directories(folder);
  fuzz::WriteFile(folder + "/LocalizedText_en.json", data, size);
  DataFolder::SetRoot(folder);
  Engine engine;
  auto* manager = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
  if (!manager->GetIsReady()) fuzz::Finding("the manager is not ready after loading a table");
  // A table that parses loads, unless a key is there twice; one that does not leaves it empty.
  bool twice = false;
  for (size_t i = 0; i < parsed.items.size() && !twice; ++i) {
    for (size_t j = i + 1; j < parsed.items.size() && !twice; ++j)
      twice = parsed.items[i].key == parsed.items[j].key;
  }
  if (parses && !twice && manager->localizedText.size() != parsed.items.size()) {
    fuzz::Finding("a table that parses did not load");
  }
  if (!parses && !manager->localizedText.empty()) fuzz::Finding("a table that does not parse loaded");
  for (const LocalizationItem& item : parsed.items) {
    LocalizationManager::Text(item.key);
    LocalizationManager::Format(item.key, {"{1}", "{0}{0}", std::string(3, '{')});
  }
  LocalizationManager::Text("no such key");
  return 0;
}
