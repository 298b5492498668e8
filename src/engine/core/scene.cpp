/*
 * Owns a scene's objects and a queue of weighted build steps. Each step is run between
 * TakeBuildStep and FinishBuildStep; steps added meanwhile are set aside, then placed at the front
 * of the queue with the running step's weight divided among them, which leaves totalWeight
 * unchanged.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace mr {

Scene::Scene(std::string name) : name(std::move(name)) {
  static uint64_t made = 0;
  serial = ++made;
}

Scene::~Scene() {
  // Children first, so that no object outlives the parent its transform points to.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    it->reset();
}

std::vector<GameObject*> Scene::Objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects.size());
  for (const auto& o : objects) {
    if (o) out.push_back(o.get());
  }
  return out;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects) {
    if (o && !o->transform.Parent()) out.push_back(o.get());
  }
  return out;
}

void Scene::AddBuildStep(float weight, std::function<void()> step) {
  // A negative weight counts as 0.
  BuildStep added{std::max(0.0f, weight), std::move(step)};
  if (stepRunning) {
    addedByRunningStep.push_back(std::move(added));
    return;
  }
  totalWeight += added.weight;
  buildSteps.push_back(std::move(added));
}

float Scene::BuildProgress() const {
  if (buildSteps.empty()) return 1;
  // Steps are queued but none has weight, so progress reads 0 until the queue is empty.
  if (totalWeight <= 0) return 0;
  return static_cast<float>(std::min(1.0, doneWeight / totalWeight));
}

Scene::BuildStep Scene::TakeBuildStep() {
  BuildStep step = std::move(buildSteps.front());
  buildSteps.pop_front();
  stepRunning = true;
  addedByRunningStep.clear();
  return step;
}

void Scene::FinishBuildStep(const BuildStep& step) {
  stepRunning = false;
  std::vector<BuildStep> children;
  children.swap(addedByRunningStep);
  // A step that added others earns no done weight itself; its children bring it in as they finish.
  if (children.empty()) {
    doneWeight += step.weight;
    return;
  }
  // The children share their parent's weight in proportion to their own.
  double sum = 0;
  for (const BuildStep& c : children)
    sum += c.weight;
  for (BuildStep& c : children) {
    // A step of weight 8 with children of 1 and 3 gives them 2 and 6; if both had 0, each would
    // get 4.
    c.weight =
        sum > 0 ? static_cast<float>(step.weight * c.weight / sum) : step.weight / static_cast<float>(children.size());
  }
  // Pushed to the front last to first, so they run in the order added.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    buildSteps.push_front(std::move(*it));
}

Scene* Scene::Building() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->SceneBeingBuilt() : nullptr;
}

}  // namespace mr
