// Small value types for positions, rotations and matrices, in a left-handed, y-up frame:
// +x is right, +y is up, +z is forward, and a positive angle about the up axis turns forward
// towards right (clockwise seen from above). Used by every part of the engine and the game.
#pragma once

#include <cmath>

namespace mr {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG_TO_RAD = PI / 180.0f;
constexpr float RAD_TO_DEG = 180.0f / PI;

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(const Vec3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(const Vec3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }

  /// Equal when the squared length of the difference is below 1e-10.
  bool operator==(const Vec3& o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
  bool operator!=(const Vec3& o) const { return !(*this == o); }

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector in the same direction; the zero vector when the length is tiny.
  Vec3 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vec3{};
  }

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }

  static constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Magnitude(); }
  static constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
  /// Spherical interpolation of two vectors from the origin: the direction along the great
  /// circle, the length linearly; t clamped to [0, 1].
  static Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
  static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  /// Unsigned angle between two vectors in degrees, 0 to 180.
  static float Angle(const Vec3& a, const Vec3& b);
  /// Signed angle from a to b about axis, in degrees, -180 to 180.
  static float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);
};

inline constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

/// A rotation as a unit quaternion (w is the scalar part).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat Identity() { return {}; }
  /// Rotation by angleDeg degrees about axis (which need not be unit length).
  static Quat AngleAxis(float angleDeg, const Vec3& axis);
  /// Rotation from Euler angles in degrees, applied about z, then x, then y.
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }
  /// Rotation that turns +z towards forward with +y as close to up as possible.
  static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
  static Quat Slerp(const Quat& a, const Quat& b, float t);
  /// Normalised linear interpolation (the shorter way); t clamped to [0, 1].
  static Quat Lerp(const Quat& a, const Quat& b, float t);
  static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  /// Angle in degrees between two rotations.
  static float Angle(const Quat& a, const Quat& b);

  Quat operator*(const Quat& o) const;
  Vec3 operator*(const Vec3& v) const;
  /// Approximately equal as rotations (q and -q are the same rotation).
  bool operator==(const Quat& o) const;
  bool operator!=(const Quat& o) const { return !(*this == o); }

  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
  /// Euler angles in degrees, each in [0, 360), such that Euler(result) gives this rotation.
  Vec3 EulerAngles() const;
};

/// Column-major 4 x 4 matrix (m[column * 4 + row]), as OpenGL expects.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);
  static Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  static Mat4 Orthographic(float halfHeight, float aspect, float nearZ, float farZ);
  Mat4 operator*(const Mat4& o) const;
  Vec3 MultiplyPoint(const Vec3& p) const;
  Vec3 MultiplyVector(const Vec3& v) const;
  /// Inverse of an affine transform (rotation, scale and translation).
  Mat4 InverseAffine() const;
  /// General inverse; the identity when the matrix is singular.
  Mat4 Inverse() const;
  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
};

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
/// The angle in degrees moved into [0, 360).
float Repeat360(float deg);
/// Shortest signed difference b - a of two angles in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

}  // namespace mr
