// The piece standing on a map cell — a road, a building or a border wall — as built from a block
// template. Cars ask it whether they may move or turn, switch its turn zones on and off, and
// light its force fields when they hit it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/map/map_block_type.h"
#include "game/map/vec2i.h"

namespace mr {

class GameObject;
class LevelMap;
class LevelMapCell;
class TurningPoint;
class TurnZoneController;

class MapBlock : public Behaviour {
 public:
  /// Each state of a force-field blink lasts this long (game seconds).
  static constexpr float FORCE_FIELD_BLINK_STEP = 0.1f;

  MapBlockType blockType = MapBlockType::Empty;
  /// Used in messages.
  std::string blockName;
  /// The size the template declares, in world units; not changed by a turn.
  Vec2i blockSize;
  Ref<LevelMapCell> levelMapCell;
  /// Inactive at rest: 0 front (local +z side), 1 back (-z), 2 left (-x), 3 right (+x).
  std::array<Ref<GameObject>, 4> forceFields;
  /// Copied from the map file's block field (walls only).
  std::vector<Vec3> wallCollisionSides;
  Ref<TurnZoneController> turnZoneController;
  /// The cell's possible move directions, computed on first use.
  std::optional<std::vector<Vec3>> possibleMoveDirs;

  void Start() override;

  LevelMap* GetLevelMap() const;
  /// World position of the anchor cell's centre (not of the block's own centre).
  Vec3 GetPosition() const;
  const TurningPoint* GetTurningPoint() const;
  Vec2i GetMapCoords() const;
  /// The footprint's size on the ground: blockSize, or the size the block was fitted to when a
  /// quarter turn made a template of transposed size serve it.
  Vec2i FootprintSize() const { return fittedSize ? *fittedSize : blockSize; }

  bool HasTurningPoint() const;
  bool IsPositionIncluded(const Vec3& position) const;
  bool CanMove(const Vec3& dir);
  /// Whether the turning point lists dir turned to the turnDir sense ("Left" or "Right").
  bool CanTurn(const Vec3& dir, const Vec3& turnDir) const;
  /// LevelMap::IsWallCell for this block's cell.
  bool IsWallBlock(const Vec3& direction) const;

  /// Shows the turn zone for a car heading dir and returns it; nullptr without turn zones.
  GameObject* SwitchOnTurnZone(const Vec3& dir);
  void SwitchOffTurnZone();
  /// The block's turn zone controller, looked up among its children the first time.
  TurnZoneController* GetTurnZoneController();

  bool IsCollisionSideMatched(const Vec3& contactNormal) const;
  /// Blinks the force field of the side a world contact normal points out of.
  void TurnOnForceFields(const Vec3& contactNormal);

  /// Turns a building for variety and fits a template of transposed size; roads and walls are
  /// left as they are. Raises "invalid requested block size :" for any other size.
  void AdjustSize(Vec2i size);

 private:
  Routine BlinkForceField(Ref<GameObject> field);

  std::optional<Vec2i> fittedSize;
  bool turnZoneSearched = false;
};

}  // namespace mr
