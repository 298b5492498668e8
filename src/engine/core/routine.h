// Routines: work that runs over several frames, written as C++20 coroutines owned by a
// behaviour. Inside a routine, co_await NextFrame{}, WaitSeconds{s} (game time),
// WaitRealSeconds{s}, WaitUntil{predicate} or another Routine (which then runs as a child).
// Stopping the routine, or destroying or deactivating its owner, ends it; its locals are
// destroyed at once. The coroutine types come from engine/core/coroutine.h.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"

namespace mr {

class Behaviour;
class RoutineScheduler;

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { Ready, NextFrame, GameTime, RealTime, Condition, Child };
  Kind kind = Kind::Ready;
  long frame = 0;   // frame count at suspension; nothing resumes in the same frame
  float until = 0;  // game or real time at which to resume
  std::function<bool()> condition;
  uint64_t child = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(coroutine_handle<promise_type>::from_promise(*this)); }
    suspend_always initial_suspend() noexcept { return {}; }
    suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  bool Valid() const { return static_cast<bool>(handle); }

  // Awaiting a routine runs it as a child; the parent continues when the child ends.
  bool await_ready() const noexcept { return !handle; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : handle(h) {}
  Handle Release() {
    Handle h = handle;
    handle = {};
    return h;
  }
  Handle handle;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits a number of seconds of game time (scaled; a zero time scale holds it).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits a number of seconds of real (unscaled) time.
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits until the predicate is true; it is tested once per frame, from the next frame on.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

/// Identifies a started routine; reads as not running once it has ended or been stopped.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Starts a routine owned by owner and runs it up to its first wait.
  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Behaviour* owner);
  bool IsRunning(RoutineHandle handle) const;
  /// Resumes every routine whose wait is over; called once per frame after Update.
  void ResumeFrame();
  size_t RunningCount() const;

  /// Called by the awaiters: the routine currently running.
  static RoutineScheduler* Running() { return running; }
  uint64_t CurrentEntry() const { return currentEntry; }
  bool StartChild(Routine child);

 private:
  struct Entry {
    uint64_t id = 0;
    ObjectId owner;
    Routine::Handle handle;
    uint64_t parent = 0;
    uint64_t child = 0;
    bool done = false;
  };
  Entry* Find(uint64_t id);
  const Entry* Find(uint64_t id) const;
  /// Resumes an entry; returns true when it finished.
  bool Resume(Entry* entry);
  void Finish(uint64_t id, bool resumeParent);
  bool WaitOver(const RoutineWait& wait) const;
  void Compact();

  std::vector<Entry> entries;
  std::unordered_map<uint64_t, size_t> indexOf;  // id -> position in entries
  uint64_t nextId = 1;
  size_t finishedSinceCompact = 0;
  uint64_t currentEntry = 0;
  static inline RoutineScheduler* running = nullptr;
};

}  // namespace mr
