// The input system: collects pointer, key and back events between frames and, before Update,
// turns them into this frame's Input state, then delivers taps. A tap is a press and a release
// of the pointer on the same tappable collider of an active object: it reaches OnTap() of every
// enabled behaviour of the front-most object under the pointer. Cameras are tested from the
// highest depth down (the UI camera before the world camera), each with a ray through the
// pointer against the box colliders on the layers it draws; the first camera whose ray hits
// something decides, and within it the nearest hit wins.
//
// The windowed runtime feeds it from window events; tests and scripted runs inject the same
// events (they take effect in the next frame, in the order injected):
//   input->InjectTapOn(GameObject::Find("StartButton"));  engine.RunFrame(1 / 60.f);
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/key.h"
#include "engine/render/ray.h"

namespace mr {

class Camera;
class GameObject;
class BoxCollider;

/// What a ray through a screen point hits first.
struct PointerHit {
  GameObject* object = nullptr;
  BoxCollider* collider = nullptr;
  Camera* camera = nullptr;
  float distance = 0;
  Vec3 point;
};

class InputSystem : public EngineSystem {
 public:
  InputSystem();
  ~InputSystem() override;
  /// The system of the running engine, or nullptr.
  static InputSystem* Current();

  // Events (from the window, or injected) -------------------------------------------------
  void InjectPointerDown(float x, float y);
  void InjectPointerUp(float x, float y);
  void InjectPointerMove(float x, float y);
  /// A press and release at the point, both in the next frame.
  void InjectTap(float x, float y);
  /// A tap at the screen point of the object's collider centre, as seen through the camera that
  /// tests it first. Returns false (and injects nothing) when the object has no tappable
  /// collider or no camera can reach it; the tap itself goes through the normal picking, so an
  /// object in front of it takes it instead.
  bool InjectTapOn(GameObject* object);
  /// The same for the first active object with this name.
  bool InjectTapOn(const std::string& objectName);
  /// The screen point InjectTapOn would tap for the object, or nothing when it cannot be
  /// tapped (scripted runs tap there through the real pointer, the browser test with a finger).
  std::optional<Vec3> TapPointOf(GameObject* object) const;
  void InjectKeyDown(Key key);
  void InjectKeyUp(Key key);
  /// Down in the next frame, up in the frame after.
  void InjectKeyPress(Key key);
  /// The phone's back button (pressed and released in the next frame).
  void InjectBack();

  // State (what Input reports) ------------------------------------------------------------
  bool PointerDown() const { return pointerDown; }
  bool PointerUp() const { return pointerUp; }
  bool PointerHeld() const { return pointerHeld; }
  Vec3 PointerPosition() const { return pointerPosition; }
  bool KeyHeld(Key key) const;
  bool KeyDown(Key key) const;
  bool KeyUp(Key key) const;
  bool BackPressed() const { return backPressed; }

  /// The object the held pointer went down on (a tap on it is under way); nullptr when none.
  GameObject* PressedObject() const;
  /// The front-most tappable object under a screen point; object is nullptr when none.
  PointerHit Pick(const Vec3& screenPoint) const;
  /// Taps delivered since start-up.
  long TapCount() const { return taps; }

  void BeforeUpdate() override;
  void SceneChanged() override;

 private:
  enum class EventKind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Back };
  struct InputEvent {
    EventKind kind;
    float x = 0, y = 0;
    Key key = Key::Unknown;
    long frame = 0;  // not before this frame (relative to injection)
  };
  void Queue(InputEvent event, int framesLater = 0);
  void Deliver(const InputEvent& event);
  void DeliverTap(GameObject* object);

  std::vector<InputEvent> queue;
  long frameCounter = 0;
  bool pointerDown = false, pointerUp = false, pointerHeld = false, backPressed = false;
  Vec3 pointerPosition;
  static constexpr size_t KEY_COUNT = static_cast<size_t>(Key::Count);
  std::array<bool, KEY_COUNT> held{}, down{}, up{};
  Ref<GameObject> pressedObject;
  long taps = 0;
};

}  // namespace mr
