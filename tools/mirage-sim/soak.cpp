/*
 * Plays levels through one LevelSampler in a single loop and judges the process by what
 * /proc/self/status says. RunSoak cycles through pairs of difficulty and level, adds up each
 * result as it comes, and at the end of a window reads the memory, prints it and restarts the
 * window's timing. The first reading inside the loop is the baseline; the last one minus it
 * decides the verdict, together with the failures. The progress bar is cleared before the loop
 * prints, since both may share a terminal.
 */
#include "soak.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "balance_report.h"
#include "engine/core/format.h"
#include "progress_bar.h"

namespace mr::sim {
namespace {

struct Memory {
  /// Resident now and the peak so far, in MiB (VmRSS and VmHWM); -1 when unknown.
  double residentMiB = -1;
  double peakMiB = -1;
};

Memory ReadMemory() {
  Memory m;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream in(line);
    std::string key;
    double kib = 0;
    // Lines whose second word is no number, such as State, are skipped. The sizes are in kB: 10240
    // becomes 10 MiB.
    if (!(in >> key >> kib)) continue;
    if (key == "VmRSS:") m.residentMiB = kib / 1024.0;
    if (key == "VmHWM:") m.peakMiB = kib / 1024.0;
  }
  return m;
}

/// Errors of one kind: how many levels logged it first, and the first of them.
struct ErrorKind {
  int levels = 0;
  std::string example;
};

/// The message with every number (its sign and digits) as "#", so that one fault at many places
/// is one kind.
std::string KindOf(const std::string& message) {
  std::string kind;
  for (size_t i = 0; i < message.size(); ++i) {
    char c = message[i];
    bool sign = c == '-' && i + 1 < message.size() && std::isdigit(static_cast<unsigned char>(message[i + 1]));
    if (sign || std::isdigit(static_cast<unsigned char>(c))) {
      // A run of digits leaves one mark: "x=-12, y=7" becomes "x=#, y=#", while 1.5 becomes #.#
      // because the point is kept.
      if (kind.empty() || kind.back() != '#') kind += '#';
    } else {
      kind += c;
    }
  }
  return kind;
}

}  // namespace

// Expects at least one difficulty, one level and a soakEvery of 1 or more, since the cycle's size
// and soakEvery are used as divisors; ParseSimOptions sees to that.
int RunSoak(const SimOptions& options, std::ostream& out) {
  // The levels are taken in turn from every difficulty and level asked for.
  std::vector<std::pair<GameDifficulty, int>> cycle;
  for (GameDifficulty d : options.difficulties) {
    for (int level : options.levels) {
      cycle.push_back({d, level});
    }
  }
  LevelSampler sampler(options.sampler);
  ProgressBar bar(static_cast<size_t>(options.soakLevels), options.progress);
  std::vector<float> millis;
  // Room for every level is set aside at the start, so this list never reallocates inside the
  // measured loop.
  millis.reserve(static_cast<size_t>(options.soakLevels));
  int failed = 0, completed = 0, caught = 0, withErrors = 0;
  std::map<std::string, ErrorKind> errorKinds;
  double firstPeak = -1, lastPeak = -1, gameSeconds = 0, wallSeconds = 0, windowWall = 0;
  out << "soak: " << options.soakLevels << " levels in one process, memory every " << options.soakEvery << " levels\n";
  Memory before = ReadMemory();
  out << "  before: resident " << Format::F(before.residentMiB, 1) << " MiB, peak " << Format::F(before.peakMiB, 1)
      << " MiB" << std::endl;
  for (int i = 0; i < options.soakLevels; ++i) {
    SampleSpec entry;
    // With easy and hard and levels 1 and 2 the cycle has 4 entries, and i = 5 plays entry 1, easy
    // level 2.
    entry.difficulty = cycle[static_cast<size_t>(i) % cycle.size()].first;
    entry.level = cycle[static_cast<size_t>(i) % cycle.size()].second;
    entry.run = i;
    entry.seed = RunSeed(options.seed, i);
    SampleResult r = sampler.Run(entry);
    millis.push_back(static_cast<float>(r.wallSeconds * 1000.0));
    gameSeconds += r.gameSeconds;
    wallSeconds += r.wallSeconds;
    windowWall += r.wallSeconds;
    completed += r.outcome == SampleOutcome::Completed;
    caught += r.outcome == SampleOutcome::Caught;
    if (r.outcome == SampleOutcome::Failed) {
      // Every failure is counted, but only the first five are printed.
      if (++failed <= 5) {
        bar.Clear();
        out << "  level " << i + 1 << " (" << GameDifficultyName(entry.difficulty) << " " << entry.level << ", seed "
            << entry.seed << ") failed: " << r.firstError << "\n";
      }
    } else if (r.errors > 0) {
      ++withErrors;
      ErrorKind& kind = errorKinds[KindOf(r.firstError)];
      // The map creates the entry with a count of 0, so the first level of a kind is the one kept
      // as the example.
      if (kind.levels++ == 0) {
        kind.example = GameDifficultyName(entry.difficulty) + std::string(" level ") + std::to_string(entry.level) +
                       ", seed " + std::to_string(entry.seed);
      }
    }
    bar.Update(static_cast<size_t>(i + 1), static_cast<size_t>(failed));
    int done = i + 1;
    // The last level is measured too, even in the middle of a window.
    if (done % options.soakEvery == 0 || done == options.soakLevels) {
      Memory m = ReadMemory();
      // Taken after the first window, not before the loop, so memory that the first levels load
      // and keep is not counted as growth.
      if (firstPeak < 0) firstPeak = m.peakMiB;
      lastPeak = m.peakMiB;
      // For 2500 levels measured every 1000 the windows are 1000, 1000 and 500.
      int window = done % options.soakEvery ? done % options.soakEvery : options.soakEvery;
      bar.Clear();
      out << "  after " << done << " levels: resident " << Format::F(m.residentMiB, 1) << " MiB, peak "
          << Format::F(m.peakMiB, 1) << " MiB, " << Format::F(windowWall * 1000.0 / window, 2)
          << " ms a level over the last " << window << std::endl;
      windowWall = 0;
    }
  }
  bar.Finish();
  // With a single measure both are the same reading and the growth is 0.
  double growth = lastPeak - firstPeak;
  bool grew = growth > options.soakMaxGrowthMiB;
  out << "soak: " << options.soakLevels << " levels (" << completed << " completed, " << caught << " caught), "
      << failed << " failed; " << Format::F(gameSeconds, 0) << " game seconds in " << Format::F(wallSeconds, 1)
      << " s; a level took " << Format::F(Percentile(millis, 0.5f), 2) << " ms (median), "
      << Format::F(Percentile(millis, 0.99f), 2) << " ms (99th percentile), "
      << Format::F(wallSeconds > 0 ? options.soakLevels * 60.0 / wallSeconds : 0, 0)
      << " levels a minute; the peak memory grew " << Format::F(growth, 2) << " MiB after the first measure (limit "
      << Format::F(options.soakMaxGrowthMiB, 1) << ")\n";
  if (withErrors > 0) {
    out << "soak: " << withErrors << " levels logged errors of the game (first error of each, numbers as #):\n";
    for (const auto& [kind, seen] : errorKinds) {
      out << "  " << seen.levels << " x " << kind << " (first: " << seen.example << ")\n";
    }
  }
  // Logged errors alone do not fail the soak.
  if (failed > 0 || grew) {
    out << "soak: FAILED (" << (failed > 0 ? std::to_string(failed) + " levels failed" : "")
        << (failed > 0 && grew ? ", " : "") << (grew ? "memory grew" : "") << ")\n";
    return 1;
  }
  out << "soak: passed\n";
  return 0;
}

}  // namespace mr::sim
