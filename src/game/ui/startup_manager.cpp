#include "game/ui/startup_manager.h"

#include "engine/core/log.h"
#include "game/ui/localization_manager.h"

namespace mr {

void StartupManager::Start() { StartRoutine(WaitForLocalization()); }

Routine StartupManager::WaitForLocalization() {
  while (true) {
    LocalizationManager* manager = LocalizationManager::instance;
    if (!manager) {
      // A scene without the manager would wait for ever: say so and go on with the keys' texts.
      Log::Error("the first scene has no LocalizationManager: texts read \"" +
                 std::string(LocalizationManager::MISSING_TEXT) + "\"");
      break;
    }
    if (manager->GetIsReady()) break;
    co_await NextFrame{};
  }
  done = true;
  Ready.Invoke();
}

}  // namespace mr
