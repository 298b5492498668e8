// A scene object: a name, a tag, a layer, an active flag, a transform and its components.
// Objects belong to a scene; Destroy takes effect at the end of the frame, after which every
// Ref to the object or its components reads as none.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"

namespace mr {

class Behaviour;
class Scene;

class GameObject final : public Object {
 public:
  /// Creates an object in the scene being built (or the active scene), under parent if given.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  Transform transform{this};

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  const std::string& Tag() const { return tag; }
  void SetTag(std::string value) { tag = std::move(value); }
  bool CompareTag(std::string_view value) const { return tag == value; }
  int Layer() const { return layer; }
  void SetLayer(int value) { layer = value; }

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool value);
  bool IsBeingDestroyed() const { return pendingDestroy; }
  Scene* GetScene() const { return scene; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    raw->frameCallbacks = detail::OverriddenFrameCallbacks<T, Behaviour>();
    AttachComponent(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) out.push_back(t);
    }
    return out;
  }
  /// Depth first, this object first; inactive objects only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&](const GameObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitHierarchy(includeInactive, [&](const GameObject& o) {
      for (T* t : o.GetComponents<T>())
        out.push_back(t);
      return true;
    });
    return out;
  }
  /// This object first, then each ancestor.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->Parent()) {
      if (T* c = t->GetGameObject()->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  /// First active object with this name or tag in the loaded scenes; nullptr when none.
  static GameObject* Find(std::string_view objectName);
  static GameObject* FindWithTag(std::string_view objectTag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view objectTag);

 private:
  friend class Engine;
  friend class Transform;
  friend class Scene;
  GameObject() = default;
  void AttachComponent(std::unique_ptr<Component> component);
  void ParentChanged(bool wasActiveInHierarchy);
  /// Calls visit(object) depth first while it returns true.
  template <class F>
  bool VisitHierarchy(bool includeInactive, F&& visit) const {
    if (!includeInactive && !ActiveInHierarchy()) return true;
    if (!visit(*this)) return false;
    for (Transform* c : transform.Children()) {
      if (!c->GetGameObject()->VisitHierarchy(includeInactive, visit)) return false;
    }
    return true;
  }

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool activeSelf = true;
  bool pendingDestroy = false;
  bool awaitingActivation = false;  // created inside a build whose lifecycle calls are held back
  Scene* scene = nullptr;
  size_t sceneIndex = 0;
  std::vector<std::unique_ptr<Component>> components;
};

/// Calls visit for every live object of the active and persistent scenes, in creation order.
void ForEachLoadedObject(const std::function<void(GameObject&)>& visit, bool includeInactive);

/// The first component of type T on a loaded object; inactive ones only with includeInactive.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  ForEachLoadedObject(
      [&](GameObject& o) {
        if (!found) found = o.GetComponent<T>();
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  ForEachLoadedObject(
      [&](GameObject& o) {
        for (T* t : o.GetComponents<T>())
          out.push_back(t);
      },
      includeInactive);
  return out;
}

/// Marks an object (and its descendants) or a component for destruction at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
/// Keeps an object's whole hierarchy alive across scene loads.
void DontDestroyOnLoad(GameObject* object);
/// Builds a copy of a template, under parent when given, then runs its lifecycle calls.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);

}  // namespace mr
