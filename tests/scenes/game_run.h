// Runs the game binary as a player or CI would, and reads the summary line it prints.
#pragma once

#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace mr::test {

struct GameRun {
  int status;
  std::string out;
};

/// Watchdog of every run a test starts: a frame that never ends fails the test within a minute
/// instead of freezing the suite. Generous, for the sanitizer builds.
constexpr const char* TEST_WATCHDOG = " --watchdog 30";

inline GameRun RunGameBinary(const std::string& args) {
  std::string watched = args.find("--watchdog") == std::string::npos ? args + TEST_WATCHDOG : args;
  std::string cmd = std::string(MIRAGE_BINARY_DIR) + "/src/mirage-run " + watched + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe))
    out.append(buf.data(), n);
  int status = pclose(pipe);
  return {WEXITSTATUS(status), out};
}

/// The key=value pairs of the last "summary:" line, or none.
inline std::map<std::string, std::string> SummaryOf(const std::string& out) {
  std::map<std::string, std::string> pairs;
  size_t at = out.rfind("summary: ");
  if (at == std::string::npos) return pairs;
  std::istringstream line(out.substr(at + 9, out.find('\n', at) - at - 9));
  std::string word;
  while (line >> word) {
    size_t eq = word.find('=');
    if (eq != std::string::npos) pairs[word.substr(0, eq)] = word.substr(eq + 1);
  }
  return pairs;
}

}  // namespace mr::test
