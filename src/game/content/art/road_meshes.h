// The meshes of the road network: one per road shape (asphalt, kerbs on the closed sides, lane
// markings, zebra crossings at junctions), the wear overlays that tell the road variants apart,
// the painted turn-zone areas and the road's tile on the mini map. Each is built once and shared
// by every road block, so the whole network draws in a handful of instanced draws.
#pragma once

#include "engine/render/mesh.h"
#include "game/map/road_piece.h"

namespace mr {

class RoadMeshes {
 public:
  /// Heights of the road's layers above the sand, kept apart so that they never flicker.
  static constexpr float ASPHALT_Y = 0.02f;
  static constexpr float WEAR_Y = 0.03f;
  static constexpr float MARKING_Y = 0.04f;
  static constexpr float ZONE_Y = 0.05f;
  static constexpr float KERB_HEIGHT = 0.1f;
  static constexpr float KERB_WIDTH = 0.22f;

  /// The piece in its canonical turn (see RoadPiece::markingsYaw).
  static MeshPtr Shape(RoadShape shape);
  /// Patches and cracks of an old road.
  static MeshPtr WornOverlay();
  /// Sand blown onto the road.
  static MeshPtr DustOverlay();
  /// A turn zone's painted area over its trigger's footprint (width across the lane, depth
  /// along it), brighter at the rim; the material gives its colour.
  static MeshPtr TurnZoneArea(float width, float depth);
  /// The mark of the not-turn zone at the crossing's centre.
  static MeshPtr NotTurnMark(float size);
  /// The road's square on the mini map.
  static MeshPtr MiniMapTile();
};

}  // namespace mr
