// Which callback the engine is running, readable from another thread without locks: the
// runtime's watchdog names it when a frame runs over its limit. Off until a watchdog turns it on;
// then marking a callback costs two atomic stores.
#pragma once

#include <string>
#include <typeinfo>

namespace mr {

class Component;

class CallbackWatch {
 public:
  static void SetEnabled(bool enabled);
  static bool Enabled();

  /// Marks a callback as running while the object lives; the one it interrupts (a callback that
  /// runs another) is marked again when it ends.
  class Scope {
   public:
    /// what is a string literal ("Update", "routine"); component may be none.
    Scope(const char* what, const Component* component);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    bool active;
    const char* savedWhat = nullptr;
    const std::type_info* savedType = nullptr;
  };

  /// "Update of PoliceCarController", "physics step", or "" between callbacks. Safe from any thread.
  static std::string Describe();
};

/// A type's name as written in the code, without the game's namespace: "PoliceCarController".
std::string ReadableTypeName(const std::type_info& type);

}  // namespace mr
