/*
 * Stores the points of a line and answers what drawing and culling need from them: world
 * positions, segment count and bounds. Points pass through the object's matrix only when they are
 * kept in local space.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/game_object.h"

namespace mr {

LineRenderer::LineRenderer() {
  kind = Kind::Line;
  // Outlines and guides draw over what is behind them with alpha, unlit.
  static MaterialPtr defaultLine = Material::Create("Default-Line", Color::White(), Shader::Sprite);
  sharedMaterials.push_back(defaultLine);
}

void LineRenderer::SetPosition(size_t index, const Vec3& point) {
  // Writing past the end grows the list, and the points skipped over hold default values until
  // they are set.
  if (index >= positions.size()) positions.resize(index + 1);
  positions[index] = point;
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vec3> out;
  out.reserve(positions.size());
  const Mat4& m = GetTransform().LocalToWorld();
  for (const Vec3& p : positions) out.push_back(m.MultiplyPoint(p));
  return out;
}

size_t LineRenderer::SegmentCount() const {
  if (positions.size() < 2) return 0;
  return loop ? positions.size() : positions.size() - 1;
}

Bounds LineRenderer::WorldBounds() const {
  std::vector<Vec3> points = WorldPositions();
  if (points.empty()) return Bounds(GetTransform().Position(), Vec3::Zero());
  Bounds b(points[0], Vec3::Zero());
  for (const Vec3& p : points) b.Encapsulate(p);
  float w = std::max(startWidth, endWidth);
  // The wider end counts for the whole line, so a tapering line gets a roomy box.
  b.size += Vec3(w, w, w);
  return b;
}

}  // namespace mr
