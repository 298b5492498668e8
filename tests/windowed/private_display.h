// A virtual X display of a test's own, so that other windows of a parallel test run can never
// cover the window a test clicks, and the way to run the game on it until it announces its window.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

namespace mr::test {

/// Xvfb picks a free display number itself and tells it through a pipe: no number race.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(fds[0]);
    if (!number.empty()) name = ":" + number;
  }
  ~PrivateDisplay() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  /// ":N", or empty when Xvfb could not start.
  std::string name;

 private:
  pid_t pid = -1;
};

/// The game started on a display; it reads the game's output until its window is on the screen.
class GameOnDisplay {
 public:
  GameOnDisplay(const std::string& display, const std::string& command) {
    pipe = popen(("DISPLAY=" + display + " " + command + " --announce-window 2>&1").c_str(), "r");
    std::array<char, 4096> line;
    while (pipe && windowId == 0 && std::fgets(line.data(), static_cast<int>(line.size()), pipe)) {
      out += line.data();
      if (std::sscanf(line.data(), "window: shown %llu", &windowId) == 1 && windowId == 0) break;
    }
  }
  ~GameOnDisplay() { Finish(); }
  GameOnDisplay(const GameOnDisplay&) = delete;
  GameOnDisplay& operator=(const GameOnDisplay&) = delete;

  /// Reads the rest of the output until the game ends.
  const std::string& Finish() {
    if (!pipe) return out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe))
      out.append(buf.data(), n);
    pclose(pipe);
    pipe = nullptr;
    return out;
  }

  unsigned long long windowId = 0;
  std::string out;

 private:
  FILE* pipe = nullptr;
};

}  // namespace mr::test
