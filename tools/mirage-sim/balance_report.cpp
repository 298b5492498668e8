/*
 * Reduces the simulator's per-run results to one LevelStats per difficulty and level, and moves
 * those figures to and from text. Summarise groups the runs and fills the statistics, which
 * PrintTable and WriteLevelCsv then format; ReadLevelCsv rebuilds just part of them from such a
 * CSV, and WriteSampleCsv skips the statistics and lists the runs themselves. Times below 0 mean
 * "did not happen" throughout, and each writer turns them into a dash or an empty field. Entries
 * and results are parallel lists: the same index is the same run.
 */
#include "balance_report.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "engine/core/error.h"
#include "engine/core/format.h"

namespace mr::sim {
namespace {

/// A median of the values at or above 0 (below 0 means "did not happen"); -1 for none.
float MedianOfHappened(const std::vector<float>& values) {
  std::vector<float> happened;
  for (float v : values) {
    if (v >= 0) happened.push_back(v);
  }
  // Percentile gives 0 for an empty list, which would read as a real time of zero seconds, so the
  // empty case is answered here with -1.
  return happened.empty() ? -1.0f : Percentile(happened, 0.5f);
}

/// Seconds with one decimal, "-" when nothing happened.
std::string Seconds(float value) { return value < 0 ? "-" : Format::F(value, 1); }
// The percent sign is left to the column title: a share of 0.256 becomes "25.6".
std::string Percent(float share) { return Format::F(share * 100.0, 1); }
// A missing time is an empty field in the CSV, where the terminal table shows a dash, so the
// column holds nothing but numbers.
std::string CsvSeconds(float value) { return value < 0 ? "" : Format::F(value, 2); }
std::string CsvRate(float rate) { return Format::F(rate, 4); }

// Indexed by turn quality, like the turns and turnShare arrays whose columns it names: the order
// here must stay that of the enum, or counts land under the wrong heading.
const char* QUALITY_COLUMNS[TURN_QUALITY_COUNT] = {"perfect", "normal", "late", "early"};

}  // namespace

// There is no quoting, so a field must not itself contain a comma. Empty text gives no fields at
// all, and "a,,b" gives three with an empty one in the middle.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ',')) {
    parts.push_back(part);
  }
  // std::getline reports nothing after a final comma, so "a,b," would yield two fields; the third,
  // empty one is added here to keep fields lined up with the header.
  if (!text.empty() && text.back() == ',') parts.push_back("");
  return parts;
}

// Takes its own copy of the values because it sorts them; the caller's order is untouched. For 10,
// 20, 30, 40 and p = 0.25 the position is 0.25 * 3 = 0.75, so the result lies three quarters of
// the way from 10 to 20: 17.5.
float Percentile(std::vector<float> values, float p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  float at = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(values.size() - 1);
  size_t below = static_cast<size_t>(std::floor(at));
  // At p = 1 the position is the last index itself, and the neighbour above it would be past the
  // end.
  size_t above = std::min(below + 1, values.size() - 1);
  float t = at - static_cast<float>(below);
  return values[below] + (values[above] - values[below]) * t;
}

std::vector<LevelStats> Summarise(const std::vector<SampleSpec>& entries, const std::vector<SampleResult>& results) {
  // Runs of each level, in the order the levels first come.
  std::vector<std::pair<SampleSpec, std::vector<size_t>>> groups;
  // Maps difficulty and level to an index in groups. The map sorts by key, so the first-come order
  // is kept by the vector instead.
  std::map<std::pair<int, int>, size_t> groupOf;
  for (size_t i = 0; i < entries.size() && i < results.size(); ++i) {
    auto key = std::make_pair(static_cast<int>(entries[i].difficulty), entries[i].level);
    // groups.size() is the index the new group is about to get; if the key is already there,
    // emplace changes nothing and returns the old index. Runs of levels 1, 2, 1 thus give group 0
    // the members {0, 2} and group 1 the member {1}.
    auto [at, added] = groupOf.emplace(key, groups.size());
    if (added) groups.push_back({entries[i], {}});
    groups[at->second].second.push_back(i);
  }
  std::vector<LevelStats> levels;
  for (const auto& [entry, members] : groups) {
    LevelStats s;
    s.difficulty = entry.difficulty;
    s.level = entry.level;
    std::vector<float> keys, ends, catches, scores;
    std::array<long, TURN_QUALITY_COUNT> turns{};
    long allTurns = 0;
    for (size_t i : members) {
      const SampleResult& r = results[i];
      // Counted before the outcome is looked at, so failed runs stay in the divisor of the rates:
      // with 10 runs, 2 of them failed, 4 completed is a rate of 0.4, not 0.5.
      ++s.runs;
      switch (r.outcome) {
        case SampleOutcome::Completed:
          ++s.completed;
          break;
        case SampleOutcome::Caught:
          ++s.caught;
          break;
        case SampleOutcome::TimedOut:
          ++s.timedOut;
          break;
        case SampleOutcome::Failed:
          ++s.failed;
          // Goes on to the next run of the for loop, leaving the times, score and turns of this
          // one out of the medians and means.
          continue;  // a broken run tells nothing of the level's balance
      }
      keys.push_back(r.keySeconds);
      ends.push_back(r.endSeconds);
      catches.push_back(r.caughtSeconds);
      scores.push_back(static_cast<float>(r.score));
      for (int q = 0; q < TURN_QUALITY_COUNT; ++q) {
        turns[q] += r.turns[q];
        allTurns += r.turns[q];
      }
      if (r.outcome == SampleOutcome::Caught) {
        if (r.catcherType == ChasingType::ForecastChasing) {
          ++s.caughtByForecast;
        } else if (r.catcherType == ChasingType::BehindChasing) {
          ++s.caughtByBehind;
        }
        // Failed in afterContinue stands for "continue not played", so any other value counts as a
        // continue.
        if (r.afterContinue != SampleOutcome::Failed) ++s.continued;
        if (r.afterContinue == SampleOutcome::Completed) ++s.continueCompleted;
      }
    }
    s.keyMedian = MedianOfHappened(keys);
    s.endMedian = MedianOfHappened(ends);
    s.caughtMedian = MedianOfHappened(catches);
    s.scoreMedian = Percentile(scores, 0.5f);
    s.scoreP25 = Percentile(scores, 0.25f);
    s.scoreP75 = Percentile(scores, 0.75f);
    // One score was stored per run that did not fail, so this is the divisor for turns per run,
    // and it can be smaller than s.runs.
    size_t played = scores.size();
    s.turnsMean = played ? static_cast<float>(allTurns) / static_cast<float>(played) : 0.0f;
    for (int q = 0; q < TURN_QUALITY_COUNT; ++q) {
      // Shares are of all turns of the level pooled together, not a mean of each run's shares, so
      // runs with many turns weigh more.
      s.turnShare[q] = allTurns ? static_cast<float>(turns[q]) / static_cast<float>(allTurns) : 0.0f;
    }
    levels.push_back(s);
  }
  return levels;
}

void PrintTable(std::ostream& out, const std::vector<LevelStats>& levels, bool withContinue) {
  struct Column {
    const char* title;
    int width;
  };
  // The cells built for each row below must follow this order exactly, since both are walked with
  // the same index; the optional columns are appended to both under the same conditions.
  std::vector<Column> columns = {{"difficulty", 10},    {"level", 5}, {"runs", 5},     {"done%", 6},    {"caught%", 7},
                                 {"timeout%", 8},       {"key_s", 6}, {"end_s", 6},    {"caught_s", 8}, {"score", 7},
                                 {"score_p25-p75", 13}, {"turns", 6}, {"perfect%", 8}, {"normal%", 7},  {"late%", 6},
                                 {"early%", 6},         {"by_B%", 6}, {"by_F%", 6}};
  if (withContinue) columns.push_back({"cont_done%", 10});
  bool anyFailed = std::any_of(levels.begin(), levels.end(), [](const LevelStats& s) { return s.failed > 0; });
  if (anyFailed) columns.push_back({"failed", 6});
  for (size_t c = 0; c < columns.size(); ++c) {
    out << (c ? "  " : "") << (c == 0 ? std::left : std::right) << std::setw(columns[c].width) << columns[c].title;
  }
  out << "\n";
  for (const LevelStats& s : levels) {
    float caught = static_cast<float>(std::max(1, s.caught));
    std::vector<std::string> cells = {GameDifficultyName(s.difficulty),
                                      std::to_string(s.level),
                                      std::to_string(s.runs),
                                      Percent(s.CompletedRate()),
                                      Percent(s.CaughtRate()),
                                      Percent(s.TimedOutRate()),
                                      Seconds(s.keyMedian),
                                      Seconds(s.endMedian),
                                      Seconds(s.caughtMedian),
                                      Format::F(s.scoreMedian, 0),
                                      Format::F(s.scoreP25, 0) + "-" + Format::F(s.scoreP75, 0),
                                      Format::F(s.turnsMean, 1)};
    for (float share : s.turnShare) {
      cells.push_back(Percent(share));
    }
    // Share of the catches, not of the runs: 3 of 4 catches from behind print as 75.0. A level
    // without catches gets a dash.
    cells.push_back(s.caught ? Percent(static_cast<float>(s.caughtByBehind) / caught) : "-");
    cells.push_back(s.caught ? Percent(static_cast<float>(s.caughtByForecast) / caught) : "-");
    if (withContinue) {
      // Divides by the continues played, not by the catches.
      cells.push_back(s.continued ? Percent(static_cast<float>(s.continueCompleted) / static_cast<float>(s.continued))
                                  : "-");
    }
    if (anyFailed) cells.push_back(std::to_string(s.failed));
    for (size_t c = 0; c < columns.size(); ++c) {
      out << (c ? "  " : "") << (c == 0 ? std::left : std::right) << std::setw(columns[c].width) << cells[c];
    }
    out << "\n";
  }
  // std::setw lasts for one output, but the alignment stays on the stream, so it is not left at
  // the right alignment of the last column.
  out << std::left;
}

// The column names are what ReadLevelCsv looks fields up by, so renaming one here means renaming
// it there. The continue columns depend on the same flag in the header and in the rows.
void WriteLevelCsv(std::ostream& out, const std::vector<LevelStats>& levels, bool withContinue) {
  out << "difficulty,level,runs,completed_rate,caught_rate,timeout_rate,failed_runs,key_seconds_median,"
         "end_seconds_median,caught_seconds_median,score_median,score_p25,score_p75,turns_mean";
  for (const char* q : QUALITY_COLUMNS) {
    out << ",turns_" << q << "_share";
  }
  out << ",catches_behind,catches_forecast";
  if (withContinue) out << ",continues,continue_completed_rate";
  out << "\n";
  for (const LevelStats& s : levels) {
    out << GameDifficultyName(s.difficulty) << "," << s.level << "," << s.runs << "," << CsvRate(s.CompletedRate())
        << "," << CsvRate(s.CaughtRate()) << "," << CsvRate(s.TimedOutRate()) << "," << s.failed << ","
        << CsvSeconds(s.keyMedian) << "," << CsvSeconds(s.endMedian) << "," << CsvSeconds(s.caughtMedian) << ","
        << Format::F(s.scoreMedian, 1) << "," << Format::F(s.scoreP25, 1) << "," << Format::F(s.scoreP75, 1) << ","
        << Format::F(s.turnsMean, 2);
    for (float share : s.turnShare) {
      out << "," << CsvRate(share);
    }
    out << "," << s.caughtByBehind << "," << s.caughtByForecast;
    if (withContinue) {
      out << "," << s.continued << ","
          << (s.continued ? CsvRate(static_cast<float>(s.continueCompleted) / static_cast<float>(s.continued)) : "");
    }
    out << "\n";
  }
}

// Restores the counts, rates and score figures; the medians of time, turns, catch kinds, continues
// and failed runs keep their LevelStats defaults even when the table has them.
std::vector<LevelStats> ReadLevelCsv(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw Error(path + " not found.");
  std::string line;
  std::vector<std::string> header;
  std::vector<LevelStats> levels;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    // A table saved with Windows line ends would otherwise carry the carriage return into its last
    // field or column name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineNo == 1) {
      header = SplitCommas(line);
      continue;
    }
    if (line.empty()) continue;
    std::vector<std::string> fields = SplitCommas(line);
    // Looks the field up by its heading, so column order is free and extra columns are ignored. A
    // row too short to reach the column throws just like a missing heading.
    auto field = [&](const char* name) -> std::string {
      for (size_t i = 0; i < header.size() && i < fields.size(); ++i) {
        if (header[i] == name) return fields[i];
      }
      throw Error(path + ":" + std::to_string(lineNo) + ": no " + name + " column (not a table of mirage-sim --csv)");
    };
    auto number = [&](const char* name) {
      std::string text = field(name);
      std::istringstream value(text);
      double v = 0;
      char extra = 0;
      // The second read succeeds only if something other than white space follows the number, so
      // "12x" is refused as well as an empty field.
      if (!(value >> v) || (value >> extra)) {
        throw Error(path + ":" + std::to_string(lineNo) + ": " + name + " \"" + text + "\" is not a number");
      }
      return v;
    };
    LevelStats s;
    if (!TryParseGameDifficulty(field("difficulty"), &s.difficulty)) {
      throw Error(path + ":" + std::to_string(lineNo) + ": \"" + field("difficulty") + "\" is not a difficulty");
    }
    s.level = static_cast<int>(number("level"));
    s.runs = static_cast<int>(number("runs"));
    // The file holds rates, so the count is recovered by rounding: 1 of 3 runs is written as
    // 0.3333, and 0.3333 * 3 + 0.5 = 1.4999 truncates to 1. The runs must be read first.
    s.completed = static_cast<int>(number("completed_rate") * s.runs + 0.5);
    s.caught = static_cast<int>(number("caught_rate") * s.runs + 0.5);
    s.timedOut = static_cast<int>(number("timeout_rate") * s.runs + 0.5);
    s.scoreMedian = static_cast<float>(number("score_median"));
    s.scoreP25 = static_cast<float>(number("score_p25"));
    s.scoreP75 = static_cast<float>(number("score_p75"));
    levels.push_back(s);
  }
  // Also reached for an empty file or one with just a header.
  if (levels.empty()) throw Error(path + ": no level in the table");
  return levels;
}

void WriteSampleCsv(std::ostream& out, const std::vector<SampleSpec>& entries, const std::vector<SampleResult>& results) {
  out << "difficulty,level,run,seed,outcome,key_seconds,end_seconds,caught_seconds,score";
  for (const char* q : QUALITY_COLUMNS) {
    out << ",turns_" << q;
  }
  out << ",caught_by_car,caught_by_chase,after_continue,errors,game_seconds,wall_seconds\n";
  for (size_t i = 0; i < entries.size() && i < results.size(); ++i) {
    const SampleSpec& entry = entries[i];
    const SampleResult& r = results[i];
    out << GameDifficultyName(entry.difficulty) << "," << entry.level << "," << entry.run << "," << entry.seed << ","
        << OutcomeName(r.outcome) << "," << CsvSeconds(r.keySeconds) << "," << CsvSeconds(r.endSeconds) << ","
        << CsvSeconds(r.caughtSeconds) << "," << r.score;
    for (int count : r.turns) {
      out << "," << count;
    }
    // Without a catch the catcher type still holds its default, so both catcher columns are left
    // empty rather than naming a car that caught nobody.
    bool caught = r.outcome == SampleOutcome::Caught && r.catcherNo >= 0;
    out << "," << (caught ? std::to_string(r.catcherNo) : "") << "," << (caught ? ChasingTypeName(r.catcherType) : "")
        << "," << (r.afterContinue == SampleOutcome::Failed ? "" : OutcomeName(r.afterContinue)) << "," << r.errors
        << "," << Format::F(r.gameSeconds, 2) << "," << Format::F(r.wallSeconds, 3) << "\n";
  }
}

}  // namespace mr::sim
