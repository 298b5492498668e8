/*
 * Keeps one list of open takers and settles once per frame which of them owns the key press. Enter
 * and Leave edit the list, and Take freezes the winner at the frame's first request. Destroyed
 * takers are dropped whenever the top is looked up, so a missed Leave does not block the key.
 */
#include "game/ui/back_key.h"

#include <algorithm>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace mr::ui {
namespace {

struct Taker {
  ObjectId id;
  int layer = 0;
  long order = 0;
};

std::vector<Taker> takers;
long entries = 0;
long decidedFrame = -1;
ObjectId winner;
bool taken = false;

void DropDestroyed() {
  std::erase_if(takers, [](const Taker& t) { return Object::Lookup(t.id) == nullptr; });
}

const Taker* Top() {
  DropDestroyed();
  const Taker* top = nullptr;
  for (const Taker& t : takers) {
    // The higher layer wins, and within a layer the latest entry.
    if (!top || t.layer > top->layer || (t.layer == top->layer && t.order > top->order)) top = &t;
  }
  return top;
}

}  // namespace

void BackKey::Enter(const Object* taker, int layer) {
  if (!taker) return;
  Leave(taker);
  takers.push_back({taker->Id(), layer, ++entries});
}

void BackKey::Leave(const Object* taker) {
  if (!taker) return;
  ObjectId id = taker->Id();
  std::erase_if(takers, [&](const Taker& t) { return t.id == id; });
}

bool BackKey::Take(const Object* taker) {
  if (!Input::BackPressed()) return false;
  long frame = Time::FrameCount();
  // The choice holds for the whole frame. If a dialog takes the key and leaves, the scene asking
  // later in that frame still gets false.
  if (frame != decidedFrame) {
    decidedFrame = frame;
    const Taker* top = Top();
    winner = top ? top->id : ObjectId{};
    taken = false;
  }
  ObjectId asking = taker ? taker->Id() : ObjectId{};
  if (taken || !(asking == winner)) return false;
  taken = true;
  return true;
}

bool BackKey::AnyOpen() { return Top() != nullptr; }

void BackKey::Reset() {
  takers.clear();
  decidedFrame = -1;
  winner = ObjectId{};
  taken = false;
}

}  // namespace mr::ui
