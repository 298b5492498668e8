// A polyline of a given width and colour (layout debug outlines, guides). Points are in the
// object's local space unless UseWorldSpace() is set; with Loop() the last point joins the first.
// Lines draw in the transparent queue with the Sprite shader unless given another material.
#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace mr {

class LineRenderer : public Renderer {
 public:
  LineRenderer();

  const std::vector<Vec3>& Positions() const { return positions; }
  void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
  size_t PositionCount() const { return positions.size(); }
  void SetPosition(size_t index, const Vec3& point);

  float StartWidth() const { return startWidth; }
  float EndWidth() const { return endWidth; }
  /// The same width along the whole line.
  void SetWidth(float width) { startWidth = endWidth = width; }
  void SetWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
  }
  Color StartColor() const { return startColor; }
  Color EndColor() const { return endColor; }
  /// The same colour along the whole line.
  void SetColor(const Color& color) { startColor = endColor = color; }
  void SetColors(const Color& start, const Color& end) {
    startColor = start;
    endColor = end;
  }
  bool Loop() const { return loop; }
  void SetLoop(bool value) { loop = value; }
  bool UseWorldSpace() const { return useWorldSpace; }
  void SetUseWorldSpace(bool value) { useWorldSpace = value; }

  /// The points in world space (closing point not repeated).
  std::vector<Vec3> WorldPositions() const;
  /// Segments drawn: points - 1, or points with Loop() (0 below two points).
  size_t SegmentCount() const;
  Bounds WorldBounds() const override;

 private:
  std::vector<Vec3> positions;
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = Color::White(), endColor = Color::White();
  bool loop = false;
  bool useWorldSpace = true;
};

}  // namespace mr
