/*
 * Start caches the label and the tagged camera; a tap then turns the pointer position into a link
 * index on that label.
 */
#include "game/ui/open_hyper_links.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/text_label.h"

namespace mr {

void OpenHyperLinks::Start() {
  textLabel = GetGameObject()->GetComponent<TextLabel>();
  if (GameObject* camera = GameObject::FindWithTag("UICamera")) uiCamera = camera->GetComponent<Camera>();
}

void OpenHyperLinks::OnTap() {
  Vec3 pointer = Input::PointerPosition();
  OpenLinkAt(pointer.x, pointer.y);
}

bool OpenHyperLinks::OpenLinkAt(float x, float y) {
  TextLabel* label = textLabel.Get();
  Camera* camera = uiCamera.Get();
  if (!label || !camera) return false;
  int link = label->FindLinkAtScreenPoint(Vec3(x, y, 0), *camera);
  // A negative index means no link; testing it here keeps -1 from becoming a huge index in the
  // cast to size_t.
  if (link < 0) return false;
  return Device::OpenLink(label->Links()[static_cast<size_t>(link)].id);
}

}  // namespace mr
