/*
 * Converts between pixels, camera distances and world sizes, and measures objects with their
 * children so that they can be scaled to a share of the view. The perspective functions rest on
 * one relation: half the visible height is the distance times the tangent of half the field of
 * view. The GetProperScale functions combine both halves, dividing the wanted size by the one
 * GetRealSize measures.
 */
#include "game/ui/utility.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/text_label.h"

namespace mr::ui {
namespace {

/// The object's own drawn size at scale 1: its mesh's bounds, or its text block; false when it
/// draws neither.
bool OwnSize(const GameObject& object, Vec3& size) {
  // The label is tried first, so an object with both a label and a mesh is measured by its text.
  if (const TextLabel* label = object.GetComponent<TextLabel>()) {
    size = {label->RenderedWidth(), label->RenderedHeight(), 0};
    return true;
  }
  if (const MeshRenderer* renderer = object.GetComponent<MeshRenderer>(); renderer && renderer->GetMesh()) {
    size = renderer->GetMesh()->GetBounds().size;
    return true;
  }
  return false;
}

// Returns the box round an object and its descendants, working depth first. Sizes use the product
// of the local scales from the measured object downwards: a mesh 1 wide, scaled 3 under a parent
// scaled 2, counts as 6. Scales above the measured object do not enter, and an object's own
// rotation is not applied to its size.
Bounds Measure(const GameObject& object, const Vec3& parentScale, bool top, bool debug) {
  Vec3 scale = Utility::MultiplyVector(object.transform.LocalScale(), parentScale);
  Vec3 position = object.transform.Position();
  Vec3 own;
  bool hasMesh = OwnSize(object, own);
  Bounds result;
  if (object.transform.ChildCount() > 0) {
    Vec3 lo, hi;
    bool first = true;
    for (const Transform* child : object.transform.Children()) {
      Bounds b = Measure(*child->GetGameObject(), scale, false, debug);
      // The first child sets the limits; starting from zero would draw the origin into the box.
      if (first) {
        lo = b.Min();
        hi = b.Max();
        first = false;
      } else {
        lo = {std::min(lo.x, b.Min().x), std::min(lo.y, b.Min().y), std::min(lo.z, b.Min().z)};
        hi = {std::max(hi.x, b.Max().x), std::max(hi.y, b.Max().y), std::max(hi.z, b.Max().z)};
      }
    }
    // The object's own mesh is taken as centred on its position. If it spans -1 to 1 and the
    // children 0.5 to 3, the result spans -1 to 3: size 4, centre 1.
    if (hasMesh) {
      Vec3 half = Utility::MultiplyVector(own, scale) * 0.5f;
      lo = {std::min(lo.x, position.x - half.x), std::min(lo.y, position.y - half.y),
            std::min(lo.z, position.z - half.z)};
      hi = {std::max(hi.x, position.x + half.x), std::max(hi.y, position.y + half.y),
            std::max(hi.z, position.z + half.z)};
    }
    Vec3 size = hi - lo;
    result = Bounds(lo + size * 0.5f, size);
  } else if (hasMesh) {
    result = Bounds(position, Utility::MultiplyVector(own, scale));
  } else {
    // An empty child still counts as a point at its position and can widen its parent's box; an
    // empty top object gives zero for both centre and size.
    result = Bounds(top ? Vec3::Zero() : position, Vec3::Zero());
  }
  if (debug) {
    Log::Info("GetRealSize " + object.Name() + ": center " + Format::Vector(result.center, 3) + " size " +
              Format::Vector(result.size, 3));
  }
  return result;
}

}  // namespace

// The reverse of GetCameraFrustumRect: a height of 10 at distance 5 gives 90 degrees.
float Utility::GetFieldOfView(float frustumHeight, float distance) {
  return 2.0f * std::atan((frustumHeight * 0.5f) / distance) * RAD_TO_DEG;
}

Rect Utility::GetCameraFrustumRect(const Camera& camera) {
  // Measures at the plane z = 0, for a camera on its negative side: a camera at z -10 gives
  // distance 10.
  return GetCameraFrustumRect(camera, -camera.GetTransform().Position().z);
}

Rect Utility::GetCameraFrustumRect(const Camera& camera, float distance) {
  // An orthographic camera sees the same rectangle at every distance.
  if (camera.Orthographic()) return GetOrthographicFrustumRect(camera.OrthographicSize(), camera.Aspect());
  return GetCameraFrustumRect(camera.FieldOfView(), camera.Aspect(), distance);
}

Rect Utility::GetCameraFrustumRect(float fieldOfView, float aspect, float distance) {
  float h = 2.0f * distance * std::tan(fieldOfView * 0.5f * DEG_TO_RAD);
  float w = h * aspect;
  // x and y are the upper left corner, with the view's centre as origin. At 90 degrees, aspect 1.5
  // and distance 5 this is {-7.5, 5, 15, 10}.
  return {-w * 0.5f, h * 0.5f, w, h};
}

Rect Utility::GetOrthographicFrustumRect(float orthographicSize, float aspect) {
  // The orthographic size is half the visible height.
  float h = 2.0f * orthographicSize;
  float w = h * aspect;
  return {-w * 0.5f, h * 0.5f, w, h};
}

float Utility::ConvertPixelToSize(float /*screenWidth*/, float screenHeight, float fieldOfView, float distance,
                                  float pixels) {
  float h = 2.0f * distance * std::tan(fieldOfView * 0.5f * DEG_TO_RAD);
  // The height alone sets the scale: if 1000 pixels cover 10 units, 50 pixels are 0.5.
  // screenHeight must not be zero.
  return h / screenHeight * pixels;
}

float Utility::ConvertPixelsToSize(const Camera& camera, float pixels) {
  // For a perspective camera the result holds at the plane z = 0, where the one-argument
  // GetCameraFrustumRect measures.
  return pixels / static_cast<float>(Device::ScreenHeight()) * GetCameraFrustumRect(camera).height;
}

float Utility::GetDistanceUsingFrustumHeight(const Camera& camera, float frustumHeight) {
  // Works from the field of view, so it is meant for perspective cameras: a height of 10 at 90
  // degrees gives 5.
  return (frustumHeight * 0.5f) / std::tan(camera.FieldOfView() * 0.5f * DEG_TO_RAD);
}

float Utility::GetDistanceUsingFrustumWidth(const Camera& camera, float frustumWidth) {
  // The aspect is width over height, so a width of 15 at aspect 1.5 is a height of 10.
  return GetDistanceUsingFrustumHeight(camera, frustumWidth / camera.Aspect());
}

Vec3 Utility::GetProperScaleUsingWidth(const Camera& camera, float distance, const GameObject& targetObject,
                                       float widthPercent) {
  float w = GetCameraFrustumRect(camera, distance).width;
  Vec3 s = GetRealSize(targetObject).size;
  // One factor for all axes keeps the proportions. With a view 20 wide, a share of 0.5 and an
  // object measuring 4, the current scale is multiplied by 2.5. The object must have a width,
  // since s.x is the divisor.
  return targetObject.transform.LocalScale() * (w * widthPercent / s.x);
}

Vec3 Utility::GetProperScaleUsingHeight(const Camera& camera, float distance, const GameObject& targetObject,
                                        float heightPercent) {
  float h = GetCameraFrustumRect(camera, distance).height;
  Vec3 s = GetRealSize(targetObject).size;
  // As with the width, but here the object must have a height.
  return targetObject.transform.LocalScale() * (h * heightPercent / s.y);
}

Vec3 Utility::GetProperScaleUsingWidth(const Camera& camera, const GameObject& targetObject, float widthPercent) {
  // The depth from camera to object along z, so the share is that of the view at the object's own
  // plane.
  float distance = (targetObject.transform.Position() - camera.GetTransform().Position()).z;
  return GetProperScaleUsingWidth(camera, distance, targetObject, widthPercent);
}

Vec3 Utility::GetProperScaleUsingHeight(const Camera& camera, const GameObject& targetObject, float heightPercent) {
  float distance = (targetObject.transform.Position() - camera.GetTransform().Position()).z;
  return GetProperScaleUsingHeight(camera, distance, targetObject, heightPercent);
}

Bounds Utility::GetRealSize(const GameObject& object, bool debug) { return Measure(object, Vec3::One(), true, debug); }

MaterialPtr Utility::FindMaterial(Renderer& renderer, const std::string& name) {
  MaterialPtr found;
  for (const MaterialPtr& m : renderer.Materials()) {
    // Compares only the first name.size() characters, so a longer material name matches too. The
    // loop runs on, so the last match wins; without one the result is null.
    if (m && m->Name().compare(0, name.size(), name) == 0) found = m;
  }
  return found;
}

void Utility::ChangeRenderMode(Material& standardShaderMaterial, BlendMode blendMode) {
  // The engine's material knows the same four modes by the same values, and ignores others.
  standardShaderMaterial.SetBlendMode(static_cast<mr::BlendMode>(static_cast<int>(blendMode)));
}

}  // namespace mr::ui
