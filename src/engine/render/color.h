// Colours with alpha, as materials, text labels, lines, particles and cameras use them.
// Components are linear floats, normally 0 to 1.
#pragma once

namespace mr {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  /// Component by component (tinting).
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  /// Equal when every component differs by less than 1e-5.
  bool operator==(const Color& o) const;
  bool operator!=(const Color& o) const { return !(*this == o); }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  /// Linear interpolation with t clamped to [0, 1].
  static Color Lerp(const Color& from, const Color& to, float t);
  /// From 0xRRGGBB (alpha 1).
  static constexpr Color FromHex(unsigned rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Cyan() { return {0, 1, 1, 1}; }
  static constexpr Color Magenta() { return {1, 0, 1, 1}; }
};

}  // namespace mr
