// Runs a piece of a test in a child process: for what must happen outside this process (a crash,
// a lock held by another program) or as an ordinary user (permissions mean nothing to root).
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace mr::test {

/// The user id tests drop to when they run as root ("nobody").
constexpr uid_t UNPRIVILEGED_ID = 65534;

/// Runs fn in a forked child and returns its exit status (fn's result), or -signal when a signal
/// ended it. With dropRoot, a child of root first becomes UNPRIVILEGED_ID.
inline int RunInChild(const std::function<int()>& fn, bool dropRoot = false) {
  pid_t pid = fork();
  if (pid == 0) {
    if (dropRoot && geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(UNPRIVILEGED_ID) != 0 || setuid(UNPRIVILEGED_ID) != 0) _exit(120);
    }
    _exit(fn());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace mr::test
