/*
 * Looks up the current InputSystem anew on each call and passes the question on; no state is kept
 * here, so a system may be created or destroyed between two calls. The null test must stay ahead
 * of the member call, because Current() can return nullptr.
 */
#include "engine/input/input.h"

#include "engine/input/input_system.h"

namespace mr {

bool Input::GetPointerDown() {
  InputSystem* s = InputSystem::Current();
  return s && s->PointerDown();
}

bool Input::GetPointerUp() {
  InputSystem* s = InputSystem::Current();
  return s && s->PointerUp();
}

bool Input::GetPointer() {
  InputSystem* s = InputSystem::Current();
  return s && s->PointerHeld();
}

Vec3 Input::PointerPosition() {
  InputSystem* s = InputSystem::Current();
  return s ? s->PointerPosition() : Vec3{};
}

bool Input::GetKey(Key key) {
  InputSystem* s = InputSystem::Current();
  return s && s->KeyHeld(key);
}

bool Input::GetKeyDown(Key key) {
  InputSystem* s = InputSystem::Current();
  return s && s->KeyDown(key);
}

bool Input::GetKeyUp(Key key) {
  InputSystem* s = InputSystem::Current();
  return s && s->KeyUp(key);
}

bool Input::BackPressed() {
  InputSystem* s = InputSystem::Current();
  return s && s->BackPressed();
}

}  // namespace mr
