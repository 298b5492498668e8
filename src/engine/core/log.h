// Logging with levels. Lines go to standard error and to any installed sinks (tests and the
// data check tool capture them). Debug lines are written only while the debug switch is on.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mr {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Debug(std::string_view message);
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  /// Diagnostic lines (Debug) are dropped unless this is on.
  static void SetDebugEnabled(bool enabled);
  static bool DebugEnabled();
  /// Lines below this level are not printed to standard error (sinks still get them).
  static void SetConsoleLevel(LogLevel level);
  /// Adds a sink and returns its id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  /// Error lines written since start-up (or the last reset).
  static int ErrorCount();
  static void ResetErrorCount();
};

/// Captures log lines while it lives (for tests and tools).
class LogCapture {
 public:
  explicit LogCapture(LogLevel minimum = LogLevel::Debug, bool silenceConsole = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& Lines() const { return lines; }
  bool Contains(std::string_view fragment) const;
  size_t Count(LogLevel level) const;

 private:
  std::vector<Line> lines;
  int sinkId;
  LogLevel minimum;
  LogLevel savedConsole;
  bool silenced;
};

}  // namespace mr
