/*
 * Gives each Object an id made of a table slot and that slot's generation. The constructor takes a
 * free slot or adds one, and the destructor clears it and raises the generation before offering it
 * for reuse. Lookup compares generations, which is how a Ref notices that its object is gone.
 */
#include "engine/core/object.h"

#include <vector>

#include "engine/core/error.h"

namespace mr {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Objects live on the main thread only, so one table serves the whole process.
struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<uint32_t> freeSlots;
  size_t live = 0;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

Object::Object() {
  Registry& r = TheRegistry();
  uint32_t index;
  if (!r.freeSlots.empty()) {
    index = r.freeSlots.back();
    r.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  }
  r.slots[index].object = this;
  id = {index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() {
  Registry& r = TheRegistry();
  Slot& slot = r.slots[id.index];
  slot.object = nullptr;
  // On overflow skip 0, which means "no object".
  if (++slot.generation == 0) slot.generation = 1;
  r.freeSlots.push_back(id.index);
  --r.live;
}

Object* Object::Lookup(ObjectId id) {
  Registry& r = TheRegistry();
  if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[id.index];
  // If slot 5 is reused, an old id (5, 1) fails against generation 2.
  return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() { return TheRegistry().live; }

void ThrowNoneReference(const char* typeName) {
  throw Error(std::string("reference to a destroyed or unset object of type ") + typeName);
}

}  // namespace mr
