#include "engine/core/scene.h"

#include "engine/core/game_object.h"

namespace mr {

Scene::Scene(std::string name) : name(std::move(name)) {}

Scene::~Scene() {
  // Children first, so that no object outlives the parent its transform points to.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) it->reset();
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

}  // namespace mr
