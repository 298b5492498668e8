#include "game/core/loading_scene_manager.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/render/text_label.h"
#include "game/core/scene_loader_async.h"

namespace mr {

void LoadingSceneManager::Start() { Show(0); }

void LoadingSceneManager::LateUpdate() {
  SceneLoaderAsync* loader = SceneLoaderAsync::instance;
  Show(loader ? loader->loadingProgress() : 0);
}

void LoadingSceneManager::Show(float progress) {
  shown = std::clamp(progress, 0.0f, 100.0f);
  if (TextLabel* text = percentText.Get()) text->SetText(Format::F(shown, 0) + "%");
  if (GameObject* bar = progressBar.Get()) {
    Vec3 scale = bar->transform.LocalScale();
    scale.x = std::max(1e-4f, fullBarWidth * shown / 100);
    bar->transform.SetLocalScale(scale);
  }
}

}  // namespace mr
