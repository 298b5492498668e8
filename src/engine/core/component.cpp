#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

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

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  if (name.rfind("mr::", 0) == 0) name.erase(0, 4);
  return name;
}

}  // namespace mr
