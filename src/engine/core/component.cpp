/*
 * Reaches the transform and name through the owner, which must be set first, and reports a real
 * change of the enabled flag to the engine.
 */
#include "engine/core/component.h"

#include "engine/core/callback_watch.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace mr {

Transform& Component::GetTransform() const { return owner->transform; }

const std::string& Component::Name() const { return owner->Name(); }

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  Engine::Current().RefreshComponent(this);
}

std::string Component::TypeName() const { return ReadableTypeName(typeid(*this)); }

}  // namespace mr
