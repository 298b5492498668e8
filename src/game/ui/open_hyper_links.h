// Makes the links of its text label tappable: a tap (or click) on the label opens the address
// of the link under the pointer, as the UI camera sees it, with the platform's link opener.
// Only http and https addresses open; anything else is refused with a log line. The object
// needs a tappable collider covering the label.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace mr {

class Camera;
class TextLabel;

class OpenHyperLinks : public Behaviour {
 public:
  Ref<TextLabel> textLabel;
  /// The camera tagged "UICamera".
  Ref<Camera> uiCamera;

  void Start() override;
  void OnTap() override;
  /// Opens the link under a screen point, if there is one; true when one was opened.
  bool OpenLinkAt(float x, float y);
};

}  // namespace mr
