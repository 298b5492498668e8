/*
 * Runs coroutines piece by piece. An awaiter writes its wait into the promise of the suspending
 * coroutine, ResumeFrame tests those waits, and Resume runs a coroutine to its next suspension or
 * hands it to Finish when it has ended or thrown. Code inside a routine may start others and move
 * the entries, so an entry is found again by id after such code has run. Finished entries stay in
 * place, marked done, until Compact removes them.
 */
#include "engine/core/routine.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/callback_watch.h"
#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"

namespace mr {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle) handle.destroy();
    handle = o.handle;
    o.handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle) handle.destroy();
}

// Gives the child's frame to the scheduler. A false result, when the child ended without
// suspending, lets the parent continue at once. The parent's wait is cleared first, so that Finish
// does not take it for one already suspended on a child.
bool Routine::await_suspend(Handle parent) {
  RoutineScheduler* s = RoutineScheduler::Running();
  if (!s) throw Error("a routine can only be awaited inside a running routine");
  parent.promise().wait = {};
  return s->StartChild(std::move(*this));
}

namespace {
long CurrentFrame() { return Engine::Current().FrameCount(); }
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().wait = {RoutineWait::Kind::NextFrame, CurrentFrame(), 0, {}, 0};
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  h.promise().wait = {RoutineWait::Kind::GameTime, CurrentFrame(), Engine::Current().GameTime() + seconds, {}, 0};
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  h.promise().wait = {
      RoutineWait::Kind::RealTime, CurrentFrame(), Engine::Current().RealTimeSinceStartup() + seconds, {}, 0};
}

void WaitUntil::await_suspend(Routine::Handle h) {
  // The predicate moves into the promise, where WaitOver calls it on later frames.
  h.promise().wait = {RoutineWait::Kind::Condition, CurrentFrame(), 0, std::move(predicate), 0};
}

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries) {
    if (e.handle) e.handle.destroy();
  }
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) {
  auto it = indexOf.find(id);
  if (it == indexOf.end()) return nullptr;
  Entry& e = entries[it->second];
  return e.done ? nullptr : &e;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
  return const_cast<RoutineScheduler*>(this)->Find(id);
}

// The entry is stored before the first Resume, because a routine that awaits a child is looked up
// through currentEntry. A routine that ends before its first wait gives an empty handle.
RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  if (!routine.Valid()) return {};
  uint64_t id = nextId++;
  indexOf[id] = entries.size();
  entries.push_back(Entry{id, owner ? owner->Id() : ObjectId{}, routine.Release(), 0, 0, false});
  if (Resume(&entries.back())) return {};
  return {id};
}

bool RoutineScheduler::StartChild(Routine child) {
  uint64_t parentId = currentEntry;
  Entry* parent = Find(parentId);
  if (!parent) return false;
  // Copied now: the push_back below may reallocate entries and leave parent dangling.
  ObjectId owner = parent->owner;
  uint64_t id = nextId++;
  parent->child = id;
  indexOf[id] = entries.size();
  entries.push_back(Entry{id, owner, child.Release(), parentId, 0, false});
  bool finished = Resume(&entries.back());
  if (finished) return false;  // the parent goes straight on
  // The parent is looked up again because the child's first run may have moved it or stopped it.
  if (Entry* p = Find(parentId)) p->handle.promise().wait = {RoutineWait::Kind::Child, 0, 0, {}, id};
  return true;
}

bool RoutineScheduler::Resume(Entry* entry) {
  uint64_t id = entry->id;
  Routine::Handle h = entry->handle;
  h.promise().wait = {};
  // Resumes nest, as when a parent's await runs its child here, so the outer routine's values are
  // put back afterwards.
  RoutineScheduler* savedRunning = running;
  uint64_t savedEntry = currentEntry;
  running = this;
  currentEntry = id;
  {
    const Component* owner =
        CallbackWatch::Enabled() ? dynamic_cast<const Component*>(Object::Lookup(entry->owner)) : nullptr;
    CallbackWatch::Scope watched("routine", owner);
    h.resume();  // may start routines and so move `entry`
  }
  running = savedRunning;
  currentEntry = savedEntry;
  if (h.promise().error) {
    // Kept outside the promise, which Finish destroys. A routine that threw counts as ended, so a
    // parent waiting for it still continues.
    std::exception_ptr error = h.promise().error;
    h.promise().error = nullptr;
    Entry* e = Find(id);
    const Component* owner = e ? dynamic_cast<const Component*>(Object::Lookup(e->owner)) : nullptr;
    if (Engine* engine = Engine::CurrentOrNull()) {
      engine->Guarded("routine", owner, [&] { std::rethrow_exception(error); });
    }
    Finish(id, true);
    return true;
  }
  if (h.done()) {
    Finish(id, true);
    return true;
  }
  return false;
}

// Marks the entry done and clears its handle before destroying the frame: destructors of the
// routine's locals may call back into the scheduler, and Find then no longer returns this entry.
// The links are copied first, as such calls may also move the entries.
void RoutineScheduler::Finish(uint64_t id, bool resumeParent) {
  Entry* e = Find(id);
  if (!e) return;
  e->done = true;
  ++finishedSinceCompact;
  uint64_t parent = e->parent;
  uint64_t child = e->child;
  Routine::Handle h = e->handle;
  e->handle = {};
  if (h) h.destroy();
  if (child) Finish(child, false);  // stopping a parent stops the child it waits for
  Entry* p = Find(parent);
  // When a parent is what is being finished, it is already done and Find gives null, so its child
  // does not resume it.
  if (!p || p->child != id) return;
  p->child = 0;
  RoutineWait& w = p->handle.promise().wait;
  if (w.kind != RoutineWait::Kind::Child) return;  // still inside StartChild: it goes on by itself
  if (resumeParent) {
    Resume(p);
  } else {
    // The child was stopped, not completed. The parent is not run from inside Stop but waits for a
    // later frame: stopped in frame 7, it resumes in frame 8 at the earliest.
    w = {RoutineWait::Kind::NextFrame, CurrentFrame(), 0, {}, 0};
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) { Finish(handle.id, false); }

void RoutineScheduler::StopAll(const Behaviour* owner) {
  if (!owner) return;
  ObjectId id = owner->Id();
  // Goes by index and reads the size each time, since Finish can run code that adds entries.
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].done && entries[i].owner == id) Finish(entries[i].id, false);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return handle.id != 0 && Find(handle.id) != nullptr; }

size_t RoutineScheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.done; }));
}

// Timed and conditional waits also need a later frame, so WaitSeconds{0} begun in frame 10 ends in
// frame 11 at the earliest. A Child wait is never over here; Finish ends it.
bool RoutineScheduler::WaitOver(const RoutineWait& w) const {
  Engine& engine = Engine::Current();
  switch (w.kind) {
    case RoutineWait::Kind::Ready:
      return true;
    case RoutineWait::Kind::NextFrame:
      return engine.FrameCount() > w.frame;
    case RoutineWait::Kind::GameTime:
      return engine.FrameCount() > w.frame && engine.GameTime() >= w.until;
    case RoutineWait::Kind::RealTime:
      return engine.FrameCount() > w.frame && engine.RealTimeSinceStartup() >= w.until;
    case RoutineWait::Kind::Condition:
      return engine.FrameCount() > w.frame && (!w.condition || w.condition());
    case RoutineWait::Kind::Child:
      return false;
  }
  return true;
}

void RoutineScheduler::ResumeFrame() {
  Engine& engine = Engine::Current();
  size_t count = entries.size();  // routines started during this pass wait for the next one
  for (size_t i = 0; i < count; ++i) {
    if (entries[i].done) continue;
    uint64_t id = entries[i].id;
    // An owner that is gone, being destroyed or inactive ends its routines.
    ObjectId ownerId = entries[i].owner;
    auto* owner = static_cast<Behaviour*>(Object::Lookup(ownerId));
    if (ownerId.generation != 0 &&
        (!owner || owner->IsBeingDestroyed() || !owner->GetGameObject()->ActiveInHierarchy())) {
      Finish(id, false);
      continue;
    }
    const RoutineWait& wait = entries[i].handle.promise().wait;
    bool over = false;
    // A predicate is outside code, so this kind alone is tested through Guarded; over stays false
    // unless WaitOver returns true.
    if (wait.kind == RoutineWait::Kind::Condition) {
      engine.Guarded("routine condition", owner, [&] { over = WaitOver(wait); });
    } else {
      over = WaitOver(wait);
    }
    if (over) Resume(&entries[i]);
  }
  Compact();
}

// Closes the gaps left by done entries, keeping the order: with A, done B and C, C moves to
// position 1 and indexOf follows. It is put off while a routine is running, so that positions do
// not shift beneath it.
void RoutineScheduler::Compact() {
  if (running || finishedSinceCompact == 0) return;
  finishedSinceCompact = 0;
  size_t out = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].done) {
      indexOf.erase(entries[i].id);
      continue;
    }
    if (out != i) entries[out] = std::move(entries[i]);
    indexOf[entries[out].id] = out;
    ++out;
  }
  entries.resize(out);
}

}  // namespace mr
