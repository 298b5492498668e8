// Finds which map cell's block covers a world position without scanning the whole map: a grid
// of buckets, each listing (in cell index order) the blocks whose footprint touches it. Gives
// exactly the answer of the first-match scan in index order, shared edges included, because a
// footprint is listed in every bucket any of its points falls into and candidates are tried in
// index order with the same test. Owned by LevelMap.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace mr {

/// An axis-aligned footprint on the ground plane, both ends inclusive.
struct MapFootprint {
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  bool Contains(const Vec3& p) const { return minZ <= p.z && p.z <= maxZ && minX <= p.x && p.x <= maxX; }
};

class MapPositionLookup {
 public:
  struct Entry {
    int32_t cellIndex;
    MapFootprint footprint;
  };

  /// entries in ascending cell index order; bucketSize is normally the cell unit.
  void Build(const std::vector<Entry>& entries, float bucketSize);
  void Clear();
  bool IsBuilt() const { return built; }
  /// The lowest cell index whose footprint contains p, or -1.
  int32_t Find(const Vec3& p) const;

 private:
  int BucketX(float x) const;
  int BucketZ(float z) const;

  bool built = false;
  float originX = 0, originZ = 0, endX = 0, endZ = 0;
  float bucketSize = 1;
  int columns = 0, rows = 0;
  std::vector<uint32_t> bucketStart;  // columns * rows + 1 offsets into candidates
  std::vector<Entry> candidates;
};

}  // namespace mr
