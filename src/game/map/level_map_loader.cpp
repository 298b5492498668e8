/*
 * Turns the text lines of a map file into a LevelMapConfig, or raises an error that says where the
 * text is wrong. ParseLevelMap checks for the three lines that cannot be missing and lets
 * ParseLines read the file from top to bottom: target, size, cell unit, start points, decorations,
 * block rows, one unread line, turning point rows. The small parsers raise plain errors without a
 * place; their callers add line, field and context, and ParseLevelMap adds the path last. Size
 * limits are tested before the grid is allocated. Oddities that do not stop the load go to an
 * optional list of notes.
 */
#include "game/map/level_map_loader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/text_parse.h"
#include "engine/platform/data_folder.h"
#include "game/map/grid_direction.h"
#include "game/map/utility.h"

namespace mr {
namespace {

// A null list means that the caller does not want notes, and the message is dropped.
void AddNote(std::vector<MapFileNote>* notes, int line, int field, std::string message) {
  if (notes) notes->push_back({line, field, std::move(message)});
}

// Runs a parse step and gives any error it raises the place it was found.
template <class F>
auto AtField(int line, int field, const std::string& context, F&& parse) -> decltype(parse()) {
  try {
    return parse();
  } catch (const LevelMapFileError&) {
    // Must stand before the handler for Error, its base class: an error that already knows its
    // place keeps it instead of being wrapped with a wider one.
    throw;
  } catch (const Error& e) {
    throw LevelMapFileError(e.what(), line, field, context);
  }
}

// Fields beyond the first `used` of a row are ignored; one that holds something is probably a
// mistake worth pointing out to whoever edits the map.
void NoteIgnoredFields(const std::vector<std::string>& fields, size_t used, int line, std::vector<MapFileNote>* notes) {
  for (size_t i = used; i < fields.size(); ++i) {
    if (!TextParse::Trim(fields[i]).empty()) {
      AddNote(notes, line, static_cast<int>(i),
              "field \"" + TextParse::Shown(fields[i]) + "\" lies beyond the map's " + std::to_string(used) +
                  " columns; ignored");
      // One note per row is enough, so a long tail of extra fields does not flood the list.
      return;
    }
  }
}

void CheckLineLength(const std::vector<std::string>& lines, size_t lineIndex) {
  // Measured in bytes and before the line is split, so an overlong line costs no further work. The
  // index must be within the file. The error gives no field (-1), as the whole line is meant.
  size_t length = lines[lineIndex].size();
  if (length > TextParse::MAX_LINE_LENGTH) {
    throw LevelMapFileError("the line is " + std::to_string(length) + " bytes long, over the limit of " +
                                std::to_string(TextParse::MAX_LINE_LENGTH) + " bytes",
                            static_cast<int>(lineIndex), -1);
  }
}

// The message of a wall's side words names the first of them, whichever was wrong; the place
// names the wrong one.
std::string WallSideContext(const std::string& field) {
  std::vector<std::string> parts = TextParse::Split(field, ':');
  // Parts 0 and 1 are the type and the size, so part 2 is side 1: if the second side word is
  // wrong, i is 3 and the text says "wall side 2". When each side word can be read, the error lies
  // elsewhere and nothing is added.
  for (size_t i = 2; i < parts.size(); ++i) {
    Vec3 side;
    if (!GridDirection::FromWord(parts[i], side)) {
      return ", wall side " + std::to_string(i - 1) + " \"" + TextParse::Shown(parts[i]) + "\"";
    }
  }
  return "";
}

void CheckStartPoints(const LevelMapConfig& config, const std::vector<int>& fields) {
  for (size_t i = 0; i < config.startPoints.size(); ++i) {
    // The list fields runs parallel to startPoints and holds the place of each in the line, which
    // differs from i once a field is empty or skipped. If the first field is empty and the second
    // holds a point, i is 0 but fields[0] is 1, and the message says "start point 2".
    std::string context = "start point " + std::to_string(fields[i] + 1);
    // Since i counts from 0, exactly MAX_START_POINTS points pass and the next one is refused, at
    // its own field.
    if (i >= MapFileLimits::MAX_START_POINTS) {
      throw LevelMapFileError(
          "more than " + std::to_string(MapFileLimits::MAX_START_POINTS) + " start points, over the limit", 3,
          fields[i], context);
    }
    // The parser accepts whatever coordinates the field gives, so the bounds are enforced here,
    // once the map size is known.
    Vec2i c = config.startPoints[i].mapCoords;
    if (c.x < 0 || c.y < 0 || c.x >= config.size.x || c.y >= config.size.y) {
      throw LevelMapFileError(c.ToString() + " lies outside the map of " + std::to_string(config.size.x) + " x " +
                                  std::to_string(config.size.y) + " cells",
                              3, fields[i], context);
    }
  }
}

void CheckDecorations(const LevelMapConfig& config, const std::string& line, const std::vector<int>& fields) {
  // Tests each axis by itself, so the limit describes a box around the centre and not a sphere.
  auto far = [](const Vec3& v, float limit) {
    return std::fabs(v.x) > limit || std::fabs(v.y) > limit || std::fabs(v.z) > limit;
  };
  for (size_t i = 0; i < config.mapDecorations.size(); ++i) {
    const MapDecoration& deco = config.mapDecorations[i];
    std::string context = "decoration " + std::to_string(fields[i] + 1);
    // The parts as written: a far value can be a number of forty digits.
    auto part = [&](size_t n) {
      // Splits the line again, which happens just when an error text is being built. The numbering
      // is that of ParseMapDecoration: part 2 is the position and part 3 the scale. Both exist,
      // because a field with another number of parts yields no decoration.
      return TextParse::Shown(TextParse::Split(TextParse::Split(line, ',')[static_cast<size_t>(fields[i])], ':')[n]);
    };
    if (i >= MapFileLimits::MAX_DECORATIONS) {
      throw LevelMapFileError(
          "more than " + std::to_string(MapFileLimits::MAX_DECORATIONS) + " decorations, over the limit", 4, fields[i],
          context);
    }
    if (far(deco.position, MapFileLimits::MAX_DECORATION_DISTANCE)) {
      throw LevelMapFileError("position " + part(2) + " lies more than " +
                                  Format::Short(MapFileLimits::MAX_DECORATION_DISTANCE) +
                                  " units from the map's centre, over the limit",
                              4, fields[i], context);
    }
    if (far(deco.scale, MapFileLimits::MAX_DECORATION_SCALE)) {
      throw LevelMapFileError("scale " + part(3) + " is larger than " +
                                  Format::Short(MapFileLimits::MAX_DECORATION_SCALE) + ", over the limit",
                              4, fields[i], context);
    }
  }
}

}  // namespace

LevelMapFileError::LevelMapFileError(std::string message, int line, int field, std::string context)
    : Error(message), line(line), field(field), bareMessage(std::move(message)), where(std::move(context)) {
  Locate();
}

// Called by ParseLevelMap as the error passes through, since the code that raised it does not know
// the path.
void LevelMapFileError::SetPath(const std::string& path) {
  file = path;
  Locate();
}

// Rebuilds the whole text from its parts, so it can run again once the path is known. A path
// "a.csv" with line index 3 and context "start point 2" gives "a.csv:4: start point 2: " and then
// the message. Lines count from 0 inside and from 1 in the text; a negative line leaves the number
// out, and without a path the line is not shown at all.
void LevelMapFileError::Locate() {
  located.clear();
  if (!file.empty()) {
    located += file;
    if (line >= 0) {
      located += ':';
      located += std::to_string(line + 1);
    }
    located += ": ";
  }
  if (!where.empty()) located += where + ": ";
  located += bareMessage;
}

LevelMapConfig LevelMapLoader::LoadLevelMap(const std::string& fileName) const {
  std::string path = DataFolder::PathOf(fileName);
  if (!DataFolder::Exists(fileName)) throw Error(path + " not found.");
  // No notes are asked for here, so ignored fields go unreported on this way in.
  return ParseLevelMap(path, DataFolder::ReadAllLines(fileName));
}

LevelMapConfig LevelMapLoader::LoadLevelMapFile(const std::string& path, std::vector<MapFileNote>* notes) {
  return ParseLevelMap(path, ReadTextFileLines(path), notes);
}

LevelMapConfig LevelMapLoader::ParseLevelMap(const std::string& path, const std::vector<std::string>& lines,
                                             std::vector<MapFileNote>* notes) {
  if (lines.size() < 3) throw Error(path + " invalid file format.");
  try {
    return ParseLines(path, lines, notes);
  } catch (LevelMapFileError& e) {
    e.SetPath(path);
    // The error was caught by reference and is raised again as the same object, so the path set
    // above travels with it.
    throw;
  }
}

LevelMapConfig LevelMapLoader::ParseLines(const std::string& path, const std::vector<std::string>& lines,
                                          std::vector<MapFileNote>* notes) {
  // Covers the lines read before the grid; the rows are measured one by one in splitRow, when
  // their turn comes.
  for (size_t i = 0; i < std::min<size_t>(lines.size(), 5); ++i) {
    CheckLineLength(lines, i);
  }
  LevelMapConfig config;
  config.target = TextParse::Split(lines[0], ',')[0];
  config.size = AtField(1, -1, "", [&] { return GetMapSize(lines[1]); });
  // Multiplied in 64 bits: 100000 x 100000 cells would not fit in 32 bits and could slip under the
  // limit.
  const int64_t cells = static_cast<int64_t>(config.size.x) * config.size.y;
  if (config.size.x > MapFileLimits::MAX_SIDE || config.size.y > MapFileLimits::MAX_SIDE ||
      cells > MapFileLimits::MAX_CELLS) {
    throw LevelMapFileError("the map is " + std::to_string(config.size.x) + " x " + std::to_string(config.size.y) +
                                " cells, over the limit of " + std::to_string(MapFileLimits::MAX_CELLS) +
                                " cells and " + std::to_string(MapFileLimits::MAX_SIDE) + " a side",
                            1, -1);
  }
  // Field 0 is given as the place, because the unit is the first field of its line.
  config.mapCellUnit = AtField(2, 0, "", [&] { return GetMapCellUnit(lines[2]); });
  if (config.mapCellUnit < MapFileLimits::MIN_CELL_UNIT || config.mapCellUnit > MapFileLimits::MAX_CELL_UNIT) {
    std::string unit(TextParse::Trim(TextParse::Split(lines[2], ',')[0]));
    throw LevelMapFileError("the cell unit " + TextParse::Shown(unit) + " lies outside the limits of " +
                                Format::Short(MapFileLimits::MIN_CELL_UNIT) + " to " +
                                Format::Short(MapFileLimits::MAX_CELL_UNIT),
                            2, 0);
  }

  // The start points and decorations are read before the file's length is checked against its
  // height, so that their errors come first, in the order of the lines.
  std::vector<int> fields;
  // Both readers clear and refill the same list of field indices, so each check has to follow its
  // own reader. A file that ends before this line leaves the start points empty, and the row count
  // test below then rejects it.
  if (lines.size() > 3) config.startPoints = GetMapStartPoints(lines[3], notes, 3, &fields);
  CheckStartPoints(config, fields);
  if (lines.size() > 4) config.mapDecorations = GetMapDecorations(lines[4], notes, 4, &fields);
  if (lines.size() > 4) CheckDecorations(config, lines[4], fields);
  const int width = config.size.x;
  const int height = config.size.y;
  // Six lines before the grid, the block rows, one line between, then the turning point rows. A
  // height of 10 needs 27 lines: blocks on indices 6 to 15, index 16 unread, turning points on 17
  // to 26.
  const int needed = 7 + 2 * height;
  if (static_cast<int64_t>(lines.size()) < needed) {
    // A plain Error, which ParseLevelMap passes on unchanged, so it names the path itself.
    throw Error(path + " invalid file format: a map of " + std::to_string(height) + " rows needs " +
                std::to_string(needed) + " lines, the file has " + std::to_string(lines.size()) + ".");
  }

  auto splitRow = [&](int lineIndex) {
    CheckLineLength(lines, static_cast<size_t>(lineIndex));
    const std::string& line = lines[static_cast<size_t>(lineIndex)];
    std::vector<std::string> fields = TextParse::Split(line, ',');
    // A short row stops the load because its missing cells cannot be guessed; a long one is cut to
    // the width and noted.
    if (static_cast<int64_t>(fields.size()) < width) {
      throw LevelMapFileError(
          "invalid split data length : " + std::to_string(fields.size()) + " : " + TextParse::Shown(line), lineIndex,
          -1);
    }
    // Both grids go through here, so extra fields are noted for block rows and turning point rows
    // alike.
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
      const std::string& field = fields[static_cast<size_t>(x)];
      try {
        row.push_back(ParseBlockInfo(field));
      } catch (const Error& e) {
        // Not done through AtField, because the context needs a second look at the field, and that
        // is worth doing only after a failure.
        throw LevelMapFileError(e.what(), lineIndex, x, "cell " + Vec2i(x, y).ToString() + WallSideContext(field));
      }
    }
  }
  for (int y = 0; y < height; ++y) {
    // One more than 6 + height, which skips the line between the two grids.
    int lineIndex = 7 + height + y;
    std::vector<std::string> fields = splitRow(lineIndex);
    for (int x = 0; x < width; ++x) {
      const std::string& field = fields[static_cast<size_t>(x)];
      if (TextParse::Trim(field).empty()) continue;
      // The block of this cell was stored by the first pass, so the turning point is added to an
      // existing record. The cell need not hold a road; the map checker reports one that does not.
      config.mapRawData[static_cast<size_t>(y)][static_cast<size_t>(x)].turningPoint =
          AtField(lineIndex, x, "turning point " + Vec2i(x, y).ToString(),
                  [&] { return ParseTurningPoint(field, Vec2i(x, y)); });
    }
  }
  return config;
}

Vec2i LevelMapLoader::GetMapSize(const std::string& line) {
  std::vector<std::string> fields = TextParse::Split(line, ',');
  // Fields after the second are ignored without a note.
  if (fields.size() < 2) throw Error("can't get map size : " + TextParse::Shown(line));
  Vec2i size;
  if (!TextParse::TryParseInt(fields[0], size.x) || !TextParse::TryParseInt(fields[1], size.y)) {
    throw Error("invalid map size :" + TextParse::Shown(line));
  }
  // A map needs at least one cell; a negative count would describe no grid at all.
  if (size.x <= 0 || size.y <= 0) throw Error("invalid map size :" + TextParse::Shown(line));
  return size;
}

float LevelMapLoader::GetMapCellUnit(const std::string& line) {
  std::string field(TextParse::Trim(TextParse::Split(line, ',')[0]));
  float unit = 0;
  // Cells of no size (or a negative one) would put every cell on the same spot.
  if (!TextParse::TryParseFloat(field, unit) || !(unit > 0)) {
    throw Error("can't parse cell unit:" + TextParse::Shown(field));
  }
  return unit;
}

// Has three outcomes. An empty field gives nothing and no reason; a field of another shape or with
// another first word gives nothing but a reason, which becomes a note; a field that is clearly a
// start point but has a bad value raises an error. A field of just a space is not empty and
// therefore gets a note.
std::optional<StartPoint> LevelMapLoader::ParseStartPoint(const std::string& field, std::string* skipReason) {
  if (field.empty()) return std::nullopt;
  std::vector<std::string> parts = TextParse::Split(field, ':');
  if (parts.size() != 3) {
    // Built once for both the debug log and the caller, so the two texts agree.
    std::string reason = "start point field \"" + TextParse::Shown(field) + "\" does not have three parts; skipped";
    if (Log::DebugEnabled()) Log::Debug(reason);
    if (skipReason) *skipReason = reason;
    return std::nullopt;
  }
  if (parts[0] != "StartPoint") {
    if (skipReason) *skipReason = "field \"" + TextParse::Shown(field) + "\" is not a StartPoint; skipped";
    return std::nullopt;
  }
  StartPoint point;
  point.mapCoords = Utility::ParseVec2i(parts[1], 'x');
  if (!GridDirection::FromWord(parts[2], point.direction)) {
    throw Error("invalid turning point data:" + TextParse::Shown(parts[2]));
  }
  return point;
}

// The points keep the order of the line, and fieldIndices gets one entry per point kept, none for
// a skipped field. The two lists must stay the same length, as CheckStartPoints reads them side by
// side.
std::vector<StartPoint> LevelMapLoader::GetMapStartPoints(const std::string& line, std::vector<MapFileNote>* notes,
                                                          int lineIndex, std::vector<int>* fieldIndices) {
  std::vector<StartPoint> points;
  if (fieldIndices) fieldIndices->clear();
  std::vector<std::string> fields = TextParse::Split(line, ',');
  for (size_t i = 0; i < fields.size(); ++i) {
    // Fresh for each field, so the reason of a skipped field cannot be noted again for an empty
    // one after it.
    std::string reason;
    auto point = AtField(lineIndex, static_cast<int>(i), "start point " + std::to_string(i + 1),
                         [&] { return ParseStartPoint(fields[i], &reason); });
    if (point) {
      points.push_back(*point);
      if (fieldIndices) fieldIndices->push_back(static_cast<int>(i));
    } else if (!reason.empty()) {
      AddNote(notes, lineIndex, static_cast<int>(i), reason);
    }
  }
  return points;
}

// Sorts fields into the same three outcomes as ParseStartPoint, with four parts expected.
std::optional<MapDecoration> LevelMapLoader::ParseMapDecoration(const std::string& field, std::string* skipReason) {
  if (field.empty()) return std::nullopt;
  std::vector<std::string> parts = TextParse::Split(field, ':');
  if (parts.size() != 4) {
    std::string reason = "decoration field \"" + TextParse::Shown(field) + "\" does not have four parts; skipped";
    if (Log::DebugEnabled()) Log::Debug(reason);
    if (skipReason) *skipReason = reason;
    return std::nullopt;
  }
  if (parts[0] != "MapDeco") {
    if (skipReason) *skipReason = "field \"" + TextParse::Shown(field) + "\" is not a MapDeco; skipped";
    return std::nullopt;
  }
  MapDecoration deco;
  // Taken as it stands: whether such a template exists is known only to the generator, which
  // raises an error for an unknown name.
  deco.templateName = parts[1];
  deco.position = Utility::ParseVec3(parts[2], 'x');
  deco.scale = Utility::ParseVec3(parts[3], 'x');
  return deco;
}

// Works as GetMapStartPoints does, and CheckDecorations depends on the same pairing of result and
// field index.
std::vector<MapDecoration> LevelMapLoader::GetMapDecorations(const std::string& line, std::vector<MapFileNote>* notes,
                                                             int lineIndex, std::vector<int>* fieldIndices) {
  std::vector<MapDecoration> decorations;
  if (fieldIndices) fieldIndices->clear();
  std::vector<std::string> fields = TextParse::Split(line, ',');
  for (size_t i = 0; i < fields.size(); ++i) {
    std::string reason;
    auto deco = AtField(lineIndex, static_cast<int>(i), "decoration " + std::to_string(i + 1),
                        [&] { return ParseMapDecoration(fields[i], &reason); });
    if (deco) {
      decorations.push_back(std::move(*deco));
      if (fieldIndices) fieldIndices->push_back(static_cast<int>(i));
    } else if (!reason.empty()) {
      AddNote(notes, lineIndex, static_cast<int>(i), reason);
    }
  }
  return decorations;
}

MapBlockInfo LevelMapLoader::ParseBlockInfo(const std::string& field) {
  MapBlockInfo info;
  // Set before the early return, because IsEmptyBlockInfo looks at this text and at nothing else.
  info.rawBlockString = field;
  // Tested without trimming: a field of just spaces counts as a block with too few parts and
  // raises an error, while in the turning point grid such a field is simply empty.
  if (field.empty()) return info;
  std::vector<std::string> parts = TextParse::Split(field, ':');
  if (parts.size() < 2) throw Error("invalid BlockInfo string :" + TextParse::Shown(field));
  // Any word is accepted here. An unknown one is reported by the map checker and finds no holder
  // in the generator.
  info.blockType = parts[0];
  info.blockSize = Utility::ParseVec2i(parts[1], 'x');
  // For other types, the parts after the size are not looked at.
  if (info.blockType == "Wall") {
    for (size_t i = 2; i < parts.size(); ++i) {
      Vec3 side;
      // The message names the first side word, whichever word was wrong.
      if (!GridDirection::FromWord(parts[i], side)) {
        throw Error("invalid wall collision size:" + TextParse::Shown(parts[2]));
      }
      info.AddWallCollisionSide(side);
    }
  }
  return info;
}

// The coordinates come from the place in the grid, as the field holds none. A field of just "TP"
// is valid and gives a turning point with no directions, which the map checker then compares with
// the open exits.
std::optional<TurningPoint> LevelMapLoader::ParseTurningPoint(const std::string& field, Vec2i coords) {
  if (TextParse::Trim(field).empty()) return std::nullopt;
  std::vector<std::string> parts = TextParse::Split(field, ':');
  if (parts[0] != "TP") throw Error("invalid turning point data:" + TextParse::Shown(field));
  TurningPoint tp;
  tp.mapCoords = coords;
  for (size_t i = 1; i < parts.size(); ++i) {
    Vec3 direction;
    if (!GridDirection::FromWord(parts[i], direction)) {
      throw Error("invalid turning point data:" + TextParse::Shown(parts[i]));
    }
    // Kept in the order written, without removing repeats.
    tp.turnDirections.push_back(direction);
  }
  return tp;
}

}  // namespace mr
