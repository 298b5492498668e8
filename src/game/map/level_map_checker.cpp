/*
 * Lays the blocks of a map onto a flat grid, then tests the layout rule by rule and gathers what
 * it finds as text instead of stopping at the first fault. Check makes one Checker, whose Run
 * first fills two grids: what covers a cell, and the index of the anchor cell of the covering
 * block, or -1. The later checks read these grids and the config and append to one shared list, so
 * their order is the order of the groups in the result. The config is read by reference and must
 * have size.y rows of size.x fields.
 */
#include "game/map/level_map_checker.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "engine/core/text_parse.h"
#include "game/map/grid_direction.h"
#include "game/map/map_block_type.h"

namespace mr {
namespace {

// What covers each cell once the blocks have been laid out.
enum class Ground { Open, Road, Block, Wall, Empty };

Ground GroundOf(MapBlockType type) {
  switch (type) {
    case MapBlockType::Road:
      return Ground::Road;
    case MapBlockType::Block:
      return Ground::Block;
    case MapBlockType::Wall:
      return Ground::Wall;
    case MapBlockType::Empty:
      return Ground::Empty;
  }
  // Reached by a value outside the four enumerators, which then counts as solid ground.
  return Ground::Block;
}

// Joins the directions with ":", the separator the map file itself uses between them, so a message
// can be compared with the field. An empty list gives "nothing".
std::string Words(const std::vector<Vec3>& directions) {
  std::string out;
  for (const Vec3& d : directions) {
    if (!out.empty()) out += ":";
    out += GridDirection::Word(d);
  }
  return out.empty() ? "nothing" : out;
}

bool Lists(const std::vector<Vec3>& list, const Vec3& d) {
  for (const Vec3& e : list) {
    if (e == d) return true;
  }
  return false;
}

// Serves one run over one config, which it refers to and does not copy, so the config must outlive
// it. The grids are sized from width and height, so those two members must stay declared before
// them.
class Checker {
 public:
  explicit Checker(const LevelMapConfig& config)
      : config(config),
        width(config.size.x),
        height(config.size.y),
        ground(static_cast<size_t>(width) * static_cast<size_t>(height), Ground::Open),
        coveredBy(ground.size(), -1) {}

  std::vector<MapProblem> Run() {
    // Has to come first: until the blocks are laid, each cell reads as Open and no road would be
    // found.
    LayBlocks();
    CheckBorder();
    CheckWallSides();
    CheckRoads();
    CheckTurningPointsOffRoad();
    CheckStartPoints();
    CheckConnected();
    CheckDecorations();
    return std::move(problems);
  }

 private:
  bool Inside(Vec2i c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
  // Row by row: with a width of 10, cell (3, 2) has index 3 + 2 * 10 = 23. Only meaningful for a
  // cell inside the map, so callers test that first or go through At.
  size_t Index(Vec2i c) const {
    return static_cast<size_t>(c.x) + static_cast<size_t>(c.y) * static_cast<size_t>(width);
  }
  // Outside the map counts as Open, so neighbours of edge cells can be looked up without a bounds
  // test. Where the difference matters, the caller asks Inside as well.
  Ground At(Vec2i c) const { return Inside(c) ? ground[Index(c)] : Ground::Open; }
  bool IsRoadAnchor(Vec2i c) const {
    // At answers Road only for a cell inside the map, so the index on the right is not evaluated
    // for one outside.
    return At(c) == Ground::Road && coveredBy[Index(c)] == static_cast<int>(Index(c));
  }
  void Problem(Vec2i cell, std::string what) { problems.push_back({true, cell, std::move(what)}); }

  std::vector<Vec3> Exits(Vec2i c) const {
    std::vector<Vec3> exits;
    for (const Vec3& d : GridDirection::ALL) {
      Vec2i n;
      GridDirection::Step(d, c, n);
      // The neighbour's ground alone decides; the exits come out in the order of
      // GridDirection::ALL.
      if (At(n) == Ground::Road) exits.push_back(d);
    }
    return exits;
  }

  // Cells a block covers: whole cells of the unit, one cell when its size is not. Counts past the
  // map's own size are cut to one more than it (what is past the map is reported once).
  Vec2i CellsOf(const MapBlockInfo& info, Vec2i anchor) {
    const double u = config.mapCellUnit;
    double w = static_cast<double>(info.blockSize.x) / u;
    double d = static_cast<double>(info.blockSize.y) / u;
    // With a cell unit of 10, a 20x10 block gives 2 and 1 cells and is whole; a 15x10 block gives
    // 1.5, is reported and goes on as 2 x 1. The tolerance absorbs the rounding of a fractional
    // cell unit.
    bool whole = w >= 1 && d >= 1 && std::fabs(w - std::round(w)) < 1e-4 && std::fabs(d - std::round(d)) < 1e-4;
    if (!whole) {
      Problem(anchor, "block size " + std::to_string(info.blockSize.x) + "x" + std::to_string(info.blockSize.y) +
                          " is not a whole number of cells");
      // Go on with the cells it reaches into, so that the checks below do not see open ground.
      w = std::ceil(w);
      d = std::ceil(d);
    }
    auto cut = [](double cells, int side) {
      // The clamp comes before the conversion, so a huge size cannot overflow the integer. On a
      // map 20 cells wide the count stops at 21, which still reaches beyond the edge from column 0
      // and so is still reported.
      return static_cast<int32_t>(std::clamp(std::round(cells), 1.0, static_cast<double>(side) + 1));
    };
    return {cut(w, width), cut(d, height)};
  }

  // Each cell is laid at most once and each block stops at the first cell another block already
  // covers, so the work follows the number of cells however large or crowded the blocks are.
  void LayBlocks() {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const MapBlockInfo& info = config.At(x, y);
        if (info.IsEmptyBlockInfo()) continue;
        Vec2i anchor{x, y};
        MapBlockType type = MapBlockType::Block;
        if (!TryParseMapBlockType(info.blockType, type)) {
          Problem(anchor,
                  "unknown block type \"" + TextParse::Shown(info.blockType) + "\" (Road, Block, Wall or Empty)");
        }
        Vec2i cells = CellsOf(info, anchor);
        // Roads and walls are cut to one cell after the report, so a laid road cell is its own
        // anchor, which is what IsRoadAnchor tests.
        if ((type == MapBlockType::Road || type == MapBlockType::Wall) && cells != Vec2i(1, 1)) {
          Problem(anchor, std::string(MapBlockTypeName(type)) + " blocks must be one cell");
          cells = {1, 1};
        }
        if (x + cells.x > width || y + cells.y > height) Problem(anchor, "the block reaches beyond the map");
        // The ends are exclusive and clipped to the map, so LayBlock can index without a bounds
        // test.
        LayBlock(anchor, type, std::min(x + cells.x, width), std::min(y + cells.y, height));
      }
    }
  }

  void LayBlock(Vec2i anchor, MapBlockType type, int endX, int endY) {
    for (int cy = anchor.y; cy < endY; ++cy) {
      for (int cx = anchor.x; cx < endX; ++cx) {
        Vec2i c{cx, cy};
        if (int other = coveredBy[Index(c)]; other >= 0) {
          // A block whose own cell lies under an earlier block was reported with that block.
          if (c != anchor) {
            Problem(c, "covered by the blocks at " + Vec2i(other % width, other / width).ToString() + " and " +
                           anchor.ToString());
          }
          // Gives up the whole block, not just this cell; the cells it has already laid stay its
          // own.
          return;
        }
        if (c != anchor && !config.At(cx, cy).IsEmptyBlockInfo()) {
          Problem(c, "this cell has its own block but lies under the block at " + anchor.ToString());
        }
        coveredBy[Index(c)] = static_cast<int>(Index(anchor));
        ground[Index(c)] = GroundOf(type);
      }
    }
  }

  void CheckBorder() {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // A cell in a corner meets two of these conditions but is reported once.
        bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
        if (border && At({x, y}) != Ground::Wall) Problem({x, y}, "the border is not walled here");
      }
    }
  }

  // A car that hits a wall is told so only on the sides the wall lists.
  void CheckWallSides() {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const MapBlockInfo& info = config.At(x, y);
        // Compares the word as written, since the loader fills wallCollisionSides for exactly this
        // word.
        if (info.blockType != "Wall") continue;
        for (const Vec3& d : GridDirection::ALL) {
          Vec2i n;
          GridDirection::Step(d, {x, y}, n);
          if (At(n) == Ground::Road && !Lists(info.wallCollisionSides, d)) {
            std::string word = GridDirection::Word(d);
            Problem({x, y}, "the wall faces a road on its " + word + " side but does not list " + word);
          }
        }
      }
    }
  }

  void CheckRoads() {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        Vec2i c{x, y};
        if (!IsRoadAnchor(c)) continue;
        std::vector<Vec3> exits = Exits(c);
        const MapBlockInfo& info = config.At(x, y);
        if (exits.size() <= 1) {
          Problem(c, "dead end: a car that gets here cannot drive on");
        } else if (!info.turningPoint) {
          // Two exits are straight when one is the opposite of the other. Two at a right angle, or
          // three and more, need a turning point.
          bool straight = exits.size() == 2 && exits[0] == -exits[1];
          if (!straight) Problem(c, "the road turns or branches here (" + Words(exits) + ") but has no turning point");
        }
        if (info.turningPoint) {
          const std::vector<Vec3>& listed = info.turningPoint->turnDirections;
          bool same = listed.size() == exits.size();
          for (const Vec3& d : listed) {
            same = same && Lists(exits, d);
          }
          if (!same) {
            Problem(c, "the turning point lists " + Words(listed) + " but the open exits are " + Words(exits));
          }
        }
        for (const Vec3& d : GridDirection::ALL) {
          Vec2i n;
          GridDirection::Step(d, c, n);
          // Inside is needed because At also answers Open beyond the edge; a road on the edge is
          // already reported by CheckBorder.
          if (Inside(n) && At(n) == Ground::Open) {
            Problem(c, std::string("open sand beside the road on its ") + GridDirection::Word(d) +
                           " side: a car that leaves the road there drives off the map");
          }
        }
      }
    }
  }

  void CheckTurningPointsOffRoad() {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (config.At(x, y).turningPoint && !IsRoadAnchor({x, y})) {
          Problem({x, y}, "turning point on a cell without a road");
        }
      }
    }
  }

  void CheckStartPoints() {
    // Belongs to no cell, so it bypasses Problem, which marks its entries as having one.
    if (config.startPoints.empty()) problems.push_back({false, {}, "no start point"});
    for (const StartPoint& sp : config.startPoints) {
      Vec2i c = sp.mapCoords;
      std::string word = GridDirection::Word(sp.direction);
      if (!IsRoadAnchor(c)) {
        Problem(c, "the start point heading " + word + " is not on a road");
        // Without a road under the start, the exits and the road behind it mean nothing, so one
        // report is enough.
        continue;
      }
      if (!Lists(Exits(c), sp.direction)) Problem(c, "the road does not go on " + word + " of the start point");
      Vec3 back = -sp.direction;
      Vec2i behind = c;
      for (int k = 1; k <= LevelMapChecker::STRAIGHT_ROAD_BEHIND_START; ++k) {
        // Steps before it tests, so the start cell itself may hold a turning point; the cells 1 to
        // STRAIGHT_ROAD_BEHIND_START behind it may not. The first cell that fails ends the walk,
        // giving one problem per start point.
        GridDirection::Step(back, behind, behind);
        if (!IsRoadAnchor(behind) || config.At(behind.x, behind.y).turningPoint) {
          Problem(c, "the start point heading " + word + " needs " +
                         std::to_string(LevelMapChecker::STRAIGHT_ROAD_BEHIND_START) +
                         " cells of straight road behind it for the police cars; " + behind.ToString() + " is not");
          break;
        }
      }
    }
  }

  // Flood fill over the road cells. The outer loop starts a new fill at each road cell no earlier
  // fill has reached, so a map with three separate road networks gives two problems, each placed
  // at the first cell of its network in row order.
  void CheckConnected() {
    std::vector<int> component(ground.size(), -1);
    int components = 0;
    Vec2i first;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        Vec2i start{x, y};
        if (!IsRoadAnchor(start) || component[Index(start)] >= 0) continue;
        if (components == 0) {
          first = start;
        } else {
          Problem(start, "this road cannot be reached from the road at " + first.ToString());
        }
        std::queue<Vec2i> open;
        open.push(start);
        component[Index(start)] = components;
        while (!open.empty()) {
          Vec2i c = open.front();
          open.pop();
          for (const Vec3& d : GridDirection::ALL) {
            Vec2i n;
            GridDirection::Step(d, c, n);
            if (IsRoadAnchor(n) && component[Index(n)] < 0) {
              // Marked when queued rather than when taken out, so a cell with several filled
              // neighbours enters the queue once.
              component[Index(n)] = components;
              open.push(n);
            }
          }
        }
        ++components;
      }
    }
  }

  void CheckDecorations() {
    const float u = config.mapCellUnit;
    for (const MapDecoration& deco : config.mapDecorations) {
      // Inverts the cell placement of LevelMapGenerator::GenerateRow. With a width of 10 and a
      // unit of 2, column 0 is centred on x = -9, and -9 / 2 + 5 = 0.5 floors back to 0. Rows
      // count against z, hence the subtraction below.
      float col = std::floor(deco.position.x / u + static_cast<float>(width) / 2);
      float row = std::floor(static_cast<float>(height) / 2 - deco.position.z / u);
      // Decorations off the grid are fine and are skipped. The test is made on the floats, before
      // they are converted to integers.
      if (col < 0 || row < 0 || col >= static_cast<float>(width) || row >= static_cast<float>(height)) continue;
      Vec2i c{static_cast<int32_t>(col), static_cast<int32_t>(row)};
      if (At(c) == Ground::Road) {
        Problem(c, "the decoration \"" + TextParse::Shown(deco.templateName) + "\" stands on the road");
      }
    }
  }

  const LevelMapConfig& config;
  int width, height;
  std::vector<Ground> ground;
  std::vector<int> coveredBy;
  std::vector<MapProblem> problems;
};

}  // namespace

std::vector<MapProblem> LevelMapChecker::Check(const LevelMapConfig& config) {
  std::vector<MapProblem> problems = Checker(config).Run();
  // With 130 problems, the first 100 stay and one more entry says "... and 30 more problems", so
  // the result can hold MAX_PROBLEMS + 1 entries. The cut takes away the findings of the later
  // checks first.
  if (problems.size() > MAX_PROBLEMS) {
    size_t more = problems.size() - MAX_PROBLEMS;
    problems.resize(MAX_PROBLEMS);
    problems.push_back({false, {}, "... and " + std::to_string(more) + " more problems"});
  }
  return problems;
}

}  // namespace mr
