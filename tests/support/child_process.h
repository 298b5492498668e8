// Runs a piece of a test in a child process: for what must happen outside this process (a crash,
// a lock held by another program) or as an ordinary user (permissions mean nothing to root), and
// a folder made read-only for it.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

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

/// Makes a folder and one file in it read-only for everyone while it lives, then writable again.
class ReadOnlyFolder {
 public:
  ReadOnlyFolder(std::string folder, std::string file) : folder(std::move(folder)), file(std::move(file)) {
    namespace fs = std::filesystem;
    const fs::perms read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms enter = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(this->file, read);
    fs::permissions(this->folder, read | enter);
  }
  ~ReadOnlyFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

 private:
  std::string folder, file;
};

}  // namespace mr::test
