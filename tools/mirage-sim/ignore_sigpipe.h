// Writing to a child process that has already ended raises SIGPIPE, and by default that ends
// this process too. While an IgnoreSigpipe lives, such a write fails with EPIPE instead, and
// the caller reports what became of the child.
#pragma once

#include <csignal>

namespace mr::sim {

class IgnoreSigpipe {
 public:
  IgnoreSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &saved);
  }
  ~IgnoreSigpipe() { sigaction(SIGPIPE, &saved, nullptr); }
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

 private:
  struct sigaction saved {};
};

}  // namespace mr::sim
