// A dialog that shows a message given with ShowDialog(message) in its label.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "game/ui/dialog_box.h"

namespace mr {
class TextLabel;
}

namespace mr::ui {

class TextDialogBox : public DialogBox {
 public:
  Ref<TextLabel> messageText;

  using DialogBox::ShowDialog;
  /// Puts the message in the label, then shows the dialog.
  void ShowDialog(const std::string& message) override;
};

}  // namespace mr::ui
