/*
 * Links scene objects to the current engine: creation, activation, component attachment,
 * reparenting and destruction each change local state where needed and then hand over to Engine,
 * which runs the lifecycle calls. Searches walk the engine's loaded objects, and both Instantiate
 * overloads share BuildCopy. Engine::Current throws when no engine exists, so these calls need one
 * alive.
 */
#include "engine/core/game_object.h"

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/error.h"

namespace mr {

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Engine::Current().NewObject(std::move(name), parent);
}

GameObject::~GameObject() {
  // Children are normally destroyed first; any left over are orphaned, never left dangling.
  for (Transform* c : transform.children) c->parent = nullptr;
  transform.children.clear();
  transform.Detach();
  // Components go in reverse order of attachment, so a later one is destroyed while the earlier
  // ones still exist.
  for (auto it = components.rbegin(); it != components.rend(); ++it) it->reset();
}

bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = &transform; t; t = t->Parent()) {
    if (!t->GetGameObject()->activeSelf) return false;
  }
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf == value) return;
  // The flag must change before the refresh, which reads it to bring this object and its
  // descendants in line.
  activeSelf = value;
  Engine::Current().RefreshActivation(this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // Owner and kind are set before the engine hears of the component, since its lifecycle handling
  // may need both.
  c->owner = this;
  c->isBehaviour = dynamic_cast<Behaviour*>(c) != nullptr;
  components.push_back(std::move(component));
  Engine::Current().ComponentAttached(c);
}

// The caller passes the active state from before the move, because it can no longer be worked out
// once the parent has changed. An object that loses its parent stays in its scene.
void GameObject::ParentChanged(bool wasActiveInHierarchy) {
  Engine& engine = Engine::Current();
  Transform* parent = transform.Parent();
  if (parent && parent->GetGameObject()->scene != scene) engine.MoveToScene(this, parent->GetGameObject()->scene);
  if (ActiveInHierarchy() != wasActiveInHierarchy) engine.RefreshActivation(this);
}

GameObject* GameObject::Find(std::string_view objectName) {
  GameObject* found = nullptr;
  ForEachLoadedObject(
      [&](GameObject& o) {
        // The walk cannot be stopped early, so the check on found keeps the first match in
        // creation order.
        if (!found && o.Name() == objectName) found = &o;
      },
      false);
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view objectTag) {
  GameObject* found = nullptr;
  ForEachLoadedObject(
      [&](GameObject& o) {
        if (!found && o.CompareTag(objectTag)) found = &o;
      },
      false);
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view objectTag) {
  std::vector<GameObject*> out;
  ForEachLoadedObject(
      [&](GameObject& o) {
        if (o.CompareTag(objectTag)) out.push_back(&o);
      },
      false);
  return out;
}

void ForEachLoadedObject(const std::function<void(GameObject&)>& visit, bool includeInactive) {
  Engine::Current().ForEachObject(visit, includeInactive);
}

void Destroy(GameObject* object) {
  if (object) Engine::Current().MarkForDestroy(object);
}

void Destroy(Component* component) {
  if (component) Engine::Current().MarkForDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Engine& engine = Engine::Current();
  // Moves from the root, so passing a child keeps its whole tree, ancestors included.
  engine.MoveToScene(object->transform.Root()->GetGameObject(), &engine.PersistentScene());
}

namespace {

/// Builds the template with lifecycle calls held back, places the copy, then releases them.
GameObject* BuildCopy(const Prefab& prefab, Transform* parent, const Vec3* position, const Quat* rotation) {
  if (prefab.IsEmpty()) throw Error("cannot instantiate an empty template");
  Engine& engine = Engine::Current();
  engine.BeginHeldBuild();
  GameObject* root = nullptr;
  try {
    root = prefab.Build();
    if (root) {
      // Position and rotation are set after parenting, so they have the last word on the copy's
      // placement; null leaves what the template built.
      if (parent) root->transform.SetParent(parent, false);
      if (position) root->transform.SetPosition(*position);
      if (rotation) root->transform.SetRotation(*rotation);
    }
  } catch (...) {
    // Each begin needs its end even on failure, or the hold would stay open and later objects
    // would wait for their lifecycle calls.
    engine.EndHeldBuild();
    throw;
  }
  engine.EndHeldBuild();
  return root;
}

}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return BuildCopy(prefab, parent, nullptr, nullptr); }

GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
  return BuildCopy(prefab, parent, &position, &rotation);
}

}  // namespace mr
