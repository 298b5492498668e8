#include "game/level_data/level_design_loader.h"

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/text_parse.h"
#include "game/level_data/table_text.h"

namespace mr {
namespace {

constexpr int COINS_FIELD = 1;
constexpr int GOLDS_FIELD = 2;
constexpr int SAFES_FIELD = 3;
constexpr int FIRST_POLICE_CAR_FIELD = 4;

int ParseCount(const std::string& text) {
  int32_t value = 0;
  return TextParse::TryParseInt(text, value) ? value : 0;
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
  std::vector<LevelDesign> designs;
  for (size_t lineNo = HEADER_LINES; lineNo < lines.size(); ++lineNo) {
    const std::string& line = lines[lineNo];
    std::vector<std::string> fields = TextParse::Split(line, ',');
    if (fields.size() < static_cast<size_t>(FIELD_COUNT)) {
      // A row too short to be a level is a dummy line (blank lines and notes); it is passed over.
      std::string where = path + " line " + std::to_string(lineNo + 1);
      if (TextParse::IsBlank(line)) {
        Log::Debug(where + ": blank line skipped");
      } else {
        Log::Warning(where + ": row skipped, it has " + std::to_string(fields.size()) + " of " +
                     std::to_string(FIELD_COUNT) + " fields");
      }
      continue;
    }
    LevelDesign design;
    design.mission = LevelMission::FindKey_PassEndPoint;
    for (int car = 0; car < LevelDesign::MAX_POLICE_CARS; ++car) {
      size_t field = static_cast<size_t>(FIRST_POLICE_CAR_FIELD) + 2 * static_cast<size_t>(car);
      if (auto config = GetPoliceCarConfig(fields[field], fields[field + 1]))
        design.policeCarConfigs.push_back(*config);
    }
    if (design.policeCarConfigs.empty()) throw Error("NO police car config parsed.");
    design.policeCarMinDistance = LevelDesign::POLICE_CAR_MAX_DISTANCE - design.policeCars();
    design.coins = ParseCount(fields[COINS_FIELD]);
    design.golds = ParseCount(fields[GOLDS_FIELD]);
    design.safes = ParseCount(fields[SAFES_FIELD]);
    design.diamonds = 0;
    design.bananas = 0;
    designs.push_back(std::move(design));
  }
  // Without a single level the game would have nothing to play at any level number.
  if (designs.empty()) throw Error(path + " has no level rows.");
  return designs;
}

std::optional<PoliceCarConfig> LevelDesignLoader::GetPoliceCarConfig(const std::string& token1,
                                                                     const std::string& token2) {
  if (TextParse::IsBlank(token1)) return std::nullopt;
  float speed = 0;
  std::string_view letter = TextParse::Trim(token2);
  if (TextParse::TryParseFloat(token1, speed) && letter.size() == 1) {
    if (letter[0] == 'B') return PoliceCarConfig{speed, ChasingType::BehindChasing};
    if (letter[0] == 'F') return PoliceCarConfig{speed, ChasingType::ForecastChasing};
  }
  Log::Warning("Invalid police car config :" + token1 + ":" + token2);
  return std::nullopt;
}

}  // namespace mr
