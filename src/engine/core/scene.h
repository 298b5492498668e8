// A scene: the objects built by one registered builder, in creation order. The engine keeps
// the active scene, a persistent scene for objects that survive loads, and at most one scene
// being loaded in the background.
//
// A builder may leave the heavy part of its work (a map, templates, meshes) to build steps,
// which the engine runs after the builder: all at once for LoadScene, a slice per frame for
// LoadSceneAsync, so that the scene on the screen keeps drawing while the next one is built:
//
//   engine.RegisterScene("Desert", [](Scene& scene) {
//     auto* generator = CreateMapGenerator();
//     scene.AddBuildStep(1, [=] { generator->LoadMap("DesertMap_01.csv"); });
//     scene.AddBuildStep(8, [=] { generator->BuildRowsInSteps(Scene::Building()); });
//   });
//
// Steps run in the order they were added; a step may add steps of its own, which run next and
// share its weight, so the build's progress (done weight over all weight) never goes back.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mr {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name; }
  /// Unique to this scene among all made in the run (an address may be reused, a serial not).
  uint64_t Serial() const { return serial; }
  size_t ObjectCount() const { return objects.size(); }
  /// Every object of the scene in creation order (including ones being destroyed).
  std::vector<GameObject*> Objects() const;
  std::vector<GameObject*> RootObjects() const;

  /// Queues part of the build (see above); weight is its share of the work, in any unit.
  void AddBuildStep(float weight, std::function<void()> step);
  /// Done weight over all weight, 0 to 1 (1 when nothing is queued).
  float BuildProgress() const;
  bool BuildFinished() const { return buildSteps.empty(); }
  size_t PendingBuildSteps() const { return buildSteps.size(); }
  /// The scene whose builder or build step is running now, or nullptr.
  static Scene* Building();

 private:
  friend class Engine;
  friend class GameObject;
  struct BuildStep {
    float weight;
    std::function<void()> work;
  };
  /// Takes the next step off the queue and gives it to run (the engine runs it inside the
  /// scene's build); then call FinishBuildStep with it.
  BuildStep TakeBuildStep();
  void FinishBuildStep(const BuildStep& step);

  std::string name;
  uint64_t serial;
  std::vector<std::unique_ptr<GameObject>> objects;
  std::deque<BuildStep> buildSteps;
  std::vector<BuildStep> addedByRunningStep;
  bool stepRunning = false;
  double doneWeight = 0, totalWeight = 0;
};

/// Progress of a background scene load.
struct AsyncOperation {
  /// 0 to 0.9 while loading; stays at 0.9 while activation is held back; 1 when done.
  float progress = 0;
  bool isDone = false;
  /// When false, a loaded scene waits at progress 0.9 until this is set.
  bool allowSceneActivation = true;
  std::string sceneName;
};

}  // namespace mr
