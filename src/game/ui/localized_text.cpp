/*
 * Looks the key up once, on first activation, and writes the result to the label beside it; a
 * later language change does not reach a label already filled.
 */
#include "game/ui/localized_text.h"

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/render/text_label.h"
#include "game/ui/localization_manager.h"

namespace mr {

void LocalizedText::Start() {
  LocalizationManager* manager = LocalizationManager::instance;
  if (!manager || !manager->GetIsReady()) throw Error("LocalizationManager is not ready");
  value = manager->GetLocalizedValue(key);
  text = GetGameObject()->GetComponent<TextLabel>();
  if (TextLabel* label = text.Get()) label->SetText(value);
}

}  // namespace mr
