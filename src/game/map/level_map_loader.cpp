#include "game/map/level_map_loader.h"

#include "engine/core/log.h"
#include "engine/core/text_parse.h"
#include "engine/platform/data_folder.h"
#include "game/map/grid_direction.h"
#include "game/map/utility.h"

namespace mr {
namespace {

void AddNote(std::vector<MapFileNote>* notes, int line, int field, std::string message) {
  if (notes) notes->push_back({line, field, std::move(message)});
}

// Runs a parse step and gives any error it raises the place it was found.
template <class F>
auto AtField(int line, int field, F&& parse) -> decltype(parse()) {
  try {
    return parse();
  } catch (const LevelMapFileError&) {
    throw;
  } catch (const Error& e) {
    throw LevelMapFileError(e.what(), line, field);
  }
}

// Fields beyond the first `used` of a row are ignored; one that holds something is probably a
// mistake worth pointing out to whoever edits the map.
void NoteIgnoredFields(const std::vector<std::string>& fields, size_t used, int line, std::vector<MapFileNote>* notes) {
  for (size_t i = used; i < fields.size(); ++i) {
    if (!TextParse::Trim(fields[i]).empty()) {
      AddNote(notes, line, static_cast<int>(i),
              "field \"" + fields[i] + "\" lies beyond the map's " + std::to_string(used) + " columns; ignored");
      return;
    }
  }
}

}  // namespace

LevelMapConfig LevelMapLoader::LoadLevelMap(const std::string& fileName) const {
  std::string path = DataFolder::PathOf(fileName);
  if (!DataFolder::Exists(fileName)) throw Error(path + " not found.");
  return ParseLevelMap(path, DataFolder::ReadAllLines(fileName));
}

LevelMapConfig LevelMapLoader::LoadLevelMapFile(const std::string& path, std::vector<MapFileNote>* notes) {
  return ParseLevelMap(path, ReadTextFileLines(path), notes);
}

LevelMapConfig LevelMapLoader::ParseLevelMap(const std::string& path, const std::vector<std::string>& lines,
                                             std::vector<MapFileNote>* notes) {
  if (lines.size() < 3) throw Error(path + " invalid file format.");
  LevelMapConfig config;
  config.target = TextParse::Split(lines[0], ',')[0];
  config.size = AtField(1, -1, [&] { return GetMapSize(lines[1]); });
  config.mapCellUnit = AtField(2, 0, [&] { return GetMapCellUnit(lines[2]); });

  // The start points and decorations are read before the file's length is checked against its
  // height, so that their errors come first, in the order of the lines.
  if (lines.size() > 3) config.startPoints = GetMapStartPoints(lines[3], notes, 3);
  if (lines.size() > 4) config.mapDecorations = GetMapDecorations(lines[4], notes, 4);
  const int64_t width = config.size.x;
  const int64_t height = config.size.y;
  const int64_t needed = 7 + 2 * height;
  if (static_cast<int64_t>(lines.size()) < needed) {
    throw LevelMapFileError(path + " invalid file format: a map of " + std::to_string(height) + " rows needs " +
                                std::to_string(needed) + " lines, the file has " + std::to_string(lines.size()) + ".",
                            static_cast<int>(lines.size()), -1);
  }

  auto splitRow = [&](int lineIndex) {
    const std::string& line = lines[static_cast<size_t>(lineIndex)];
    std::vector<std::string> fields = TextParse::Split(line, ',');
    if (static_cast<int64_t>(fields.size()) < width) {
      throw LevelMapFileError("invalid split data length : " + std::to_string(fields.size()) + " : " + line, lineIndex,
                              -1);
    }
    NoteIgnoredFields(fields, static_cast<size_t>(width), lineIndex, notes);
    return fields;
  };

  config.mapRawData.resize(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    int lineIndex = 6 + y;
    std::vector<std::string> fields = splitRow(lineIndex);
    std::vector<MapBlockInfo>& row = config.mapRawData[static_cast<size_t>(y)];
    row.reserve(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
      row.push_back(AtField(lineIndex, x, [&] { return ParseBlockInfo(fields[static_cast<size_t>(x)]); }));
    }
  }
  for (int y = 0; y < height; ++y) {
    int lineIndex = 7 + static_cast<int>(height) + y;
    std::vector<std::string> fields = splitRow(lineIndex);
    for (int x = 0; x < width; ++x) {
      const std::string& field = fields[static_cast<size_t>(x)];
      if (TextParse::Trim(field).empty()) continue;
      config.mapRawData[static_cast<size_t>(y)][static_cast<size_t>(x)].turningPoint =
          AtField(lineIndex, x, [&] { return ParseTurningPoint(field, Vec2i(x, y)); });
    }
  }
  return config;
}

Vec2i LevelMapLoader::GetMapSize(const std::string& line) {
  std::vector<std::string> fields = TextParse::Split(line, ',');
  if (fields.size() < 2) throw Error("can't get map size : " + line);
  Vec2i size;
  if (!TextParse::TryParseInt(fields[0], size.x) || !TextParse::TryParseInt(fields[1], size.y)) {
    throw Error("invalid map size :" + line);
  }
  // A map needs at least one cell; a negative count would describe no grid at all.
  if (size.x <= 0 || size.y <= 0) throw Error("invalid map size :" + line);
  return size;
}

float LevelMapLoader::GetMapCellUnit(const std::string& line) {
  std::string field(TextParse::Trim(TextParse::Split(line, ',')[0]));
  float unit = 0;
  // Cells of no size (or a negative one) would put every cell on the same spot.
  if (!TextParse::TryParseFloat(field, unit) || !(unit > 0)) throw Error("can't parse cell unit:" + field);
  return unit;
}

std::optional<StartPoint> LevelMapLoader::ParseStartPoint(const std::string& field, std::string* skipReason) {
  if (field.empty()) return std::nullopt;
  std::vector<std::string> parts = TextParse::Split(field, ':');
  if (parts.size() != 3) {
    std::string reason = "start point field \"" + field + "\" does not have three parts; skipped";
    if (Log::DebugEnabled()) Log::Debug(reason);
    if (skipReason) *skipReason = reason;
    return std::nullopt;
  }
  if (parts[0] != "StartPoint") {
    if (skipReason) *skipReason = "field \"" + field + "\" is not a StartPoint; skipped";
    return std::nullopt;
  }
  StartPoint point;
  point.mapCoords = Utility::ParseVec2i(parts[1], 'x');
  if (!GridDirection::FromWord(parts[2], point.direction)) throw Error("invalid turning point data:" + parts[2]);
  return point;
}

std::vector<StartPoint> LevelMapLoader::GetMapStartPoints(const std::string& line, std::vector<MapFileNote>* notes,
                                                          int lineIndex) {
  std::vector<StartPoint> points;
  std::vector<std::string> fields = TextParse::Split(line, ',');
  for (size_t i = 0; i < fields.size(); ++i) {
    std::string reason;
    auto point = AtField(lineIndex, static_cast<int>(i), [&] { return ParseStartPoint(fields[i], &reason); });
    if (point) {
      points.push_back(*point);
    } else if (!reason.empty()) {
      AddNote(notes, lineIndex, static_cast<int>(i), reason);
    }
  }
  return points;
}

std::optional<MapDecoration> LevelMapLoader::ParseMapDecoration(const std::string& field, std::string* skipReason) {
  if (field.empty()) return std::nullopt;
  std::vector<std::string> parts = TextParse::Split(field, ':');
  if (parts.size() != 4) {
    std::string reason = "decoration field \"" + field + "\" does not have four parts; skipped";
    if (Log::DebugEnabled()) Log::Debug(reason);
    if (skipReason) *skipReason = reason;
    return std::nullopt;
  }
  if (parts[0] != "MapDeco") {
    if (skipReason) *skipReason = "field \"" + field + "\" is not a MapDeco; skipped";
    return std::nullopt;
  }
  MapDecoration deco;
  deco.templateName = parts[1];
  deco.position = Utility::ParseVec3(parts[2], 'x');
  deco.scale = Utility::ParseVec3(parts[3], 'x');
  return deco;
}

std::vector<MapDecoration> LevelMapLoader::GetMapDecorations(const std::string& line, std::vector<MapFileNote>* notes,
                                                             int lineIndex) {
  std::vector<MapDecoration> decorations;
  std::vector<std::string> fields = TextParse::Split(line, ',');
  for (size_t i = 0; i < fields.size(); ++i) {
    std::string reason;
    auto deco = AtField(lineIndex, static_cast<int>(i), [&] { return ParseMapDecoration(fields[i], &reason); });
    if (deco) {
      decorations.push_back(std::move(*deco));
    } else if (!reason.empty()) {
      AddNote(notes, lineIndex, static_cast<int>(i), reason);
    }
  }
  return decorations;
}

MapBlockInfo LevelMapLoader::ParseBlockInfo(const std::string& field) {
  MapBlockInfo info;
  info.rawBlockString = field;
  if (field.empty()) return info;
  std::vector<std::string> parts = TextParse::Split(field, ':');
  if (parts.size() < 2) throw Error("invalid BlockInfo string :" + field);
  info.blockType = parts[0];
  info.blockSize = Utility::ParseVec2i(parts[1], 'x');
  if (info.blockType == "Wall") {
    for (size_t i = 2; i < parts.size(); ++i) {
      Vec3 side;
      // The message names the first side word, whichever word was wrong.
      if (!GridDirection::FromWord(parts[i], side)) throw Error("invalid wall collision size:" + parts[2]);
      info.AddWallCollisionSide(side);
    }
  }
  return info;
}

std::optional<TurningPoint> LevelMapLoader::ParseTurningPoint(const std::string& field, Vec2i coords) {
  if (TextParse::Trim(field).empty()) return std::nullopt;
  std::vector<std::string> parts = TextParse::Split(field, ':');
  if (parts[0] != "TP") throw Error("invalid turning point data:" + field);
  TurningPoint tp;
  tp.mapCoords = coords;
  for (size_t i = 1; i < parts.size(); ++i) {
    Vec3 direction;
    if (!GridDirection::FromWord(parts[i], direction)) throw Error("invalid turning point data:" + parts[i]);
    tp.turnDirections.push_back(direction);
  }
  return tp;
}

}  // namespace mr
