// A template for scene objects: a named function that builds a hierarchy. Instantiating it runs
// the function with lifecycle calls held back, so that the builder can set every field first.
#pragma once

#include <functional>
#include <string>

namespace mr {

class GameObject;
class Transform;

class Prefab {
 public:
  using Builder = std::function<GameObject*()>;

  Prefab() = default;
  Prefab(std::string name, Builder build) : name(std::move(name)), build(std::move(build)) {}

  const std::string& Name() const { return name; }
  /// An empty prefab is "no template".
  bool IsEmpty() const { return !build; }
  explicit operator bool() const { return !IsEmpty(); }
  /// Runs the builder directly; use Instantiate, which holds the lifecycle calls back.
  GameObject* Build() const { return build(); }

 private:
  std::string name;
  Builder build;
};

}  // namespace mr
