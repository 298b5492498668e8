/*
 * Collects a loader's warnings while it runs and prints them after the capture has ended, ahead of
 * the summary or error.
 */
#include "check_output.h"

#include <exception>
#include <iostream>

#include "engine/core/log.h"

namespace mr {

int RunCheck(const std::function<void()>& load, const std::function<std::string()>& summary) {
  std::string error;
  bool failed = false;
  std::vector<std::string> warnings;
  {
    LogCapture capture(LogLevel::Warning);
    try {
      load();
    } catch (const std::exception& e) {
      failed = true;
      error = e.what();
    }
    for (const LogCapture::Line& line : capture.Lines()) warnings.push_back(line.text);
  }
  for (const std::string& warning : warnings) std::cout << warning << "\n";
  if (failed) {
    // Flushed first so that the warnings precede the error when both streams go to the same
    // terminal.
    std::cout.flush();
    std::cerr << error << std::endl;
    return 1;
  }
  std::cout << summary() << std::endl;
  return 0;
}

}  // namespace mr
