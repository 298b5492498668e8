// A scene: the objects built by one registered builder, in creation order. The engine keeps
// the active scene, a persistent scene for objects that survive loads, and at most one scene
// being loaded in the background.
#pragma once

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
  size_t ObjectCount() const { return objects.size(); }
  /// Every object of the scene in creation order (including ones being destroyed).
  std::vector<GameObject*> Objects() const;
  std::vector<GameObject*> RootObjects() const;

 private:
  friend class Engine;
  friend class GameObject;
  std::string name;
  std::vector<std::unique_ptr<GameObject>> objects;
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
