// Geometry and rendering helpers of the screen UI: conversions between the UI camera's view
// (field of view, aspect, distance, screen pixels) and world sizes on a plane in front of it,
// the measured extent of an object hierarchy, and material lookup and blend modes. Stateless.
//
// This is the UI framework's Utility (mr::ui::Utility); the grid helpers of the map are
// mr::Utility. Frustum rectangles are centred on the camera's axis: (-w / 2, +h / 2, w, h).
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "game/ui/rect.h"

namespace mr {
class Camera;
class GameObject;
class Renderer;
}  // namespace mr

namespace mr::ui {

class Utility {
 public:
  enum class BlendMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

  static constexpr float DEG_TO_RAD = 0.017453292f;
  static constexpr float RAD_TO_DEG = 57.29578f;

  // Camera and frustum -------------------------------------------------------------------
  /// The vertical field of view (degrees) that sees frustumHeight at distance.
  static float GetFieldOfView(float frustumHeight, float distance);
  /// At the distance to the plane z = 0 (-(camera's world z)), for a camera looking along +z.
  static Rect GetCameraFrustumRect(const Camera& camera);
  static Rect GetCameraFrustumRect(const Camera& camera, float distance);
  static Rect GetCameraFrustumRect(float fieldOfView, float aspect, float distance);
  static Rect GetOrthographicFrustumRect(float orthographicSize, float aspect);
  /// World length of `pixels` screen pixels on the plane at distance.
  static float ConvertPixelToSize(float screenWidth, float screenHeight, float fieldOfView, float distance,
                                  float pixels);
  /// The same for the camera at the plane z = 0, with the screen's height in pixels.
  static float ConvertPixelsToSize(const Camera& camera, float pixels);
  /// The distance at which the camera sees exactly that height (or width).
  static float GetDistanceUsingFrustumHeight(const Camera& camera, float frustumHeight);
  static float GetDistanceUsingFrustumWidth(const Camera& camera, float frustumWidth);

  // Scaling an object to a share of the view (1 = the whole side) ------------------------
  static Vec3 GetProperScaleUsingWidth(const Camera& camera, float distance, const GameObject& targetObject,
                                       float widthPercent);
  static Vec3 GetProperScaleUsingHeight(const Camera& camera, float distance, const GameObject& targetObject,
                                        float heightPercent);
  /// Distance: (target's world position - camera's world position).z.
  static Vec3 GetProperScaleUsingWidth(const Camera& camera, const GameObject& targetObject, float widthPercent);
  static Vec3 GetProperScaleUsingHeight(const Camera& camera, const GameObject& targetObject, float heightPercent);

  // Measuring ----------------------------------------------------------------------------
  /// World-space bounds of the object and everything below it: local scales multiply down from
  /// the object (its parents' are ignored), positions are world positions, rotations and the
  /// offset of a mesh from its object are ignored; a text label counts as its text block. An
  /// object with neither children nor a mesh measures zero at (0, 0, 0). With debug, each
  /// object's measure is logged.
  static Bounds GetRealSize(const GameObject& object, bool debug = false);

  // Materials ----------------------------------------------------------------------------
  /// Among the renderer's own material instances, the last whose name starts with name.
  static MaterialPtr FindMaterial(Renderer& renderer, const std::string& name);
  /// Blend factors, depth writing, keywords and render queue for the mode; any other value
  /// changes nothing.
  static void ChangeRenderMode(Material& standardShaderMaterial, BlendMode blendMode);

  static Vec3 MultiplyVector(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vec3 DivideVector(const Vec3& a, const Vec3& b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
};

}  // namespace mr::ui
