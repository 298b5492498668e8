// A camera: what part of the world is drawn where on the screen. Cameras draw in order of
// depth (lowest first; the UI camera has the highest depth and is drawn, and tested for taps,
// last and first respectively). The camera looks along its object's forward (+z) axis.
//
// Screen points are in pixels with the origin at the bottom-left corner of the screen, x to
// the right and y upward; their z is the distance in front of the camera (world units).
// Viewport points are the same with the camera's rectangle mapped to 0..1.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/layers.h"
#include "engine/render/ray.h"

namespace mr {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// A rectangle: x, y of its lower-left corner, width and height.
struct ScreenRect {
  float x = 0, y = 0, width = 1, height = 1;
  bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  /// The first enabled camera of an active object tagged "MainCamera"; nullptr when none.
  static Camera* Main();
  /// Every enabled camera of an active object, by depth (lowest first), ties by creation.
  static std::vector<Camera*> AllCameras();

  /// Vertical field of view in degrees (perspective cameras).
  float FieldOfView() const { return fieldOfView; }
  void SetFieldOfView(float degrees) { fieldOfView = degrees; }
  /// Width / height of the view: the pixel rectangle's unless set explicitly.
  float Aspect() const;
  void SetAspect(float value) { aspect = value; }
  /// Goes back to the aspect of the pixel rectangle.
  void ResetAspect() { aspect = 0; }
  bool Orthographic() const { return orthographic; }
  void SetOrthographic(bool value) { orthographic = value; }
  /// Half the height of an orthographic view, in world units.
  float OrthographicSize() const { return orthographicSize; }
  void SetOrthographicSize(float value) { orthographicSize = value; }
  float NearClipPlane() const { return nearClip; }
  void SetNearClipPlane(float value) { nearClip = value; }
  float FarClipPlane() const { return farClip; }
  void SetFarClipPlane(float value) { farClip = value; }

  /// The part of the screen drawn into, in 0..1 of the screen (default: all of it).
  ScreenRect Rect() const { return viewport; }
  void SetRect(const ScreenRect& value) { viewport = value; }
  /// Rect() in pixels of the current screen (Device::ScreenWidth/Height).
  ScreenRect PixelRect() const;
  float PixelWidth() const { return PixelRect().width; }
  float PixelHeight() const { return PixelRect().height; }

  uint32_t CullingMask() const { return cullingMask; }
  void SetCullingMask(uint32_t mask) { cullingMask = mask; }
  /// Whether the camera draws (and taps reach) objects of this layer.
  bool DrawsLayer(int layer) const { return Layers::InMask(layer, cullingMask); }
  float Depth() const { return depth; }
  void SetDepth(float value) { depth = value; }
  CameraClearFlags ClearFlags() const { return clearFlags; }
  void SetClearFlags(CameraClearFlags value) { clearFlags = value; }
  Color BackgroundColor() const { return backgroundColor; }
  void SetBackgroundColor(const Color& value) { backgroundColor = value; }

  /// World to camera space (camera at the origin looking along +z, y up; left-handed).
  Mat4 ViewMatrix() const;
  /// Camera space to GL clip space.
  Mat4 ProjectionMatrix() const;
  /// ProjectionMatrix() * ViewMatrix().
  Mat4 ViewProjectionMatrix() const;

  /// Screen pixels (z = distance in front of the camera along its axis).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  /// The ray from the camera through a screen point (starting on the near plane).
  Ray ScreenPointToRay(const Vec3& screen) const;
  Ray ViewportPointToRay(const Vec3& viewport) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float fieldOfView = 60;
  float aspect = 0;  // 0: from the pixel rectangle
  bool orthographic = false;
  float orthographicSize = 5;
  float nearClip = 0.3f;
  float farClip = 1000;
  ScreenRect viewport{0, 0, 1, 1};
  uint32_t cullingMask = Layers::EVERYTHING;
  float depth = 0;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  long order;  // creation order, for ties in depth
};

/// A blur of the camera's picture (behind dialogs), drawn while the component is enabled.
class BlurEffect : public Component {
 public:
  /// Passes of the blur (more is softer).
  int iterations = 3;
  /// How far each pass reaches, in pixels of a 720-pixel-high screen.
  float blurSpread = 0.6f;
  /// Blur the picture once, when the effect is switched on, and show that picture again in the
  /// frames after instead of drawing the camera anew: for a game that stands still behind a
  /// dialog. A new picture is taken each time the effect is switched on (or the screen resizes).
  bool keepPicture = false;

  void OnEnable() override { ++pictureSerial; }
  /// Changes each time the effect is switched on: which picture the kept one must be.
  uint32_t PictureSerial() const { return pictureSerial; }

 private:
  uint32_t pictureSerial = 0;
};

}  // namespace mr
