/*
 * Implements the rotation, interpolation and matrix work behind Vec3, Quat and Mat4. Quaternions
 * are taken to be of unit length, and products of both quaternions and matrices apply the right
 * operand first. Rotations can be built from an axis, Euler angles or a view direction, then go
 * into a matrix through Mat4::TRS. Inputs with no usable direction or inverse mostly fall back to
 * zero or the identity instead of dividing by almost nothing. Angles are degrees at the interface
 * and radians inside.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace mr {

float Vec3::Angle(const Vec3& a, const Vec3& b) {
  float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
  // A vector of almost no length has no direction, so the angle is given as 0.
  if (denom < 1e-15f) return 0;
  // Rounding can push the cosine just past 1, where acos would return NaN.
  float c = Clamp(Dot(a, b) / denom, -1.0f, 1.0f);
  return std::acos(c) * RAD_TO_DEG;
}

float Vec3::SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
  float angle = Angle(a, b);
  // The cross product shows which way the turn goes: forward to right about up gives +90, right to
  // forward gives -90. Parallel and opposite vectors have a zero cross product and keep the plus
  // sign.
  float sign = Dot(axis, Cross(a, b)) < 0 ? -1.0f : 1.0f;
  return angle * sign;
}

Quat Quat::AngleAxis(float angleDeg, const Vec3& axis) {
  Vec3 n = axis.Normalized();
  // Applying a quaternion uses it twice, so it stores half the angle: 90 degrees about up is (0,
  // 0.707, 0, 0.707). The axis must be longer than 1e-5, since Normalized turns a shorter one into
  // zero.
  float half = angleDeg * DEG_TO_RAD * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // z first, then x, then y: q = qy * qx * qz. A turn of zero degrees is the identity, left out
  // (most turns are about one axis: a spinning coin, a car's heading).
  Quat q = yDeg != 0 ? AngleAxis(yDeg, Vec3::Up()) : Identity();
  if (xDeg != 0) q = q * AngleAxis(xDeg, Vec3::Right());
  if (zDeg != 0) q = q * AngleAxis(zDeg, Vec3::Forward());
  return q;
}

// Hamilton product: the result turns by o first, then by this. Swapping the operands generally
// gives another rotation.
Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(const Vec3& v) const {
  // Gives the same result as q * v * inverse(q) with fewer multiplications, but only for a unit
  // quaternion. For 90 degrees about up and v = (0, 0, 1), t is (1.414, 0, 0) and the sum is (1,
  // 0, 0): forward turns to right.
  Vec3 u{x, y, z};
  Vec3 t = Vec3::Cross(u, v) * 2.0f;
  return v + t * w + Vec3::Cross(u, t);
}

// For unit quaternions the dot product is the cosine of half the angle between them, so rotations
// within about 0.16 degrees compare equal.
bool Quat::operator==(const Quat& o) const { return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f; }

Quat Quat::Normalized() const {
  float n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n < 1e-12f) return Identity();
  return {x / n, y / n, z / n, w / n};
}

float Quat::Angle(const Quat& a, const Quat& b) {
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  // Uses the same threshold as operator==, so rotations that compare equal are exactly 0 apart.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * RAD_TO_DEG;
}

Quat Quat::Slerp(const Quat& a, const Quat& bIn, float t) {
  t = Clamp01(t);
  Quat b = bIn;
  float d = Dot(a, b);
  // b and -b are the same rotation; flipping the sign picks the one nearer to a, so the turn takes
  // the shorter way.
  if (d < 0) {
    d = -d;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  // Below about 3.6 degrees of turn, sin(theta) gets too small to divide by well, and a normalized
  // straight line is close enough.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  // The weights keep the turning speed constant and the length at 1. With d = 0.5, theta is 60
  // degrees, and at t = 0.5 both weights are 0.577.
  float wa = std::sin((1 - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quat Quat::Lerp(const Quat& a, const Quat& bIn, float t) {
  t = Clamp01(t);
  Quat b = Dot(a, bIn) < 0 ? Quat{-bIn.x, -bIn.y, -bIn.z, -bIn.w} : bIn;
  // Follows the same path as Slerp without the trigonometry, but the turning speed varies a little
  // along the way.
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.Normalized();
}

Vec3 Vec3::Slerp(const Vec3& a, const Vec3& b, float t) {
  t = Clamp01(t);
  float la = a.Magnitude(), lb = b.Magnitude();
  // Without a direction at one end there is no arc to follow, so blend in a straight line.
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  Vec3 da = a / la, db = b / lb;
  float d = Clamp(Dot(da, db), -1.0f, 1.0f);
  float theta = std::acos(d);
  Vec3 direction;
  if (theta < 1e-4f) {
    direction = Lerp(da, db, t).Normalized();
  } else if (theta > 3.14159f) {
    // Opposite directions: turn about any axis at right angles to them.
    Vec3 axis = Cross(da, std::fabs(da.x) < 0.9f ? Vec3::Right() : Vec3::Up()).Normalized();
    // The sine weights would divide by almost zero here, so the half turn is made as a rotation of
    // t * 180 degrees.
    direction = Quat::AngleAxis(t * 180.0f, axis) * da;
  } else {
    float s = std::sin(theta);
    direction = da * (std::sin((1 - t) * theta) / s) + db * (std::sin(t * theta) / s);
  }
  // The length is blended apart from the direction: from 2 to 4 at t = 0.25 it is 2.5.
  return direction * (la + (lb - la) * t);
}

Quat Quat::LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  Vec3 f = forwardIn.Normalized();
  // Normalized returns either a unit vector or zero, so this catches a forward too short to use.
  if (f.SqrMagnitude() < 1e-12f) return Identity();
  Vec3 r = Vec3::Cross(upIn, f);
  if (r.SqrMagnitude() < 1e-12f) {
    // Looking straight up or down: any right vector perpendicular to f will do.
    r = Vec3::Cross(std::fabs(f.x) < 0.9f ? Vec3::Right() : Vec3::Forward(), f);
  }
  r = r.Normalized();
  // f and r are at right angles and of unit length, so u needs no normalizing. It replaces upIn,
  // which may lean towards f.
  Vec3 u = Vec3::Cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by s, four times one quaternion component, and the tests pick a component
  // that is well away from zero. The identity has trace 3, so s = 4 and w = 1; a half turn about y
  // has trace -1 and goes to the m11 branch, where s = 4 and y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

float Repeat360(float deg) {
  // fmod keeps the sign of its input: -30 stays -30 and becomes 330 below.
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Adding 360 to a tiny negative value rounds to exactly 360, which is outside the range.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

float DeltaAngle(float a, float b) {
  float d = Repeat360(b - a);
  // From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
  // Exactly 180 stays positive.
  return d > 180.0f ? d - 360.0f : d;
}

Vec3 Quat::EulerAngles() const {
  // Inverse of q = qy * qx * qz, read off the rotation matrix.
  Quat q = Normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float xRad, yRad, zRad;
  // Within about a quarter of a degree of straight up or down, y and z turn about the same line
  // and only their combination can be read.
  if (std::fabs(sinX) > 0.99999f) {
    // Gimbal lock: fold z into y.
    xRad = std::copysign(PI / 2, sinX);
    yRad = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    zRad = 0;
  } else {
    // asin gives -90 to 90 degrees, so a larger x turn comes back as other angles for the same
    // rotation. An x of -30 is returned as 330.
    xRad = std::asin(sinX);
    yRad = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    zRad = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  auto tidy = [](float rad) {
    float deg = Repeat360(rad * RAD_TO_DEG);
    // Snap values a rounding error away from a whole turn back to 0.
    if (deg > 360.0f - 1e-4f) deg = 0;
    return deg;
  };
  return {tidy(xRad), tidy(yRad), tidy(zRad)};
}

Mat4 Mat4::TRS(const Vec3& p, const Quat& q, const Vec3& s) {
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Mat4 r;
  // Scale multiplies whole columns of the rotation, so a point is scaled first, then turned, then
  // moved. q must be of unit length.
  r.m[0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[1] = (2 * (xy + wz)) * s.x;
  r.m[2] = (2 * (xz - wy)) * s.x;
  r.m[3] = 0;
  r.m[4] = (2 * (xy - wz)) * s.y;
  r.m[5] = (1 - 2 * (xx + zz)) * s.y;
  r.m[6] = (2 * (yz + wx)) * s.y;
  r.m[7] = 0;
  r.m[8] = (2 * (xz + wy)) * s.z;
  r.m[9] = (2 * (yz - wx)) * s.z;
  r.m[10] = (1 - 2 * (xx + yy)) * s.z;
  r.m[11] = 0;
  r.m[12] = p.x;
  r.m[13] = p.y;
  r.m[14] = p.z;
  r.m[15] = 1;
  return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
  // Left-handed view space (+z forward) into OpenGL clip space.
  float t = 1.0f / std::tan(fovYDeg * DEG_TO_RAD * 0.5f);
  Mat4 r;
  // Mat4 starts as the identity; a leftover 1 in m[15] would be added to w.
  for (float& v : r.m)
    v = 0;
  r.m[0] = t / aspect;
  r.m[5] = t;
  r.m[10] = (f + n) / (f - n);
  // Copies view z into w, so dividing by w makes far things smaller. Depth then runs from -1 at z
  // = n to +1 at z = f.
  r.m[11] = 1;
  r.m[14] = -2 * f * n / (f - n);
  return r;
}

Mat4 Mat4::Orthographic(float halfHeight, float aspect, float n, float f) {
  Mat4 r;
  // Needs no divide by depth, so w keeps the identity's 1. With halfHeight 5 and aspect 2, x = 10
  // lands on the edge at 1.
  r.m[0] = 1.0f / (halfHeight * aspect);
  r.m[5] = 1.0f / halfHeight;
  r.m[10] = 2.0f / (f - n);
  r.m[14] = -(f + n) / (f - n);
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = sum;
    }
  }
  return r;
}

Vec3 Mat4::MultiplyPoint(const Vec3& p) const {
  float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // Affine matrices give w = 1 and skip the divide. A w of almost zero has no finite point, and
  // the undivided values are returned.
  if (std::fabs(w) > 1e-12f && std::fabs(w - 1.0f) > 1e-7f) return {x / w, y / w, z / w};
  return {x, y, z};
}

Vec3 Mat4::MultiplyVector(const Vec3& v) const {
  // Leaves out the translation, as a direction or offset has no position; rotation and scale still
  // apply.
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::InverseAffine() const {
  // Invert the upper 3 x 3 block, then the translation.
  const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // The determinant is the product of the scales for a TRS matrix, so even a uniform scale of 1e-7
  // (1e-21) counts as singular.
  if (std::fabs(det) < 1e-20f) return Identity();
  float inv = 1.0f / det;
  Mat4 r;
  r.m[0] = (e * i - f * h) * inv;
  r.m[4] = (c * h - b * i) * inv;
  r.m[8] = (b * f - c * e) * inv;
  r.m[1] = (f * g - d * i) * inv;
  r.m[5] = (a * i - c * g) * inv;
  r.m[9] = (c * d - a * f) * inv;
  r.m[2] = (d * h - e * g) * inv;
  r.m[6] = (b * g - a * h) * inv;
  r.m[10] = (a * e - b * d) * inv;
  Vec3 t{m[12], m[13], m[14]};
  // Undoing p' = A * p + t gives p = inverse(A) * p' - inverse(A) * t. With scale 2 and
  // translation (4, 0, 0), the inverse has scale 0.5 and translation (-2, 0, 0).
  Vec3 it = r.MultiplyVector(t);
  r.m[12] = -it.x;
  r.m[13] = -it.y;
  r.m[14] = -it.z;
  return r;
}

Mat4 Mat4::Inverse() const {
  const float* a = m;
  float inv[16];
  // Each entry is a signed 3 x 3 determinant, already in transposed place, so only the division by
  // det remains. Unlike InverseAffine, this also handles projection matrices, whose bottom row is
  // not 0, 0, 0, 1.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  // Reuses the first four cofactors to expand the determinant, so they must be filled in before
  // this.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  if (std::fabs(det) < 1e-30f) return Identity();
  Mat4 r;
  for (int k = 0; k < 16; ++k)
    r.m[k] = inv[k] / det;
  return r;
}

}  // namespace mr
