/*
 * Keeps a list of the enabled cameras and converts points between world, viewport and screen
 * space. OnEnable and OnDisable maintain the list that Main and AllCameras read. World points pass
 * through the view and projection matrices to viewport coordinates, then through PixelRect to
 * pixels; the way back undoes the projection with the field of view or the orthographic size.
 * Throughout, z is the distance along the camera's axis, so a caller must supply it to get back to
 * the world.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/platform/device.h"

namespace mr {
namespace {
long nextCameraOrder = 0;

std::vector<Camera*>& ActiveList() {
  static std::vector<Camera*> list;
  return list;
}

struct Vec4 {
  float x, y, z, w;
};

// Also returns w, which WorldToViewportPoint needs for the perspective division.
Vec4 Multiply(const Mat4& m, const Vec3& p) {
  return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12], m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
          m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14], m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15]};
}
}  // namespace

Camera::Camera() : order(nextCameraOrder++) {}

// The list holds plain pointers, so a camera must leave it before it dies; removing one that is
// already gone does nothing.
Camera::~Camera() { OnDisable(); }

void Camera::OnEnable() {
  auto& list = ActiveList();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
  auto& list = ActiveList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::Main() {
  Camera* best = nullptr;
  for (Camera* c : ActiveList()) {
    // Among several tagged cameras the one created first wins, whatever its depth.
    if (c->GetGameObject()->CompareTag("MainCamera") && (!best || c->order < best->order)) best = c;
  }
  return best;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> list = ActiveList();
  std::sort(list.begin(), list.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->order < b->order;
  });
  return list;
}

float Camera::Aspect() const {
  if (aspect > 0) return aspect;
  ScreenRect r = PixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

ScreenRect Camera::PixelRect() const {
  float w = static_cast<float>(Device::ScreenWidth()), h = static_cast<float>(Device::ScreenHeight());
  // The normalised rectangle is clipped to the screen, as a viewport cannot leave it.
  float x0 = Clamp01(viewport.x), y0 = Clamp01(viewport.y);
  // Both edges are clipped, not the width: x -0.25 with width 0.75 gives edges 0 and 0.5, so 400
  // pixels of an 800-pixel screen.
  float x1 = Clamp01(viewport.x + viewport.width), y1 = Clamp01(viewport.y + viewport.height);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Unit scale, so that scaling the object does not stretch the view.
  return Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).InverseAffine();
}

Mat4 Camera::ProjectionMatrix() const {
  if (orthographic) return Mat4::Orthographic(orthographicSize, Aspect(), nearClip, farClip);
  return Mat4::Perspective(fieldOfView, Aspect(), nearClip, farClip);
}

Mat4 Camera::ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec3 view = ViewMatrix().MultiplyPoint(world);
  Vec4 clip = Multiply(ProjectionMatrix(), view);
  // In a perspective view w is 0 for points in the camera's own plane; the tiny divisor avoids
  // dividing by zero.
  float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& vp) const {
  float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1, z = vp.z;
  Vec3 view;
  if (orthographic) {
    view = {nx * orthographicSize * Aspect(), ny * orthographicSize, z};
  } else {
    // Half the view's height at distance 1: about 0.577 for 60 degrees, so the top edge at z = 10
    // lies 5.77 above the axis.
    float t = std::tan(fieldOfView * DEG_TO_RAD * 0.5f);
    view = {nx * z * t * Aspect(), ny * z * t, z};
  }
  const Transform& tr = GetTransform();
  return tr.Position() + tr.Rotation() * view;
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
  ScreenRect r = PixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
  ScreenRect r = PixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vec3& vp) const {
  Vec3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, nearClip});
  if (orthographic) return Ray(nearPoint, GetTransform().Forward());
  // A second point on the same line of sight, one unit deeper, gives the direction. Orthographic
  // lines of sight are parallel and need only the forward axis.
  Vec3 farPoint = ViewportToWorldPoint({vp.x, vp.y, nearClip + 1});
  return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace mr
