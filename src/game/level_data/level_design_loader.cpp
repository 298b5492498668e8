/*
 * Turns table text into level designs. Both loading methods fetch the lines and pass them to
 * ParseLevelDesigns, which passes over short rows, reads the car pairs of each remaining row and
 * then its item counts. Doubtful values are logged and parsing goes on, but a broken limit, a row
 * without a usable car or a table without levels throws, and no part of the table is returned.
 */
#include "game/level_data/level_design_loader.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/text_parse.h"
#include "game/level_data/table_text.h"

namespace mr {
namespace {

// Field 0, the label, is not read: a level's number comes from its position among the rows kept,
// so a skipped row uses up no number.
constexpr int COINS_FIELD = 1;
constexpr int GOLDS_FIELD = 2;
constexpr int SAFES_FIELD = 3;
constexpr int FIRST_POLICE_CAR_FIELD = 4;

// A count as the table's rules read it (unparsable text gives 0), with a warning for a value a
// designer would not have meant, and an error past the limit.
int ReadCount(const std::string& where, const char* what, const std::string& text, int limit) {
  int32_t value = 0;
  if (!TextParse::TryParseInt(text, value)) {
    if (!TextParse::IsBlank(text)) {
      Log::Warning(where + std::string(what) + " \"" + TextParse::Shown(text) + "\" is not a whole number; read as 0");
    }
    return 0;
  }
  // A negative count is only reported, not raised to 0: -3 is returned as -3.
  if (value < 0) Log::Warning(where + std::string(what) + " " + std::to_string(value) + " is below 0");
  if (value > limit) {
    throw Error(where + std::string(what) + " " + std::to_string(value) + " is over the limit of " +
                std::to_string(limit));
  }
  return value;
}

}  // namespace

std::vector<LevelDesign> LevelDesignLoader::LoadLevelDesigns(const std::string& fileName) {
  std::string path;
  std::vector<std::string> lines = TableText::ReadDataFileLines(fileName, &path);
  return ParseLevelDesigns(path, lines);
}

std::vector<LevelDesign> LevelDesignLoader::LoadLevelDesignsFromPath(const std::string& path) {
  return ParseLevelDesigns(path, TableText::ReadFileLines(path));
}

std::vector<LevelDesign> LevelDesignLoader::ParseLevelDesigns(const std::string& path,
                                                              const std::vector<std::string>& lines) {
  if (lines.size() <= static_cast<size_t>(HEADER_LINES)) throw Error(path + " invalid file format.");
  if (lines.size() > static_cast<size_t>(HEADER_LINES) + MAX_ROWS) {
    throw Error(path + ":" + std::to_string(HEADER_LINES + MAX_ROWS + 1) + ": the table has more than " +
                std::to_string(MAX_ROWS) + " rows, over the limit");
  }
  std::vector<LevelDesign> designs;
  for (size_t lineNo = HEADER_LINES; lineNo < lines.size(); ++lineNo) {
    const std::string& line = lines[lineNo];
    TextParse::CheckLineLength(path, lineNo, line);
    const std::string where = path + ":" + std::to_string(lineNo + 1) + ": ";
    std::vector<std::string> fields = TextParse::Split(line, ',');
    if (fields.size() < static_cast<size_t>(FIELD_COUNT)) {
      // A row too short to be a level is a dummy line (blank lines and notes); it is passed over.
      if (TextParse::IsBlank(line)) {
        Log::Debug(where + "blank line skipped");
      } else {
        Log::Warning(where + "row skipped, it has " + std::to_string(fields.size()) + " of " +
                     std::to_string(FIELD_COUNT) + " fields");
      }
      continue;
    }
    LevelDesign design;
    design.mission = LevelMission::FindKey_PassEndPoint;
    for (int car = 0; car < LevelDesign::MAX_POLICE_CARS; ++car) {
      // Car 0 reads fields 4 and 5, car 3 reads fields 10 and 11. The check for 12 fields above
      // keeps these indexes in range.
      size_t field = static_cast<size_t>(FIRST_POLICE_CAR_FIELD) + 2 * static_cast<size_t>(car);
      const std::string carWhere = where + "car " + std::to_string(car + 1) + ": ";
      auto config = GetPoliceCarConfig(fields[field], fields[field + 1], carWhere);
      // An empty or unusable pair leaves no gap: cars in pairs 1 and 3 end up at indexes 0 and 1.
      // Messages keep the number of the pair in the table.
      if (!config) continue;
      // The negated range test also rejects NaN, for which every comparison is false. The two
      // limits themselves are allowed.
      if (!(config->speedOffset >= MIN_SPEED_OFFSET && config->speedOffset <= MAX_SPEED_OFFSET)) {
        throw Error(carWhere + "speed offset " + std::string(TextParse::Trim(TextParse::Shown(fields[field]))) +
                    " lies outside the limits of " + Format::Short(MIN_SPEED_OFFSET) + " to " +
                    Format::Short(MAX_SPEED_OFFSET));
      }
      design.policeCarConfigs.push_back(*config);
    }
    if (design.policeCarConfigs.empty()) throw Error(where + "NO police car config parsed.");
    // One to four cars are present by now, so the distance runs from 4 down to 1; two cars give 3.
    design.policeCarMinDistance = LevelDesign::POLICE_CAR_MAX_DISTANCE - design.policeCars();
    design.coins = ReadCount(where, "coins", fields[COINS_FIELD], MAX_COINS);
    design.golds = ReadCount(where, "gold bars", fields[GOLDS_FIELD], MAX_GOLDS);
    design.safes = ReadCount(where, "safes", fields[SAFES_FIELD], MAX_SAFES);
    // The table has no column for diamonds or bananas.
    design.diamonds = 0;
    design.bananas = 0;
    designs.push_back(std::move(design));
  }
  // Without a single level the game would have nothing to play at any level number.
  if (designs.empty()) throw Error(path + " has no level rows.");
  return designs;
}

std::optional<PoliceCarConfig> LevelDesignLoader::GetPoliceCarConfig(const std::string& token1,
                                                                     const std::string& token2,
                                                                     const std::string& where) {
  // A blank offset marks an unused slot, whatever the letter field holds, so it gives no warning.
  if (TextParse::IsBlank(token1)) return std::nullopt;
  float speed = 0;
  std::string_view letter = TextParse::Trim(token2);
  if (TextParse::TryParseFloat(token1, speed) && letter.size() == 1) {
    // Case matters: "b" ends in the warning below. Ambush and Patrol have no letter, so a table
    // cannot ask for them.
    if (letter[0] == 'B') return PoliceCarConfig{speed, ChasingType::BehindChasing};
    if (letter[0] == 'F') return PoliceCarConfig{speed, ChasingType::ForecastChasing};
  }
  Log::Warning(where + "Invalid police car config :" + TextParse::Shown(token1) + ":" + TextParse::Shown(token2));
  return std::nullopt;
}

}  // namespace mr
