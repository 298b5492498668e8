/*
 * Takes each map through three stages: loading, layout checks on the loaded config, and a trial
 * generation that also counts cells for the summary. A load error ends the file's check at once,
 * but layout problems do not stop the generation, so one run can report both. Everything goes to
 * standard output, and a failed file does not keep the later ones from being checked.
 */
#include "check_map.h"

#include <iostream>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/content/templates/map_templates.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/level_map_checker.h"
#include "game/map/level_map_generator.h"
#include "game/map/level_map_loader.h"
#include "game/map/map_block_type.h"

namespace mr {
namespace {

// Lines and fields are shown counted from 1, as editors count them.
std::string Where(const std::string& file, int line) {
  return line >= 0 ? file + ":" + std::to_string(line + 1) : file;
}

void PrintNote(const std::string& file, const MapFileNote& note) {
  std::cout << Where(file, note.line) << ": warning: " << note.message;
  if (note.field >= 0) std::cout << " (field " << note.field + 1 << ")";
  std::cout << "\n";
}

// Only nouns with a plain "s" plural fit: 1 gives "1 building", 0 gives "0 buildings".
std::string Count(size_t n, const std::string& noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); }

struct Counts {
  size_t roads = 0, turningPoints = 0, buildings = 0;
};

// Builds the map in a scratch engine with the game's own templates, so that block sizes nobody
// serves and unknown decoration names fail here exactly as they would in the game.
bool Generate(const LevelMapConfig& config, std::string& error, Counts& counts) {
  // A caller that already runs an engine lends it; the objects built here go again at the end.
  std::unique_ptr<Engine> scratch = Engine::CurrentOrNull() ? nullptr : std::make_unique<Engine>();
  // Remembers the objects that exist before generation; a root object missing from this list at
  // the end counts as built here and is destroyed.
  std::vector<Ref<GameObject>> before;
  Engine::Current().ForEachObject([&](GameObject& o) { before.emplace_back(&o); }, true);
  // A destructor does the cleanup so that it runs on success and on a caught error alike. Declared
  // after scratch and before, it is destroyed ahead of them, while the engine and the list still
  // exist.
  struct Cleanup {
    std::vector<Ref<GameObject>>& before;
    ~Cleanup() {
      for (GameObject* root : Engine::Current().ActiveScene().RootObjects()) {
        bool old = false;
        for (const auto& ref : before)
          old = old || ref == root;
        if (!old) Destroy(root);
      }
    }
  } cleanup{before};
  // The captured lines are not read: the caller learns of a failure only through the exception's
  // text.
  LogCapture quiet(LogLevel::Error);
  try {
    GameObject* object = CreateMapGenerator();
    auto* generator = object->GetComponent<LevelMapGenerator>();
    LevelMap* map = generator->GenerateLevelMap(config);
    for (const Ref<LevelMapCell>& cell : map->levelMapCells) {
      if (!cell) continue;
      MapBlockType type = cell->BlockType();
      if (type == MapBlockType::Block) ++counts.buildings;
      if (type == MapBlockType::Road) {
        ++counts.roads;
        // Turning points are a subset of the road cells, hence the parentheses in the summary.
        if (cell->HasTurningPoint()) ++counts.turningPoints;
      }
    }
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

bool CheckMap(const std::string& file) {
  std::vector<MapFileNote> notes;
  LevelMapConfig config;
  try {
    config = LevelMapLoader::LoadLevelMapFile(file, &notes);
  } catch (const LevelMapFileError& e) {
    // The notes live outside the try block, so those the loader added before it threw are still
    // printed, ahead of the error.
    for (const MapFileNote& note : notes)
      PrintNote(file, note);
    std::cout << Where(file, e.line) << ": error: " << (e.context().empty() ? "" : e.context() + ": ") << e.message()
              << "\n";
    return false;
  } catch (const std::exception& e) {
    for (const MapFileNote& note : notes)
      PrintNote(file, note);
    std::cout << file << ": error: " << e.what() << "\n";
    return false;
  }
  for (const MapFileNote& note : notes)
    PrintNote(file, note);

  bool ok = true;
  for (const MapProblem& problem : LevelMapChecker::Check(config)) {
    std::cout << file << ": ";
    if (problem.hasCell) std::cout << "cell " << problem.cell.ToString() << ": ";
    std::cout << problem.what << "\n";
    ok = false;
  }
  std::string error;
  Counts counts;
  if (!Generate(config, error, counts)) {
    std::cout << file << ": error: " << error << "\n";
    return false;
  }
  // The layout problems are already printed; this only withholds the "ok" line and fails the file.
  if (!ok) return false;
  std::cout << file << ": ok: " << config.size.x << " x " << config.size.y << " cells of "
            << Format::Short(config.mapCellUnit) << " units, " << Count(config.startPoints.size(), "start point")
            << ", " << Count(counts.roads, "road cell") << " (" << Count(counts.turningPoints, "turning point") << "), "
            << Count(counts.buildings, "building") << ", " << Count(config.mapDecorations.size(), "decoration") << "\n";
  return true;
}

}  // namespace

int CheckMaps(const std::vector<std::string>& files) {
  bool allOk = true;
  // CheckMap must stay on the left of &&: the other way round, the first failure would
  // short-circuit the check of every later file.
  for (const std::string& file : files)
    allOk = CheckMap(file) && allOk;
  return allOk ? 0 : 1;
}

}  // namespace mr
