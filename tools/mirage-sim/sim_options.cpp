/*
 * Turns the command line into a SimOptions and expands that into the list of runs to play.
 * ParseSimOptions walks the arguments once, hands lists to ParseLevels and ParseDifficulties and
 * most numbers to two small range-checking parsers, then checks combinations of flags and settles
 * the worker count. MakeSpecs takes the finished options, with their sorted, duplicate-free lists,
 * and gives each run its seed from RunSeed. Problems reach the caller as text in *error; nothing
 * is printed here.
 */
#include "sim_options.h"

#include <sched.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <thread>

#include "balance_plot.h"

namespace mr::sim {
namespace {

constexpr int MAX_LEVEL = 9999;
constexpr int MAX_RUNS = 100000;
constexpr int MAX_JOBS = 256;
constexpr int MAX_SOAK_LEVELS = 10000000;

// The first character must be a digit or a minus, which keeps out a leading blank or plus that the
// stream would accept. Reading one more character after the number catches leftovers, so 12x
// fails; a number too large for long long fails in the extraction itself. *out is written only on
// success.
bool ParseInt(const std::string& text, long long lo, long long hi, long long* out) {
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) return false;
  std::istringstream in(text);
  long long v = 0;
  char extra = 0;
  if (!(in >> v) || (in >> extra) || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ParseNumber(const std::string& text, double lo, double hi, double* out) {
  std::istringstream in(text);
  double v = 0;
  char extra = 0;
  // The range test is phrased as "not inside", so a NaN, for which both comparisons are false, is
  // refused as well.
  if (text.empty() || !(in >> v) || (in >> extra) || !(v >= lo && v <= hi)) return false;
  *out = v;
  return true;
}

// Sums and products wrap modulo 2^64, as unsigned arithmetic defines. Each step can be undone, so
// different inputs never give the same output.
uint64_t SplitMix64(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

const char* SimUsage() {
  return "usage: mirage-sim [--difficulty all|easy|normal|hard|extreme[,...]] [--levels 1-40] [--runs N] [--seed N]\n"
         "                  [--jobs N] [--cap SECONDS] [--continue] [--csv FILE] [--runs-csv FILE] [--plot "
         "FILE.svg|png]\n"
         "                  [--title TEXT] [--data-dir DIR] [--no-progress] [--no-table]\n"
         "       mirage-sim --replot LEVELS.csv --plot FILE.svg|png [--title TEXT]\n"
         "       mirage-sim --soak N [--soak-every N] [--max-growth-mib M] [--difficulty ...] [--levels ...] [--seed "
         "N]\n"
         "Plays levels with the level bot (--autoplay), headless, many runs per level, and reports per level and\n"
         "difficulty how often the bot completes the level and is caught, the median times to the key and to the\n"
         "end point, the score, the turns by rating and the kind of police car that caught it.\n"
         "  --difficulty WHICH  difficulties, comma-separated, or all (default easy)\n"
         "  --levels LIST       levels, as 1-40 or 1,5,10-12 (default 1)\n"
         "  --runs N            runs of every level, each from a seed of its own (default 20)\n"
         "  --seed N            base seed; run r of every level and difficulty gets the same seed (default 1)\n"
         "  --jobs N            worker processes (default: the cores this process may use)\n"
         "  --cap SECONDS       a run that plays this long without an end is timed out (default 300)\n"
         "  --continue          after a catch, take the run's continue and report how the level then went\n"
         "  --csv FILE          the per-level table as CSV (- for standard output)\n"
         "  --runs-csv FILE     every run as CSV, with the seed that replays it in the game\n"
         "  --plot FILE         catch rate and score per level, drawn by gnuplot as SVG or PNG\n"
         "  --title TEXT        the plot's title\n"
         "  --replot CSV        draw the plot of a table that --csv wrote, playing nothing\n"
         "  --data-dir DIR      the game's data folder (tables, maps) to play\n"
         "  --no-progress       no progress bar (it is shown only on a terminal anyway)\n"
         "  --no-table          no table on standard output\n"
         "  --soak N            play N levels one after another in this process, measuring its memory\n"
         "  --soak-every N      measure every N levels (default 1000)\n"
         "  --max-growth-mib M  the peak memory may grow this much after the first measure (default 4)\n"
         "A run replays in the game with: mirage-run --headless --scene Desert --difficulty D --level N --autoplay\n"
         "--seed S (S from --runs-csv), up to its first catch or completed level.\n"
         "Runs that log errors of the game are counted and shown with their replay line. Exit status: 0 when\n"
         "every run played to an end, 1 when one failed (it did not start or end, or its worker died), a file\n"
         "could not be written or the soak's memory grew, 2 for a wrong command line.\n";
}

uint64_t RunSeed(uint64_t baseSeed, int run) {
  // The base is mixed before the run number goes in: a plain XOR of the two would give base 1 with
  // run 2 the same value, 3, as base 2 with run 1. The remainder plus 1 then lies from 1 to
  // 2000000000, never 0.
  uint64_t mixed = SplitMix64(SplitMix64(baseSeed) ^ static_cast<uint64_t>(run));
  // Short enough to read and to type back into the game.
  return mixed % 2000000000ULL + 1;
}

// Two difficulties, 40 levels and 20 runs give 1600 entries.
std::vector<SampleSpec> MakeSpecs(const SimOptions& options) {
  std::vector<SampleSpec> entries;
  for (GameDifficulty difficulty : options.difficulties) {
    for (int level : options.levels) {
      for (int run = 0; run < options.runs; ++run) {
        SampleSpec entry;
        entry.difficulty = difficulty;
        entry.level = level;
        entry.run = run;
        entry.seed = RunSeed(options.seed, run);
        entries.push_back(entry);
      }
    }
  }
  return entries;
}

bool ParseLevels(const std::string& text, std::vector<int>* levels, std::string* error) {
  std::vector<int> parsed;
  for (const std::string& part : SplitCommas(text)) {
    // The search begins at index 1 so that a leading minus is not taken for the range dash; -5
    // goes whole to ParseInt, which refuses it as below 1.
    size_t dash = part.find('-', 1);
    long long first = 0, last = 0;
    // The comma expression copies a single level into last, so 7 becomes the range 7 to 7 and one
    // loop serves both forms. A backward range such as 5-3 fails on the final comparison.
    bool ok = dash == std::string::npos ? ParseInt(part, 1, MAX_LEVEL, &first) && (last = first, true)
                                        : ParseInt(part.substr(0, dash), 1, MAX_LEVEL, &first) &&
                                              ParseInt(part.substr(dash + 1), 1, MAX_LEVEL, &last) && first <= last;
    if (!ok) {
      *error = "--levels: \"" + part + "\" is not a level from 1 to " + std::to_string(MAX_LEVEL) +
               " nor a range such as 1-40";
      return false;
    }
    for (long long l = first; l <= last; ++l) {
      // Overlaps are dropped: 1-3,2-4 gives 1, 2, 3 and 4 once each.
      if (std::find(parsed.begin(), parsed.end(), static_cast<int>(l)) == parsed.end()) {
        parsed.push_back(static_cast<int>(l));
      }
    }
  }
  if (parsed.empty()) {
    *error = "--levels: no level given";
    return false;
  }
  // Sorted, so 10,2 and 2,10 mean the same. The caller's list is replaced only after every part
  // has passed; on an error it keeps what it had.
  std::sort(parsed.begin(), parsed.end());
  *levels = parsed;
  return true;
}

bool ParseDifficulties(const std::string& text, std::vector<GameDifficulty>* difficulties, std::string* error) {
  std::vector<GameDifficulty> parsed;
  for (std::string part : SplitCommas(text)) {
    for (char& c : part) {
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (part == "all") {
      // Replaces what was collected so far; easy,all gives four entries, and all,easy adds nothing
      // to them.
      parsed = {GameDifficulty::Easy, GameDifficulty::Normal, GameDifficulty::Hard, GameDifficulty::Extreme};
      continue;
    }
    GameDifficulty d{};
    // HARD and hard both arrive at TryParseGameDifficulty as Hard. The test for an empty part is
    // needed because substr(1) would throw on it.
    std::string name =
        part.empty() ? part : static_cast<char>(std::toupper(static_cast<unsigned char>(part[0]))) + part.substr(1);
    if (!TryParseGameDifficulty(name, &d)) {
      *error = "--difficulty: \"" + part + "\" is not easy, normal, hard, extreme or all";
      return false;
    }
    if (std::find(parsed.begin(), parsed.end(), d) == parsed.end()) parsed.push_back(d);
  }
  if (parsed.empty()) {
    *error = "--difficulty: no difficulty given";
    return false;
  }
  std::sort(parsed.begin(), parsed.end());
  *difficulties = parsed;
  return true;
}

// Fields are written as the flags are met, so a repeated value flag overrides the earlier one, and
// after Wrong or Help *o may be partly filled in. Help returns at once, before later arguments are
// looked at.
ParseStatus ParseSimOptions(int argc, char** argv, SimOptions* o, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") return ParseStatus::Help;
    bool hasValue = i + 1 < argc;
    // Moves i past the value, so a branch must call it just once. The next argument is taken as it
    // is, even when it looks like a flag: --title --seed sets the title to --seed.
    auto value = [&]() -> std::string { return hasValue ? argv[++i] : std::string(); };
    auto wrong = [&](const std::string& why) {
      *error = flag + ": " + why;
      return ParseStatus::Wrong;
    };
    long long n = 0;
    if (flag == "--continue") {
      o->sampler.playContinue = true;
    } else if (flag == "--no-progress") {
      o->progress = false;
    } else if (flag == "--no-table") {
      o->table = false;
    } else if (!hasValue && flag.rfind("--", 0) == 0 && flag != "--") {
      // Every other flag takes a value.
      static const char* const WITH_VALUE[] = {
          "--difficulty", "--levels", "--runs",  "--seed",     "--jobs", "--cap",        "--replot",        "--csv",
          "--runs-csv",   "--plot",   "--title", "--data-dir", "--soak", "--soak-every", "--max-growth-mib"};
      // Reached by a flag in last place. A new flag that takes a value must be added to this list
      // as well as to the chain below, or it is reported as unknown when its value is left out.
      for (const char* known : WITH_VALUE) {
        if (flag == known) return wrong("needs a value");
      }
      *error = "unknown flag " + flag;
      return ParseStatus::Wrong;
    } else if (flag == "--difficulty") {
      if (!ParseDifficulties(value(), &o->difficulties, error)) return ParseStatus::Wrong;
    } else if (flag == "--levels") {
      if (!ParseLevels(value(), &o->levels, error)) return ParseStatus::Wrong;
    } else if (flag == "--runs") {
      if (!ParseInt(value(), 1, MAX_RUNS, &n)) {
        return wrong("must be a whole number from 1 to " + std::to_string(MAX_RUNS));
      }
      o->runs = static_cast<int>(n);
    } else if (flag == "--seed") {
      std::string v = value();
      std::istringstream in(v);
      uint64_t seed = 0;
      char extra = 0;
      // ParseInt would not do, as its long long stops at 2^63-1 while a seed may use all 64 bits.
      // The digit test matters because extraction into an unsigned type accepts -1 and wraps it to
      // 2^64-1.
      if (v.empty() || !std::isdigit(static_cast<unsigned char>(v[0])) || !(in >> seed) || (in >> extra)) {
        return wrong("must be a whole number of 0 or more, got \"" + v + "\"");
      }
      o->seed = seed;
    } else if (flag == "--jobs") {
      if (!ParseInt(value(), 1, MAX_JOBS, &n)) {
        return wrong("must be a whole number from 1 to " + std::to_string(MAX_JOBS));
      }
      o->jobs = static_cast<int>(n);
    } else if (flag == "--cap") {
      double cap = 0;
      if (!ParseNumber(value(), 10, 3600, &cap)) return wrong("must be a number of seconds from 10 to 3600");
      o->sampler.capPlaySeconds = static_cast<float>(cap);
    } else if (flag == "--csv") {
      o->csvFile = value();
    } else if (flag == "--runs-csv") {
      o->runsCsvFile = value();
    } else if (flag == "--plot") {
      o->plotFile = value();
    } else if (flag == "--replot") {
      o->replotFile = value();
    } else if (flag == "--title") {
      o->title = value();
    } else if (flag == "--data-dir") {
      o->dataDir = value();
    } else if (flag == "--soak") {
      if (!ParseInt(value(), 1, MAX_SOAK_LEVELS, &n)) {
        return wrong("must be a whole number of levels from 1 to " + std::to_string(MAX_SOAK_LEVELS));
      }
      o->soakLevels = static_cast<int>(n);
    } else if (flag == "--soak-every") {
      if (!ParseInt(value(), 1, MAX_SOAK_LEVELS, &n)) return wrong("must be a whole number of levels of 1 or more");
      o->soakEvery = static_cast<int>(n);
    } else if (flag == "--max-growth-mib") {
      if (!ParseNumber(value(), 0, 1e6, &o->soakMaxGrowthMiB)) return wrong("must be a number of MiB of 0 or more");
    } else {
      *error = "unknown flag " + flag;
      return ParseStatus::Wrong;
    }
  }
  // Combinations are checked after the loop because the flags may come in any order.
  if (!o->plotFile.empty() && PlotFormat(o->plotFile).empty()) {
    *error = "--plot: " + o->plotFile + " must end in .svg or .png";
    return ParseStatus::Wrong;
  }
  if (!o->replotFile.empty() && o->plotFile.empty()) {
    *error = "--replot: needs --plot FILE to draw to";
    return ParseStatus::Wrong;
  }
  if (o->soakLevels > 0 && (!o->plotFile.empty() || !o->csvFile.empty() || !o->runsCsvFile.empty())) {
    *error = "--soak: plays in one process and reports its memory; it writes no table, CSV or plot";
    return ParseStatus::Wrong;
  }
  // Zero means that --jobs was not given, as the flag accepts only 1 and up.
  if (o->jobs == 0) {
    // The cores this process may run on (taskset), not all the machine's.
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    // A failed call, for instance on a machine with more CPUs than cpu_set_t has room for, counts
    // as 0 and leads to the fallback.
    int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
    if (cores <= 0) cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when it cannot tell; the clamp then makes it one worker.
    // At the other end, 300 cores are cut to 256.
    o->jobs = std::clamp(cores, 1, MAX_JOBS);
  }
  return ParseStatus::Run;
}

}  // namespace mr::sim
