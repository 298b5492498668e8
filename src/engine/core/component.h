// A component is a piece of data or behaviour attached to a scene object. The engine calls its
// lifecycle hooks: Awake once when its object is first active, OnEnable / OnDisable whenever it
// starts or stops taking part, OnDestroy once before it is deleted at the end of a frame.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace mr {

class GameObject;
class Transform;

class Component : public Object {
 public:
  GameObject* GetGameObject() const { return owner; }
  Transform& GetTransform() const;
  const std::string& Name() const;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  /// True when enabled, its object active in the hierarchy and not being destroyed.
  bool IsActiveAndEnabled() const { return enabledState; }
  bool IsBeingDestroyed() const { return pendingDestroy; }
  /// The class name, for log lines.
  std::string TypeName() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* owner = nullptr;
  bool enabled = true;
  bool awoken = false;
  bool enabledState = false;  // OnEnable has been called and OnDisable not yet
  bool pendingDestroy = false;
  bool isBehaviour = false;
  bool started = false;
  bool startQueued = false;
  long updateIndex = -1;
};

}  // namespace mr
