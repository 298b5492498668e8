// Fills a dialog's text labels from a list of parameters, the i-th label with the i-th text.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace mr {
class TextLabel;
}

namespace mr::ui {

class DialogBoxInitializer : public Behaviour {
 public:
  /// In the order of the parameters that fill them.
  std::vector<Ref<TextLabel>> dialogTextContents;

  /// Fails with "contents length mismatch..:" N " parameter required." (N labels) when the
  /// count differs; then no label changes.
  void InitializeContents(const std::vector<std::string>& parameters);
};

}  // namespace mr::ui
