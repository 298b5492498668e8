// Gives its text label the text of its key when first activated, from the localization table
// (which must be ready by then: the first scene waits for it).
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace mr {

class TextLabel;

class LocalizedText : public Behaviour {
 public:
  std::string key;
  /// The text looked up.
  std::string value;
  /// The label on the same object (none when it has none).
  Ref<TextLabel> text;

  /// mr::Error "LocalizationManager is not ready" (the label keeps its text) before the table is.
  void Start() override;
  /// key + ":" + value.
  std::string ToString() const { return key + ":" + value; }
};

}  // namespace mr
