/*
 * Carries fuzzed bytes from the harness to the game's readers as a string, as lines or as a file
 * on disk. A refusal by the line reader becomes a plain false, while a finding aborts the process.
 * The log level and the scratch folder's path are settled once per process and shared by all its
 * inputs.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace mr::fuzz {
namespace fs = std::filesystem;

void QuietLog() {
  static bool done = false;
  if (done) return;
  done = true;
  // MIRAGE_FUZZ_VERBOSE=1 shows what the game logged, to read a finding.
  if (std::getenv("MIRAGE_FUZZ_VERBOSE")) return;
  // One step above Error, so that even errors stay off the console.
  Log::SetConsoleLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
}

std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

bool DataFileLines(const std::string& text, std::vector<std::string>& lines) {
  try {
    lines = SplitDataFileLines("fuzz.csv", text);
  } catch (const Error&) {
    // The exception comes before the assignment, so lines keeps its former content.
    return false;
  }
  return true;
}

std::string FreshFolder() {
  // The process id keeps fuzzers running side by side out of each other's folders.
  static const fs::path root = fs::temp_directory_path() / ("mirage-fuzz-" + std::to_string(::getpid()));
  std::error_code ec;
  // With an error code, a failed removal does not throw.
  fs::remove_all(root, ec);
  fs::create_directories(root, ec);
  return root.string();
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteSeedsIfAsked(void (*writeSeeds)(const std::string& folder)) {
  if (const char* folder = std::getenv("MIRAGE_FUZZ_WRITE_SEEDS")) {
    writeSeeds(folder);
    // Exits before any input is run.
    std::exit(0);
  }
}

void Finding(const std::string& message) {
  std::fprintf(stderr, "fuzz finding: %s\n", message.c_str());
  std::abort();
}

}  // namespace mr::fuzz
