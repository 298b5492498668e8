// Runs one of the designers' command-line tools as a person would, from a shell, and keeps its
// exit status and the lines it printed on each stream.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/test_support.h"

namespace mr::test {

struct ToolResult {
  int status = -1;
  std::vector<std::string> out;
  std::vector<std::string> err;
};

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

/// Runs `tool arguments` with nothing on its input; environment ("NAME=value ...") goes first.
inline ToolResult RunTool(const std::string& tool, const std::string& arguments, const std::string& environment = "") {
  TempDir dir;
  std::string command = environment + (environment.empty() ? "" : " ") + "'" + tool + "' " + arguments + " >'" +
                        dir.File("out") + "' 2>'" + dir.File("err") + "' </dev/null";
  int raw = std::system(command.c_str());
  ToolResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = Lines(ReadFile(dir.File("out")));
  r.err = Lines(ReadFile(dir.File("err")));
  return r;
}

}  // namespace mr::test
