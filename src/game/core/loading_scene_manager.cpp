/*
 * Lays the loading screen out once at start, through the host if there is one and otherwise by the
 * main camera, then copies the loader's progress into a label and a bar each frame. Every value
 * goes through Show, which clamps it and keeps it for ShownProgress.
 */
#include "game/core/loading_scene_manager.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/text_label.h"
#include "game/core/scene_loader_async.h"
#include "game/ui/camera_setting.h"
#include "game/ui/screen_layout.h"
#include "game/ui/screen_layout_host.h"

namespace mr {

void LoadingSceneManager::Start() {
  PrepareLayouts();
  Show(0);
}

void LoadingSceneManager::PrepareLayouts() {
  if (ui::ScreenLayoutHost* host = layoutHost.Get()) {
    host->PrepareLayouts();
    return;
  }
  GameObject* cameraObject = GameObject::FindWithTag("MainCamera");
  Camera* camera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
  // With no main camera there is no view to lay out against, so the screens are left as they are.
  if (!camera) return;
  std::shared_ptr<ui::CameraSetting> setting = ui::CameraSetting::Create(*camera);
  ui::SCREEN_ORIENTATION orientation = ui::ScreenOrientationOf(Device::ScreenWidth(), Device::ScreenHeight());
  for (ui::ScreenLayout* screen : FindObjectsOfType<ui::ScreenLayout>()) {
    screen->PrepareLayout(orientation, setting);
    screen->UpdateLayout(orientation);
  }
}

void LoadingSceneManager::LateUpdate() {
  SceneLoaderAsync* loader = SceneLoaderAsync::instance;
  Show(loader ? loader->loadingProgress() : 0);
}

void LoadingSceneManager::Show(float progress) {
  shown = std::clamp(progress, 0.0f, 100.0f);
  if (TextLabel* text = percentText.Get()) text->SetText(Format::F(shown, 0) + "%");
  if (GameObject* bar = progressBar.Get()) {
    Vec3 scale = bar->transform.LocalScale();
    // At 40% with a fullBarWidth of 5 the x scale is 2. The floor of 0.0001 keeps the scale above
    // zero at 0%.
    scale.x = std::max(1e-4f, fullBarWidth * shown / 100);
    bar->transform.SetLocalScale(scale);
  }
}

}  // namespace mr
