/*
 * Keeps the name and component type of the running callback in process-wide atomics that another
 * thread can read. Nested scopes form a stack: each saves the pair it replaces and puts it back
 * when it ends.
 */
#include "engine/core/callback_watch.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "engine/core/component.h"

namespace mr {
namespace {

std::atomic<bool> enabled{false};
std::atomic<const char*> runningWhat{nullptr};
std::atomic<const std::type_info*> runningType{nullptr};

}  // namespace

void CallbackWatch::SetEnabled(bool on) { enabled.store(on, std::memory_order_relaxed); }
bool CallbackWatch::Enabled() { return enabled.load(std::memory_order_relaxed); }

CallbackWatch::Scope::Scope(const char* what, const Component* component) : active(Enabled()) {
  if (!active) return;
  savedWhat = runningWhat.load(std::memory_order_relaxed);
  savedType = runningType.load(std::memory_order_relaxed);
  // The type goes first and the name is released after it, so a reader that acquires this name
  // also sees this type or a later one.
  runningType.store(component ? &typeid(*component) : nullptr, std::memory_order_relaxed);
  runningWhat.store(what, std::memory_order_release);
}

CallbackWatch::Scope::~Scope() {
  // Decided at construction, so switching the watch on midway cannot restore a pair that was not
  // saved.
  if (!active) return;
  runningType.store(savedType, std::memory_order_relaxed);
  runningWhat.store(savedWhat, std::memory_order_release);
}

std::string CallbackWatch::Describe() {
  const char* what = runningWhat.load(std::memory_order_acquire);
  const std::type_info* type = runningType.load(std::memory_order_relaxed);
  if (!what) return "";
  std::string text = what;
  if (type) text += " of " + ReadableTypeName(*type);
  return text;
}

std::string ReadableTypeName(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  // __cxa_demangle returns malloc memory, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  if (name.rfind("mr::", 0) == 0) name.erase(0, 4);
  return name;
}

}  // namespace mr
