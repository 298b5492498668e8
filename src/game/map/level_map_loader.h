// Reads a map file into a LevelMapConfig. The map generator calls LoadLevelMap with a file name
// of the read-only data folder; the map check tool reads a path on disk with LoadLevelMapFile.
// Every malformed field, and every value past the limits of MapFileLimits, ends the load with an
// error carrying a fixed message and its place in the file; start point and decoration fields of
// the wrong shape are skipped and reported as notes.
#pragma once

#include <cstdint>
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

/// The loader's error: message() is exactly the game's message; line and field tell where it was
/// found (counted from 0; -1 when not known) and context what was being read there ("cell
/// (3, 0)", "start point 2"). what() puts them together as editors show them:
/// "maps/x.csv:7: cell (3, 0): invalid BlockInfo string :Rood".
class LevelMapFileError : public Error {
 public:
  LevelMapFileError(std::string message, int line, int field, std::string context = "");
  const char* what() const noexcept override { return located.c_str(); }
  const std::string& message() const { return bareMessage; }
  const std::string& context() const { return where; }
  const std::string& path() const { return file; }
  /// Names the file the error was found in (the loader knows it only at the top).
  void SetPath(const std::string& path);

  int line;
  int field;

 private:
  void Locate();
  std::string bareMessage;
  std::string where;
  std::string file;
  std::string located;
};

/// What a map file may ask for. Each limit exceeded is an error naming the file, the line and the
/// limit.
struct MapFileLimits {
  /// Cells of a map: six times the largest shipped map (40 x 40), as many as 100 x 100. The time
  /// to build a map and the cost of its frames grow with its cells.
  static constexpr int64_t MAX_CELLS = 10000;
  /// Columns or rows, for long narrow maps within MAX_CELLS.
  static constexpr int MAX_SIDE = 200;
  /// World units per cell side.
  static constexpr float MIN_CELL_UNIT = 0.1f;
  static constexpr float MAX_CELL_UNIT = 1000.0f;
  static constexpr size_t MAX_START_POINTS = 64;
  static constexpr size_t MAX_DECORATIONS = 1000;
  /// Largest distance of a decoration from the map's centre along any axis, in world units.
  static constexpr float MAX_DECORATION_DISTANCE = 100000.0f;
  /// Largest scale of a decoration along any axis.
  static constexpr float MAX_DECORATION_SCALE = 1000.0f;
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
  /// fields, when given, gets the field index of each start point returned.
  static std::vector<StartPoint> GetMapStartPoints(const std::string& line, std::vector<MapFileNote>* notes = nullptr,
                                                   int lineIndex = 3, std::vector<int>* fields = nullptr);
  /// StartPoint:4x11:Forward; none for a field that is skipped.
  static std::optional<StartPoint> ParseStartPoint(const std::string& field, std::string* skipReason = nullptr);
  static std::vector<MapDecoration> GetMapDecorations(const std::string& line,
                                                      std::vector<MapFileNote>* notes = nullptr, int lineIndex = 4,
                                                      std::vector<int>* fields = nullptr);
  /// MapDeco:Name:10x0x-35.5:1x1.5x1; none for a field that is skipped.
  static std::optional<MapDecoration> ParseMapDecoration(const std::string& field, std::string* skipReason = nullptr);
  /// Road:2x2, Block:4x2, Wall:2x2:Left:Back, or the empty field.
  static MapBlockInfo ParseBlockInfo(const std::string& field);
  /// TP:Forward:Left; none for a blank field.
  static std::optional<TurningPoint> ParseTurningPoint(const std::string& field, Vec2i coords);

 private:
  static LevelMapConfig ParseLines(const std::string& path, const std::vector<std::string>& lines,
                                   std::vector<MapFileNote>* notes);
};

}  // namespace mr
