// A component is a piece of data or behaviour attached to a scene object. The engine calls its
// lifecycle hooks: Awake once when its object is first active, OnEnable / OnDisable whenever it
// starts or stops taking part, OnDestroy once before it is deleted at the end of a frame.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/object.h"

namespace mr {

class GameObject;
class Transform;

/// The per-frame callbacks of a behaviour; the engine calls only those its class overrides.
enum class FrameCallback : uint8_t { FixedUpdate, Update, LateUpdate };
constexpr int FRAME_CALLBACKS = 3;

namespace detail {
/// Bit i set when T overrides frame callback i of B (B is the behaviour base, given as a
/// parameter so that it only has to be complete where a behaviour class is added).
template <class T, class B>
constexpr uint8_t OverriddenFrameCallbacks() {
  if constexpr (std::is_base_of_v<B, T>) {
    using Callback = void (B::*)();
    return static_cast<uint8_t>((std::is_same_v<decltype(&T::FixedUpdate), Callback> ? 0 : 1) |
                                (std::is_same_v<decltype(&T::Update), Callback> ? 0 : 2) |
                                (std::is_same_v<decltype(&T::LateUpdate), Callback> ? 0 : 4));
  } else {
    return 0;
  }
}
}  // namespace detail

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
  uint8_t frameCallbacks = 0xff;  // bit per FrameCallback; set from the class by AddComponent
  long updateIndex = -1;
  int32_t callbackIndex[FRAME_CALLBACKS] = {-1, -1, -1};
};

}  // namespace mr
