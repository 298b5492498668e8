/*
 * Runs a scene change as a coroutine on an object that survives scene loads: first the loading
 * screen, then the target, with the progress published as it builds. LoadScene stops the previous
 * routine before starting its own.
 */
#include "game/core/scene_loader_async.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace mr {

void SceneLoaderAsync::Awake() {
  if (instance && instance != this) {
    Destroy(GetGameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(GetGameObject());
}

void SceneLoaderAsync::OnDestroy() {
  // A discarded copy is destroyed too, and must not clear the pointer to the surviving loader.
  if (instance == this) instance = nullptr;
}

void SceneLoaderAsync::LoadScene(const std::string& sceneName) {
  _loadingProgress = 0;
  StopRoutine(loading);
  loading = StartRoutine(LoadScenesInOrder(sceneName));
}

Routine SceneLoaderAsync::LoadScenesInOrder(std::string sceneName) {
  target = sceneName;
  std::shared_ptr<AsyncOperation> screen = Engine::Current().LoadSceneAsync(LOADING_SCENE);
  while (!screen->isDone)
    co_await NextFrame{};
  if (sceneLoadInterval > 0) co_await WaitSeconds{sceneLoadInterval};
  co_await LoadTarget(sceneName);
  target.clear();
}

Routine SceneLoaderAsync::LoadTarget(std::string sceneName) {
  std::shared_ptr<AsyncOperation> load = Engine::Current().LoadSceneAsync(sceneName);
  load->allowSceneActivation = false;
  while (!load->isDone) {
    // A raw progress of 0.9 reads as 100 and 0.45 as 50; 0.9 is also the mark at which activation
    // is allowed.
    _loadingProgress = std::clamp(load->progress / 0.9f, 0.0f, 1.0f) * 100;
    if (load->progress >= 0.9f) load->allowSceneActivation = true;
    co_await NextFrame{};
  }
}

}  // namespace mr
