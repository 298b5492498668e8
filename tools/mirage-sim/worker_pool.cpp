#include "worker_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "ignore_sigpipe.h"

namespace mr::sim {
namespace {

struct Worker {
  pid_t pid = -1;
  /// The parent writes task numbers here and reads result lines there.
  int taskFd = -1;
  int resultFd = -1;
  std::string pending;
  std::optional<size_t> task;
};

bool WriteAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

/// The worker's life: task numbers in, result lines out, until the parent closes its pipe.
[[noreturn]] void WorkerMain(int taskFd, int resultFd, const WorkerPool::WorkerFactory& makeWorker) {
  int status = 0;
  try {
    WorkerPool::Work work = makeWorker();
    FILE* tasks = fdopen(taskFd, "r");
    unsigned long long task = 0;
    while (tasks && std::fscanf(tasks, "%llu", &task) == 1) {
      std::string line = std::to_string(task) + " " + work(static_cast<size_t>(task)) + "\n";
      if (!WriteAll(resultFd, line)) break;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mirage-sim: a worker stopped: %s\n", e.what());
    status = 1;
  }
  // The parent's exit handlers and buffers are not the worker's to run.
  std::fflush(stderr);
  _exit(status);
}

std::string DescribeEnd(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return "the worker process vanished";
  if (WIFSIGNALED(status)) {
    return std::string("the worker process was killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  }
  return "the worker process ended with status " + std::to_string(WEXITSTATUS(status));
}

class Pool {
 public:
  Pool(size_t taskCount, const WorkerPool::WorkerFactory& makeWorker, const WorkerPool::Done& done,
       const WorkerPool::Lost& lost)
      : taskCount(taskCount), makeWorker(makeWorker), done(done), lost(lost) {}

  bool Start(int jobs, std::string* error) {
    for (int i = 0; i < jobs; ++i) {
      if (!Spawn(error)) break;
    }
    return !workers.empty();
  }

  void RunToEnd() {
    while (finished < taskCount && !workers.empty()) {
      std::vector<pollfd> fds;
      for (const Worker& w : workers) {
        fds.push_back({w.resultFd, POLLIN, 0});
      }
      if (poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      // Back to front: a worker that ends is taken out of the list.
      for (size_t i = fds.size(); i-- > 0;) {
        if (fds[i].revents) Read(i);
      }
    }
    for (Worker& w : workers) {
      CloseFd(w.taskFd);
      CloseFd(w.resultFd);
      waitpid(w.pid, nullptr, 0);
    }
    // Tasks that never found a worker (none could be started again) are lost too.
    for (; next < taskCount; ++next) {
      lost(next, "no worker process could be started");
    }
  }

 private:
  bool Spawn(std::string* error) {
    int toWorker[2], fromWorker[2];
    if (pipe2(toWorker, O_CLOEXEC) != 0) {
      *error = std::string("cannot make a pipe: ") + std::strerror(errno);
      return false;
    }
    if (pipe2(fromWorker, O_CLOEXEC) != 0) {
      *error = std::string("cannot make a pipe: ") + std::strerror(errno);
      close(toWorker[0]);
      close(toWorker[1]);
      return false;
    }
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
      *error = std::string("cannot start a worker process: ") + std::strerror(errno);
      for (int fd : {toWorker[0], toWorker[1], fromWorker[0], fromWorker[1]}) {
        close(fd);
      }
      return false;
    }
    if (pid == 0) {
      // The other workers' pipes stay with the parent, or they would never see their end.
      for (Worker& w : workers) {
        CloseFd(w.taskFd);
        CloseFd(w.resultFd);
      }
      close(toWorker[1]);
      close(fromWorker[0]);
      WorkerMain(toWorker[0], fromWorker[1], makeWorker);
    }
    close(toWorker[0]);
    close(fromWorker[1]);
    Worker w;
    w.pid = pid;
    w.taskFd = toWorker[1];
    w.resultFd = fromWorker[0];
    workers.push_back(std::move(w));
    Feed(workers.back());
    return true;
  }

  /// Gives the worker the next task, or lets it go when there is none.
  void Feed(Worker& w) {
    if (next >= taskCount) {
      CloseFd(w.taskFd);
      return;
    }
    w.task = next++;
    if (!WriteAll(w.taskFd, std::to_string(*w.task) + "\n")) CloseFd(w.taskFd);  // it died: Read finds out
  }

  void Read(size_t index) {
    Worker& w = workers[index];
    char buffer[4096];
    ssize_t n = read(w.resultFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return;
    if (n > 0) {
      w.pending.append(buffer, static_cast<size_t>(n));
      size_t end;
      while ((end = w.pending.find('\n')) != std::string::npos) {
        std::string line = w.pending.substr(0, end);
        w.pending.erase(0, end + 1);
        Deliver(w, line);
      }
      return;
    }
    // The worker has gone: normally after its last task, otherwise with the task it was playing.
    CloseFd(w.taskFd);
    CloseFd(w.resultFd);
    std::string why = DescribeEnd(w.pid);
    std::optional<size_t> task = w.task;
    workers.erase(workers.begin() + static_cast<long>(index));
    if (task) {
      lost(*task, why);
      ++finished;
      std::string error;
      if (next < taskCount && !Spawn(&error)) std::fprintf(stderr, "mirage-sim: %s\n", error.c_str());
    }
  }

  void Deliver(Worker& w, const std::string& line) {
    size_t space = line.find(' ');
    unsigned long long task = std::strtoull(line.c_str(), nullptr, 10);
    if (!w.task || space == std::string::npos || task != *w.task) return;  // not the worker's answer
    w.task.reset();
    done(static_cast<size_t>(task), line.substr(space + 1));
    ++finished;
    Feed(w);
  }

  size_t taskCount;
  const WorkerPool::WorkerFactory& makeWorker;
  const WorkerPool::Done& done;
  const WorkerPool::Lost& lost;
  std::vector<Worker> workers;
  size_t next = 0;
  size_t finished = 0;
};

}  // namespace

bool WorkerPool::Run(size_t taskCount, int jobs, const WorkerFactory& makeWorker, const Done& done, const Lost& lost,
                     std::string* error) {
  if (taskCount == 0) return true;
  // A worker that dies while the parent writes to it must not take the parent along.
  IgnoreSigpipe guard;
  Pool pool(taskCount, makeWorker, done, lost);
  bool started =
      pool.Start(std::max(1, std::min<int>(jobs, static_cast<int>(std::min<size_t>(taskCount, 4096)))), error);
  if (started) pool.RunToEnd();
  return started;
}

}  // namespace mr::sim
