// Reads a map file into a LevelMapConfig. The map generator calls LoadLevelMap with a file name
// of the read-only data folder; the map check tool reads a path on disk with LoadLevelMapFile.
// Every malformed field ends the load with an error carrying a fixed message; start point and
// decoration fields of the wrong shape are skipped and reported as notes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/error.h"
#include "game/map/level_map_config.h"

namespace mr {

/// Something the loader skipped or ignored, with the line and field it was found in (both
/// counted from 0; -1 when not known).
struct MapFileNote {
  int line = -1;
  int field = -1;
  std::string message;
};

/// The loader's error: what() is exactly the game's message; line and field tell the check tool
/// where it was found (counted from 0; -1 when not known).
class LevelMapFileError : public Error {
 public:
  LevelMapFileError(const std::string& message, int line, int field) : Error(message), line(line), field(field) {}
  int line;
  int field;
};

class LevelMapLoader : public Behaviour {
 public:
  /// Loads fileName from the data folder. A name that leaves the folder is refused.
  LevelMapConfig LoadLevelMap(const std::string& fileName) const;

  /// Loads a map file from a path on disk, with the same rules and messages.
  static LevelMapConfig LoadLevelMapFile(const std::string& path, std::vector<MapFileNote>* notes = nullptr);
  /// Parses the lines of a map file; path only appears in messages.
  static LevelMapConfig ParseLevelMap(const std::string& path, const std::vector<std::string>& lines,
                                      std::vector<MapFileNote>* notes = nullptr);

  /// Line 1: "W,H".
  static Vec2i GetMapSize(const std::string& line);
  /// Line 2: the cell unit in world units.
  static float GetMapCellUnit(const std::string& line);
  static std::vector<StartPoint> GetMapStartPoints(const std::string& line, std::vector<MapFileNote>* notes = nullptr,
                                                   int lineIndex = 3);
  /// StartPoint:4x11:Forward; none for a field that is skipped.
  static std::optional<StartPoint> ParseStartPoint(const std::string& field, std::string* skipReason = nullptr);
  static std::vector<MapDecoration> GetMapDecorations(const std::string& line,
                                                      std::vector<MapFileNote>* notes = nullptr, int lineIndex = 4);
  /// MapDeco:Name:10x0x-35.5:1x1.5x1; none for a field that is skipped.
  static std::optional<MapDecoration> ParseMapDecoration(const std::string& field, std::string* skipReason = nullptr);
  /// Road:2x2, Block:4x2, Wall:2x2:Left:Back, or the empty field.
  static MapBlockInfo ParseBlockInfo(const std::string& field);
  /// TP:Forward:Left; none for a blank field.
  static std::optional<TurningPoint> ParseTurningPoint(const std::string& field, Vec2i coords);
};

}  // namespace mr
