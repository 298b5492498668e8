// The rectangles the screen UI passes around: frustum cross-sections of the UI camera and the
// bounds the layout gives each node. Unlike the engine's screen rectangles, y is the top edge:
// a rectangle covers x to x + width and y - height to y, in world units on the UI plane.
#pragma once

namespace mr::ui {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}

  float Right() const { return x + width; }
  float Bottom() const { return y - height; }
  float CenterX() const { return x + width * 0.5f; }
  float CenterY() const { return y - height * 0.5f; }
  bool operator==(const Rect&) const = default;
};

}  // namespace mr::ui
