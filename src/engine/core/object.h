// The base of every engine object (scene objects and their components) and the checked
// handle through which objects refer to each other: a Ref to a destroyed object reads as none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>

namespace mr {

/// Slot index plus generation; a destroyed object's id never matches a live object again.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 means "no object"
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id; }
  /// The object with this id, or nullptr once it has been destroyed.
  static Object* Lookup(ObjectId id);
  /// Number of live objects (for leak checks in tests).
  static size_t LiveCount();

 private:
  ObjectId id;
};

/// Throws the engine's error for a use of a handle that reads as none.
[[noreturn]] void ThrowNoneReference(const char* typeName);

/// A checked handle to an Object of type T. Copyable, cheap, never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}

  /// The object, or nullptr when unset or destroyed.
  T* Get() const {
    if (id.generation == 0) return nullptr;
    return static_cast<T*>(Object::Lookup(id));
  }
  T* operator->() const {
    T* p = Get();
    if (!p) ThrowNoneReference(typeid(T).name());
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { id = {}; }

 private:
  ObjectId id;
};

}  // namespace mr
