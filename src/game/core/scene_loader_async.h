// The persistent loader of scene changes: the "Loading" scene replaces the current one, then the
// target is built in the background while the loading screen shows how far it has got, and
// replaces the loading screen when it is ready. Lives in the first scene; a copy in a later
// scene removes itself.
#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"

namespace mr {

struct AsyncOperation;

class SceneLoaderAsync : public Behaviour {
 public:
  static inline SceneLoaderAsync* instance = nullptr;
  static constexpr const char* LOADING_SCENE = "Loading";

  /// Seconds the loading screen stays before the target starts loading.
  float sceneLoadInterval = 0;

  void Awake() override;
  void OnDestroy() override;
  /// Progress 0, then the loading screen and the target (see above).
  void LoadScene(const std::string& sceneName);
  /// How much of the target is built, 0 to 100; 100 in the frame before it replaces the
  /// loading screen.
  float loadingProgress() const { return _loadingProgress; }
  void SetLoadingProgress(float value) { _loadingProgress = value; }
  /// The scene being changed to ("" when no change runs).
  const std::string& TargetScene() const { return target; }

 private:
  Routine LoadScenesInOrder(std::string sceneName);
  Routine LoadTarget(std::string sceneName);

  float _loadingProgress = 0;
  std::string target;
  RoutineHandle loading;
};

}  // namespace mr
