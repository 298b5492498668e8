/*
 * Fills the label before the base class shows the dialog; without a label the dialog still shows.
 */
#include "game/ui/text_dialog_box.h"

#include "engine/render/text_label.h"

namespace mr::ui {

void TextDialogBox::ShowDialog(const std::string& message) {
  if (TextLabel* label = messageText.Get()) label->SetText(message);
  DialogBox::ShowDialog();
}

}  // namespace mr::ui
