// Multicast events: handlers subscribe and unsubscribe; raising an event calls every handler
// subscribed at that moment. A handler tied to an owner object is skipped (and dropped) once
// the owner has been destroyed, so a forgotten unsubscribe never calls into a dead object.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/object.h"

namespace mr {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  /// Returns a token for Unsubscribe.
  uint64_t Subscribe(Handler handler) { return Add(nullptr, ObjectId{}, std::move(handler)); }
  /// Ties the handler to owner: Unsubscribe(owner) removes it, and it dies with the owner.
  uint64_t Subscribe(const Object* owner, Handler handler) {
    return Add(owner, owner ? owner->Id() : ObjectId{}, std::move(handler));
  }
  void Unsubscribe(uint64_t token) {
    std::erase_if(handlers, [&](const Entry& e) { return e.token == token; });
  }
  /// Removes every handler subscribed with this owner.
  void Unsubscribe(const Object* owner) {
    std::erase_if(handlers, [&](const Entry& e) { return owner && e.owner == owner; });
  }
  bool HasListeners() const {
    for (const Entry& e : handlers) {
      if (Alive(e)) return true;
    }
    return false;
  }
  size_t ListenerCount() const {
    size_t n = 0;
    for (const Entry& e : handlers) n += Alive(e) ? 1 : 0;
    return n;
  }
  void Clear() { handlers.clear(); }

  /// Calls the handlers subscribed now, in subscription order.
  void Invoke(Args... args) {
    std::vector<Entry> snapshot = handlers;
    for (const Entry& e : snapshot) {
      if (!Alive(e) || !StillSubscribed(e.token)) continue;
      e.handler(args...);
    }
    std::erase_if(handlers, [&](const Entry& e) { return !Alive(e); });
  }

 private:
  struct Entry {
    uint64_t token;
    const Object* owner;
    ObjectId ownerId;
    Handler handler;
  };
  static bool Alive(const Entry& e) { return e.ownerId.generation == 0 || Object::Lookup(e.ownerId) != nullptr; }
  bool StillSubscribed(uint64_t token) const {
    for (const Entry& e : handlers) {
      if (e.token == token) return true;
    }
    return false;
  }
  uint64_t Add(const Object* owner, ObjectId id, Handler handler) {
    handlers.push_back(Entry{++lastToken, owner, id, std::move(handler)});
    return lastToken;
  }

  std::vector<Entry> handlers;
  uint64_t lastToken = 0;
};

}  // namespace mr
