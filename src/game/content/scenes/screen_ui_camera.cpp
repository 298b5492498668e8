#include "game/content/scenes/screen_ui_camera.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"

namespace mr {

Camera* CreateScreenUiCamera(const Vec3& position, float halfHeight) {
  GameObject* object = GameObject::Create("UICamera");
  object->SetTag("UICamera");
  object->transform.SetPosition(position);
  auto* camera = object->AddComponent<Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(halfHeight);
  // Above the world and the mini map, and over what they drew.
  camera->SetDepth(10);
  camera->SetClearFlags(CameraClearFlags::Depth);
  camera->SetCullingMask(Layers::Mask(Layers::UI));
  camera->SetNearClipPlane(0.1f);
  camera->SetFarClipPlane(20);
  return camera;
}

}  // namespace mr
