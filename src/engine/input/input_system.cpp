/*
 * Collects injected input in a queue and turns it, frame by frame, into the state that the queries
 * read. The Inject methods change nothing but the queue; BeforeUpdate clears the down and up flags
 * of the last frame, then hands the due events to Deliver in the order they were queued. Deliver
 * updates pointer and key state, and when press and release Pick the same object it calls
 * DeliverTap. Input queued during delivery waits for a later frame. The InputSystem constructed
 * last is the current one.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"

namespace mr {
namespace {

InputSystem* current = nullptr;

// Distance along the ray to an oriented box, or a negative value when it misses.
float RayBox(const Ray& ray, const Vec3& center, const Vec3& size, const Quat& rotation) {
  // Turning the ray into the box's own axes makes the test axis-aligned. A rotation keeps lengths,
  // so t is the same distance in both frames.
  Quat inverse = rotation.Inverse();
  Vec3 o = inverse * (ray.origin - center);
  Vec3 d = inverse * ray.direction;
  float half[3] = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
  float origin[3] = {o.x, o.y, o.z}, dir[3] = {d.x, d.y, d.z};
  float enter = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(dir[i]) < 1e-9f) {
      if (origin[i] < -half[i] || origin[i] > half[i]) return -1;
      continue;
    }
    // Where the ray crosses the two faces on this axis; the box is hit where the intervals of all
    // axes overlap. From -5 along +1 with a half size of 1, the interval is 4 to 6.
    float t1 = (-half[i] - origin[i]) / dir[i], t2 = (half[i] - origin[i]) / dir[i];
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
    if (enter > exit) return -1;
  }
  if (exit < 0) return -1;
  return enter > 0 ? enter : 0;
}

bool Tappable(const BoxCollider* c) {
  if (!c->IsActiveAndEnabled() || !c->IsTappable()) return false;
  return c->GetGameObject()->Layer() != Layers::IGNORE_RAYCAST;
}

}  // namespace

InputSystem::InputSystem() { current = this; }

InputSystem::~InputSystem() {
  // A newer system may have taken over; destroying an older one must not clear it.
  if (current == this) current = nullptr;
}

InputSystem* InputSystem::Current() { return current; }

void InputSystem::Queue(InputEvent event, int framesLater) {
  // BeforeUpdate raises the counter before it compares: queued at frame 7 with no delay, an event
  // gets 8 and goes out in the next call.
  event.frame = frameCounter + 1 + framesLater;
  queue.push_back(event);
}

void InputSystem::InjectPointerDown(float x, float y) { Queue({EventKind::PointerDown, x, y, Key::Unknown, 0}); }

void InputSystem::InjectPointerUp(float x, float y) { Queue({EventKind::PointerUp, x, y, Key::Unknown, 0}); }

void InputSystem::InjectPointerMove(float x, float y) { Queue({EventKind::PointerMove, x, y, Key::Unknown, 0}); }

void InputSystem::InjectTap(float x, float y) {
  InjectPointerDown(x, y);
  InjectPointerUp(x, y);
}

bool InputSystem::InjectTapOn(GameObject* object) {
  std::optional<Vec3> point = TapPointOf(object);
  if (!point) return false;
  InjectTap(point->x, point->y);
  return true;
}

std::optional<Vec3> InputSystem::TapPointOf(GameObject* object) const {
  if (!object || !object->ActiveInHierarchy()) return std::nullopt;
  BoxCollider* collider = object->GetComponent<BoxCollider>();
  if (!collider || !Tappable(collider)) return std::nullopt;
  std::vector<Camera*> cameras = Camera::AllCameras();
  // Goes through the cameras in the same order as Pick. Just the collider's centre is tested, not
  // what lies in front of it, so a nearer collider can still take the tap.
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
    Camera* camera = *it;
    if (!camera->DrawsLayer(object->Layer())) continue;
    Vec3 screen = camera->WorldToScreenPoint(collider->WorldCenter());
    if (screen.z < camera->NearClipPlane() || screen.z > camera->FarClipPlane()) continue;
    if (!camera->PixelRect().Contains(screen.x, screen.y)) continue;
    return screen;
  }
  return std::nullopt;
}

bool InputSystem::InjectTapOn(const std::string& objectName) {
  GameObject* object = GameObject::Find(objectName);
  if (!object) {
    Log::Warning("tap on " + objectName + ": no active object of that name");
    return false;
  }
  return InjectTapOn(object);
}

void InputSystem::InjectKeyDown(Key key) { Queue({EventKind::KeyDown, 0, 0, key, 0}); }

void InputSystem::InjectKeyUp(Key key) { Queue({EventKind::KeyUp, 0, 0, key, 0}); }

void InputSystem::InjectKeyPress(Key key) {
  Queue({EventKind::KeyDown, 0, 0, key, 0});
  // The release comes a frame later, so KeyHeld has a frame in which to see the key; a tap begins
  // and ends within one frame.
  Queue({EventKind::KeyUp, 0, 0, key, 0}, 1);
}

void InputSystem::InjectBack() { Queue({EventKind::Back, 0, 0, Key::Unknown, 0}); }

GameObject* InputSystem::PressedObject() const { return pointerHeld ? pressedObject.Get() : nullptr; }

bool InputSystem::KeyHeld(Key key) const {
  auto i = static_cast<size_t>(key);
  return i < KEY_COUNT && held[i];
}

bool InputSystem::KeyDown(Key key) const {
  auto i = static_cast<size_t>(key);
  return i < KEY_COUNT && down[i];
}

bool InputSystem::KeyUp(Key key) const {
  auto i = static_cast<size_t>(key);
  return i < KEY_COUNT && up[i];
}

void InputSystem::BeforeUpdate() {
  ++frameCounter;
  pointerDown = pointerUp = backPressed = false;
  down.fill(false);
  up.fill(false);
  std::vector<InputEvent> now, later;
  for (const InputEvent& e : queue)
    (e.frame <= frameCounter ? now : later).push_back(e);
  // The queue is replaced before delivery, so an OnTap that injects input adds to the new queue
  // and does not disturb the loop below.
  queue.swap(later);
  for (const InputEvent& e : now)
    Deliver(e);
}

// Leaves pointerHeld alone: the release after a scene change is still reported, but it taps
// nothing.
void InputSystem::SceneChanged() { pressedObject.Reset(); }

void InputSystem::Deliver(const InputEvent& e) {
  switch (e.kind) {
    case EventKind::PointerMove:
      pointerPosition = {e.x, e.y, 0};
      break;
    case EventKind::PointerDown:
      pointerPosition = {e.x, e.y, 0};
      if (pointerHeld) break;
      pointerDown = pointerHeld = true;
      pressedObject = Pick(pointerPosition).object;
      break;
    case EventKind::PointerUp: {
      pointerPosition = {e.x, e.y, 0};
      if (!pointerHeld) break;
      pointerUp = true;
      pointerHeld = false;
      GameObject* pressed = pressedObject.Get();
      // Cleared before the tap goes out, so code in OnTap finds the pointer up and no pressed
      // object.
      pressedObject.Reset();
      if (pressed && Pick(pointerPosition).object == pressed) DeliverTap(pressed);
      break;
    }
    case EventKind::KeyDown: {
      auto i = static_cast<size_t>(e.key);
      if (i >= KEY_COUNT || held[i]) break;
      held[i] = down[i] = true;
      if (e.key == Key::Escape) backPressed = true;
      break;
    }
    case EventKind::KeyUp: {
      auto i = static_cast<size_t>(e.key);
      if (i >= KEY_COUNT || !held[i]) break;
      held[i] = false;
      up[i] = true;
      break;
    }
    case EventKind::Back:
      backPressed = true;
      break;
  }
}

void InputSystem::DeliverTap(GameObject* object) {
  ++taps;
  // Kept as Refs because one OnTap may destroy or disable a behaviour later in the list; each is
  // checked again just before its call.
  std::vector<Ref<Behaviour>> targets;
  for (Behaviour* b : object->GetComponents<Behaviour>())
    targets.emplace_back(b);
  Engine* engine = Engine::CurrentOrNull();
  for (auto& ref : targets) {
    Behaviour* b = ref.Get();
    if (!b || !b->IsActiveAndEnabled()) continue;
    if (engine) {
      engine->Guarded("OnTap", b, [&] { b->OnTap(); });
    } else {
      b->OnTap();
    }
  }
}

PointerHit InputSystem::Pick(const Vec3& screenPoint) const {
  PointerHit result;
  std::vector<BoxCollider*> colliders = FindObjectsOfType<BoxCollider>();
  std::vector<Camera*> cameras = Camera::AllCameras();
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
    Camera* camera = *it;
    if (!camera->PixelRect().Contains(screenPoint.x, screenPoint.y)) continue;
    Ray ray = camera->ScreenPointToRay(screenPoint);
    // With clip planes at 1 and 101, hits more than 100 along the ray are dropped.
    float reach = camera->FarClipPlane() - camera->NearClipPlane();
    float best = std::numeric_limits<float>::infinity();
    for (BoxCollider* c : colliders) {
      if (!Tappable(c)) continue;
      GameObject* o = c->GetGameObject();
      if (!camera->DrawsLayer(o->Layer())) continue;
      float t = RayBox(ray, c->WorldCenter(), c->WorldSize(), o->transform.Rotation());
      if (t < 0 || t > reach || t >= best) continue;
      best = t;
      result.object = o;
      result.collider = c;
      result.camera = camera;
      result.distance = t;
      result.point = ray.GetPoint(t);
    }
    // Distances are compared within one camera only: a hit in a camera later in the list wins over
    // a nearer one in an earlier camera.
    if (result.object) return result;
  }
  return result;
}

}  // namespace mr
