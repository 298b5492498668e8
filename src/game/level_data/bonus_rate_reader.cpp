/*
 * Turns the lines of a comma-separated table into a BonusRate. The reading functions fetch the
 * lines and hand them to ParseBonusRate, which skips rows it cannot parse but throws on a rate out
 * of range or a repeated level. CheckContinuity then fills gaps among the low levels in place, and
 * gaps left higher up are only logged.
 */
#include "game/level_data/bonus_rate_reader.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/text_parse.h"
#include "game/level_data/table_text.h"

namespace mr {

BonusRate BonusRateReader::ReadBonusRate() { return ReadBonusRate(FILE_NAME); }

BonusRate BonusRateReader::ReadBonusRate(const std::string& fileName) {
  std::string path;
  std::vector<std::string> lines = TableText::ReadDataFileLines(fileName, &path);
  return ParseBonusRate(path, lines);
}

BonusRate BonusRateReader::ReadBonusRateFromPath(const std::string& path) {
  return ParseBonusRate(path, TableText::ReadFileLines(path));
}

BonusRate BonusRateReader::ParseBonusRate(const std::string& path, const std::vector<std::string>& lines) {
  // The first line is never parsed as a row, so at least two more must follow it; blank ones count
  // here.
  if (lines.size() <= 2) throw Error(path + " invalid file format.");
  // The first line does not count towards MAX_ROWS, which makes line MAX_ROWS + 2, counted from
  // one, the first over the limit.
  if (lines.size() > static_cast<size_t>(MAX_ROWS) + 1) {
    throw Error(path + ":" + std::to_string(MAX_ROWS + 2) + ": the table has more than " + std::to_string(MAX_ROWS) +
                " rows, over the limit");
  }
  BonusRate bonusRate;
  for (size_t lineNo = 1; lineNo < lines.size(); ++lineNo) {
    const std::string& line = lines[lineNo];
    TextParse::CheckLineLength(path, lineNo, line);
    const std::string where = path + ":" + std::to_string(lineNo + 1) + ": ";
    if (TextParse::IsBlank(line)) {
      Log::Debug(where + "blank line skipped");
      continue;
    }
    std::vector<std::string> fields = TextParse::Split(line, ',');
    int32_t levelNo = 0;
    float rate = 0;
    // The level is taken from field 0 and the rate from field 3; the other fields are not read.
    if (fields.size() < static_cast<size_t>(FIELD_COUNT)) {
      Log::Warning(where + "line skipped, it has " + std::to_string(fields.size()) + " of " +
                   std::to_string(FIELD_COUNT) + " fields");
      continue;
    }
    if (!TextParse::TryParseInt(fields[0], levelNo)) {
      Log::Warning(where + "line skipped, level number \"" + TextParse::Shown(fields[0]) + "\" is not a whole number");
      continue;
    }
    if (!TextParse::TryParseFloat(fields[3], rate)) {
      Log::Warning(where + "line skipped, rate \"" + TextParse::Shown(fields[3]) + "\" is not a number");
      continue;
    }
    if (rate < MIN_RATE || rate > MAX_RATE) {
      throw Error(where + "rate " + std::string(TextParse::Trim(TextParse::Shown(fields[3]))) +
                  " lies outside the limits of " + Format::Short(MIN_RATE) + " to " + Format::Short(MAX_RATE));
    }
    if (rate < 0) Log::Warning(where + "level " + std::to_string(levelNo) + " has a negative rate; it pays less");
    // Level 0 can still give level 1 its rate; a level below it is never played nor copied.
    if (levelNo < 0) Log::Warning(where + "level " + std::to_string(levelNo) + " is never played");
    // SetBonusRate would silently replace the earlier rate, so a repeated level has to be caught
    // first.
    if (bonusRate.HasBonusRate(levelNo)) {
      throw Error(where + "level " + std::to_string(levelNo) + " has a bonus rate already.");
    }
    bonusRate.SetBonusRate(levelNo, rate);
  }
  // Without a single rate at level 0 or above no level could be scored.
  if (bonusRate.Count() == 0 || bonusRate.LastLevel() < 0) throw Error(path + " has no bonus rates.");
  try {
    CheckContinuity(bonusRate, path);
  } catch (const Error& e) {
    // The errors of CheckContinuity do not name the table, so the path is put in front here.
    throw Error(path + ": " + e.what());
  }
  // Gaps above the filled range keep no rate of their own; say which rate they will play with.
  int previous = 0;
  for (const auto& [levelNo, rate] : bonusRate.Rates()) {
    // Levels come in ascending order, and gaps that begin at level 0 or below are passed over.
    // With entries 5 and 8 next to each other, the warning names levels 6 to 7 and the rate of
    // level 5.
    if (previous >= 1 && levelNo > previous + 1) {
      std::string levels = levelNo == previous + 2 ? "level " + std::to_string(previous + 1) + " has"
                                                   : "levels " + std::to_string(previous + 1) + " to " +
                                                         std::to_string(levelNo - 1) + " have";
      Log::Warning(path + ": " + levels + " no bonus rate; played with the rate of level " + std::to_string(previous));
    }
    previous = levelNo;
  }
  return bonusRate;
}

void BonusRateReader::CheckContinuity(BonusRate& bonusRate, const std::string& path) {
  // Only the played levels count: a table that also rates level 0 or below must not make up
  // levels past its last one.
  int count = 0;
  for (const auto& [levelNo, rate] : bonusRate.Rates()) {
    count += levelNo >= 1 ? 1 : 0;
  }
  // The range checked is as long as the number of rated levels from 1 up. With rates for 1, 2 and
  // 5 the count is 3: level 3 copies the rate of 2, while level 4 stays without one.
  for (int k = 1; k <= count; ++k) {
    if (bonusRate.HasBonusRate(k)) continue;
    Log::Warning((path.empty() ? "" : path + ": ") + "Not continuous BONUS RATE " + std::to_string(k) + ":");
    // Going upwards, each level passed has a rate by now, its own or a copied one, so this can
    // fail only for level 1 when level 0 has no entry.
    if (!bonusRate.HasBonusRate(k - 1)) {
      throw Error("level " + std::to_string(k) + " has no bonus rate and there is no level " + std::to_string(k - 1) +
                  " to take it from.");
    }
    bonusRate.SetBonusRate(k, bonusRate.GetBonusRate(k - 1));
  }
}

}  // namespace mr
