// Runs numbered tasks in worker processes forked from this one, a task at a time per worker, and
// hands each result line back to the parent as it comes. The game's engine keeps process-wide
// state, so the simulator plays one level at a time per process and many processes side by
// side. A worker that dies (a crash in the game) loses only its task: it is reported and a new
// worker takes its place.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace mr::sim {

class WorkerPool {
 public:
  /// In a worker: runs task number `task` and returns its result as one line (no line feed).
  using Work = std::function<std::string(size_t task)>;
  /// Called once in every new worker, before its first task: makes what its tasks share.
  using WorkerFactory = std::function<Work()>;
  /// In the parent: task `task` ended with `line`.
  using Done = std::function<void(size_t task, const std::string& line)>;
  /// In the parent: task `task` was lost with its worker, for the reason given.
  using Lost = std::function<void(size_t task, const std::string& why)>;

  /// Runs tasks 0 .. taskCount - 1 on `jobs` workers (at most one per task); returns when every
  /// task is done or lost. False (with the reason in *error) when no worker could be started.
  static bool Run(size_t taskCount, int jobs, const WorkerFactory& makeWorker, const Done& done, const Lost& lost,
                  std::string* error);
};

}  // namespace mr::sim
