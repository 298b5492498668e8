/*
 * Copies a list of texts into a dialog's labels by position, after checking that the counts match.
 */
#include "game/ui/dialog_box_initializer.h"

#include "engine/core/error.h"
#include "engine/render/text_label.h"

namespace mr::ui {

void DialogBoxInitializer::InitializeContents(const std::vector<std::string>& parameters) {
  if (parameters.size() != dialogTextContents.size()) {
    throw Error("contents length mismatch..:" + std::to_string(dialogTextContents.size()) + " parameter required.");
  }
  for (size_t i = 0; i < parameters.size(); ++i) {
    // A label that no longer exists is skipped, but its slot still counts towards the required
    // number.
    if (TextLabel* label = dialogTextContents[i].Get()) label->SetText(parameters[i]);
  }
}

}  // namespace mr::ui
