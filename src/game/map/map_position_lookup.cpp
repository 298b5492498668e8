#include "game/map/map_position_lookup.h"

#include <algorithm>
#include <cmath>

namespace mr {

void MapPositionLookup::Clear() {
  built = false;
  columns = rows = 0;
  bucketStart.clear();
  candidates.clear();
}

int MapPositionLookup::BucketX(float x) const {
  // floor((x - origin) / size) never decreases as x grows, which is what keeps every point of a
  // footprint inside the bucket range the footprint was listed in.
  float f = std::floor((x - originX) / bucketSize);
  if (!(f > 0)) return 0;
  if (f >= static_cast<float>(columns - 1)) return columns - 1;
  return static_cast<int>(f);
}

int MapPositionLookup::BucketZ(float z) const {
  float f = std::floor((z - originZ) / bucketSize);
  if (!(f > 0)) return 0;
  if (f >= static_cast<float>(rows - 1)) return rows - 1;
  return static_cast<int>(f);
}

void MapPositionLookup::Build(const std::vector<Entry>& entries, float size) {
  Clear();
  built = true;
  if (entries.empty()) return;
  originX = entries[0].footprint.minX;
  endX = entries[0].footprint.maxX;
  originZ = entries[0].footprint.minZ;
  endZ = entries[0].footprint.maxZ;
  for (const Entry& e : entries) {
    originX = std::min(originX, e.footprint.minX);
    endX = std::max(endX, e.footprint.maxX);
    originZ = std::min(originZ, e.footprint.minZ);
    endZ = std::max(endZ, e.footprint.maxZ);
  }
  bucketSize = size > 0 && std::isfinite(size) ? size : 1.0f;
  // Keep the bucket grid in proportion to the map even when some footprint is huge.
  const double maxBuckets = 4.0 * static_cast<double>(entries.size()) + 1024.0;
  // An extent that is not finite (a map of absurd cell size) gets a single bucket: slow, but exact.
  auto count = [&](float extent) {
    double n = std::floor(static_cast<double>(extent) / bucketSize) + 1.0;
    return std::isfinite(n) && n >= 1 ? std::min(n, maxBuckets) : 1.0;
  };
  while (count(endX - originX) * count(endZ - originZ) > maxBuckets) bucketSize *= 2;
  columns = static_cast<int>(count(endX - originX));
  rows = static_cast<int>(count(endZ - originZ));

  std::vector<uint32_t> counts(static_cast<size_t>(columns) * static_cast<size_t>(rows) + 1, 0);
  auto forEachBucket = [&](const MapFootprint& f, auto&& visit) {
    int x0 = BucketX(f.minX), x1 = BucketX(f.maxX), z0 = BucketZ(f.minZ), z1 = BucketZ(f.maxZ);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) visit(static_cast<size_t>(z) * static_cast<size_t>(columns) + x);
    }
  };
  for (const Entry& e : entries) forEachBucket(e.footprint, [&](size_t b) { ++counts[b + 1]; });
  for (size_t b = 1; b < counts.size(); ++b) counts[b] += counts[b - 1];
  bucketStart = counts;
  candidates.resize(counts.back());
  std::vector<uint32_t> fill(counts.begin(), counts.end() - 1);
  // Entries arrive in ascending cell order, so every bucket's list stays in that order.
  for (const Entry& e : entries) forEachBucket(e.footprint, [&](size_t b) { candidates[fill[b]++] = e; });
}

int32_t MapPositionLookup::Find(const Vec3& p) const {
  if (candidates.empty()) return -1;
  // Also false for NaN coordinates.
  if (!(p.x >= originX && p.x <= endX && p.z >= originZ && p.z <= endZ)) return -1;
  size_t b = static_cast<size_t>(BucketZ(p.z)) * static_cast<size_t>(columns) + static_cast<size_t>(BucketX(p.x));
  for (uint32_t i = bucketStart[b]; i < bucketStart[b + 1]; ++i) {
    if (candidates[i].footprint.Contains(p)) return candidates[i].cellIndex;
  }
  return -1;
}

}  // namespace mr
