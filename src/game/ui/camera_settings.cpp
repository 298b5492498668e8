/*
 * Pushes stored per-orientation fields of view, and positions given by the caller, onto a main and
 * a UI camera, skipping either one that is gone.
 */
#include "game/ui/camera_settings.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace mr::ui {

CameraSettings::CameraSettings(Camera* main, Camera* ui, const Vec3& mainPosition, const Vec3& uiPosition)
    : mainCamera(main), uiCamera(ui), mainCameraPosition(mainPosition), uiCameraPosition(uiPosition) {}

// Both positions come from the arguments; the ones stored by the constructor are neither read nor
// changed.
void CameraSettings::InitializeFOVs(SCREEN_ORIENTATION orientation, const Vec3& mainPosition, const Vec3& uiPosition) {
  if (Camera* main = mainCamera.Get()) main->GetTransform().SetPosition(mainPosition);
  if (Camera* ui = uiCamera.Get()) ui->GetTransform().SetPosition(uiPosition);
  UpdateFOVs(orientation);
}

// The entries are applied as they stand, so they must be filled in beforehand.
void CameraSettings::UpdateFOVs(SCREEN_ORIENTATION orientation) {
  if (Camera* main = mainCamera.Get()) main->SetFieldOfView(mainCameraFOV[Index(orientation)]);
  if (Camera* ui = uiCamera.Get()) ui->SetFieldOfView(uiCameraFOV[Index(orientation)]);
}

}  // namespace mr::ui
