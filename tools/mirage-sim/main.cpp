// mirage-sim: the level designers' balance simulator. It plays chosen levels of chosen
// difficulties with the level bot, headless, many runs per level from their own seeds, in
// worker processes side by side, and reports per level how the bot fared: a table on the
// terminal, CSV files and a plot drawn by gnuplot. --soak plays many levels in one process
// instead and watches its memory.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "balance_plot.h"
#include "balance_report.h"
#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "game/level_data/bonus_rate_reader.h"
#include "game/level_data/level_config_manager.h"
#include "game/level_data/level_design_loader.h"
#include "level_sample.h"
#include "progress_bar.h"
#include "sim_options.h"
#include "soak.h"
#include "worker_pool.h"

namespace {

using namespace mr;
using namespace mr::sim;

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Writes text to path ("-": standard output); false with a message on standard error.
bool WriteFile(const std::string& path, const std::string& text) {
  if (path == "-") {
    std::cout << text << std::flush;
    return true;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "mirage-sim: cannot write " << path << "\n";
    return false;
  }
  return true;
}

std::string DefaultTitle(const SimOptions& o, size_t runs) {
  std::string names;
  for (GameDifficulty d : o.difficulties) {
    names += (names.empty() ? "" : ", ") + std::string(GameDifficultyName(d));
  }
  return "Mirage Run balance: " + names + ", levels " + std::to_string(o.levels.front()) + "-" +
         std::to_string(o.levels.back()) + ", " + std::to_string(o.runs) + " runs a level (" + std::to_string(runs) +
         " runs)";
}

/// Plays every sample on the worker processes; results[i] belongs to entries[i].
std::vector<SampleResult> PlayAll(const SimOptions& o, const std::vector<SampleSpec>& entries, double* wallSeconds) {
  std::vector<SampleResult> results(entries.size());
  ProgressBar bar(entries.size(), o.progress);
  size_t done = 0, failed = 0;
  double start = WallSeconds();
  auto makeWorker = [&o, &entries]() -> WorkerPool::Work {
    // Made in the worker after the fork: each worker has its own engine state and settings file.
    auto sampler = std::make_shared<LevelSampler>(o.sampler);
    return [sampler, &entries](size_t task) { return FormatResult(sampler->Run(entries[task])); };
  };
  auto finished = [&](size_t task, const std::string& line) {
    if (!ParseResult(line, &results[task])) {
      results[task] = SampleResult();
      results[task].firstError = "a worker's answer could not be read: " + line;
    }
    if (results[task].outcome == SampleOutcome::Failed) ++failed;
    bar.Update(++done, failed);
  };
  auto lost = [&](size_t task, const std::string& why) {
    results[task] = SampleResult();
    results[task].firstError = why;
    ++failed;
    bar.Update(++done, failed);
  };
  std::string error;
  if (!WorkerPool::Run(entries.size(), o.jobs, makeWorker, finished, lost, &error)) {
    bar.Finish();
    throw Error(error);
  }
  bar.Finish();
  *wallSeconds = WallSeconds() - start;
  return results;
}

/// The first few runs that failed (no result: the level did not start or end, or its worker
/// died) and that logged errors of the game, each with what replays it; returns the failed runs.
int ReportProblems(const std::vector<SampleSpec>& entries, const std::vector<SampleResult>& results) {
  int failed = 0, withErrors = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const SampleResult& r = results[i];
    bool fail = r.outcome == SampleOutcome::Failed;
    if (!fail && r.errors == 0) continue;
    int& count = fail ? failed : withErrors;
    if (++count > 5) continue;
    std::string difficulty = GameDifficultyName(entries[i].difficulty);
    for (char& c : difficulty) {
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::cerr << "mirage-sim: " << GameDifficultyName(entries[i].difficulty) << " level " << entries[i].level << " run "
              << entries[i].run << (fail ? " failed: " : " logged an error: ") << r.firstError
              << "\n  replay: mirage-run --headless --scene Desert --difficulty " << difficulty << " --level "
              << entries[i].level << " --autoplay --seed " << entries[i].seed << "\n";
  }
  if (failed > 5) std::cerr << "mirage-sim: ... and " << failed - 5 << " more failed runs\n";
  if (withErrors > 5) std::cerr << "mirage-sim: ... and " << withErrors - 5 << " more runs that logged errors\n";
  return failed;
}

/// The tables the levels are built from, read as the game reads them: a broken one is one clear
/// error here rather than the same error in every run.
void CheckTables() {
  BonusRateReader::ReadBonusRate();
  for (const char* table :
       {LevelConfigManager::EASY_TABLE, LevelConfigManager::NORMAL_TABLE, LevelConfigManager::HARD_TABLE}) {
    LevelDesignLoader::LoadLevelDesigns(table);
  }
}

int Simulate(const SimOptions& o) {
  std::vector<SampleSpec> entries = MakeSpecs(o);
  double wall = 0;
  std::vector<SampleResult> results = PlayAll(o, entries, &wall);
  std::vector<LevelStats> levels = Summarise(entries, results);
  if (o.table) PrintTable(std::cout, levels, o.sampler.playContinue);
  bool ok = true;
  if (!o.csvFile.empty()) {
    std::ostringstream csv;
    WriteLevelCsv(csv, levels, o.sampler.playContinue);
    ok = WriteFile(o.csvFile, csv.str()) && ok;
  }
  if (!o.runsCsvFile.empty()) {
    std::ostringstream csv;
    WriteSampleCsv(csv, entries, results);
    ok = WriteFile(o.runsCsvFile, csv.str()) && ok;
  }
  if (!o.plotFile.empty()) {
    std::string error;
    if (WritePlot(o.plotFile, levels, o.title.empty() ? DefaultTitle(o, entries.size()) : o.title, &error)) {
      std::cerr << "mirage-sim: plot written to " << o.plotFile << "\n";
    } else {
      std::cerr << "mirage-sim: no plot: " << error << "\n";
      ok = false;
    }
  }
  double gameSeconds = 0, sampleWall = 0;
  for (const SampleResult& r : results) {
    gameSeconds += r.gameSeconds;
    sampleWall += r.wallSeconds;
  }
  int failures = ReportProblems(entries, results);
  size_t withErrors = 0;
  for (const SampleResult& r : results) {
    withErrors += r.outcome != SampleOutcome::Failed && r.errors > 0;
  }
  std::cerr << "mirage-sim: " << entries.size() << " levels in " << Format::F(wall, 1) << " s on " << o.jobs
            << " workers: " << Format::F(wall > 0 ? entries.size() * 60.0 / wall : 0, 0) << " levels a minute, "
            << Format::F(entries.empty() ? 0 : sampleWall * 1000.0 / entries.size(), 1) << " ms a level in a worker, "
            << Format::F(gameSeconds, 0) << " game seconds played; " << failures << " runs failed, " << withErrors
            << " logged errors of the game\n";
  return ok && failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  SimOptions options;
  std::string error;
  switch (ParseSimOptions(argc, argv, &options, &error)) {
    case ParseStatus::Help:
      std::cout << SimUsage();
      return 0;
    case ParseStatus::Wrong:
      std::cerr << "mirage-sim: " << error << "\n" << SimUsage();
      return 2;
    case ParseStatus::Run:
      break;
  }
  try {
    if (options.dataDir.empty()) {
      DataFolder::Locate("/proc/self/exe");
    } else {
      DataFolder::SetRoot(options.dataDir);
    }
    // The game's own lines stay out of the table; its errors are counted per run.
    Log::SetConsoleLevel(LogLevel::Error);
    if (!options.replotFile.empty()) {
      std::string problem;
      std::string title = options.title.empty() ? "Mirage Run balance (" + options.replotFile + ")" : options.title;
      if (WritePlot(options.plotFile, ReadLevelCsv(options.replotFile), title, &problem)) return 0;
      std::cerr << "mirage-sim: no plot: " << problem << "\n";
      return 1;
    }
    CheckTables();
    if (options.soakLevels > 0) return RunSoak(options, std::cout);
    return Simulate(options);
  } catch (const std::exception& e) {
    std::cerr << "mirage-sim: " << e.what() << "\n";
    return 1;
  }
}
