/*
 * Sends each log line through Log::Write, which filters it, counts errors, prints it and passes it
 * to the sinks. All settings, sinks and the error count sit in one shared LogState. LogCapture is
 * built on the same calls: it adds a sink that stores lines, may silence the console, and undoes
 * both when destroyed.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <vector>

namespace mr {
namespace {

struct LogState {
  bool debug = false;
  LogLevel console = LogLevel::Debug;
  std::map<int, Log::Sink> sinks;
  int nextSink = 1;
  std::atomic<int> errors{0};  // read by the watchdog's thread
};

LogState& State() {
  // Built on first use, so code that logs during static initialization finds it ready.
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& st = State();
  // With the switch off, a debug line reaches neither the console nor a sink.
  if (level == LogLevel::Debug && !st.debug) return;
  // Counted before the console test, so silenced errors still count.
  if (level == LogLevel::Error) ++st.errors;
  // A string_view need not end in a zero byte, which %s relies on.
  std::string text(message);
  if (level >= st.console) std::fprintf(stderr, "[%s] %s\n", Prefix(level), text.c_str());
  if (!st.sinks.empty()) {
    auto sinks = st.sinks;  // a sink may remove itself
    for (auto& [id, sink] : sinks)
      sink(level, text);
  }
}

void Log::Debug(std::string_view m) { Write(LogLevel::Debug, m); }
void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }
void Log::SetDebugEnabled(bool enabled) { State().debug = enabled; }
bool Log::DebugEnabled() { return State().debug; }
void Log::SetConsoleLevel(LogLevel level) { State().console = level; }

int Log::AddSink(Sink sink) {
  LogState& st = State();
  // Ids only go up, so a removed sink's id is not handed to a later one.
  int id = st.nextSink++;
  st.sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }
int Log::ErrorCount() { return State().errors; }
void Log::ResetErrorCount() { State().errors = 0; }

LogCapture::LogCapture(LogLevel minimum, bool silenceConsole)
    : minimum(minimum), savedConsole(State().console), silenced(silenceConsole) {
  sinkId = Log::AddSink([this](LogLevel level, const std::string& text) {
    if (level >= this->minimum) lines.push_back({level, text});
  });
  // One past Error lies above each named level, so nothing prints. Nested captures must end in
  // reverse order to restore the right level.
  if (silenceConsole) State().console = static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1);
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId);
  if (silenced) State().console = savedConsole;
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (const Line& l : lines) {
    if (l.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

size_t LogCapture::Count(LogLevel level) const {
  size_t n = 0;
  for (const Line& l : lines)
    n += l.level == level ? 1 : 0;
  return n;
}

}  // namespace mr
