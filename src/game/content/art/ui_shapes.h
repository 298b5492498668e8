// Flat shapes of the screen UI, drawn in the x-y plane facing the UI camera: rounded panels,
// discs, rings and arcs, polygons, painted with vertex colours into one mesh per look so that a
// whole icon or panel is one draw. Later shapes lie over earlier ones. A rounded panel that a
// widget scales at run time (a toast sized to its text) keeps round corners through
// RoundedPanel, which swaps its mesh to match the scale.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace mr {

class GameObject;
class Transform;

class UiShapes {
 public:
  /// A convex polygon (points in either winding; z is ignored).
  UiShapes& Polygon(const std::vector<Vec3>& points, const Color& color);
  UiShapes& Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color);
  /// A rectangle centred at centre, turned by degrees.
  UiShapes& Rect(const Vec3& centre, const Vec3& size, const Color& color, float degrees = 0);
  /// A bar from one point to another, thickness across.
  UiShapes& Segment(const Vec3& from, const Vec3& to, float thickness, const Color& color);
  /// A rectangle with round corners of radius (x and y radii may differ, for a unit panel that is
  /// scaled later).
  UiShapes& RoundedRect(const Vec3& centre, const Vec3& size, float radiusX, float radiusY, const Color& color);
  UiShapes& RoundedRect(const Vec3& centre, const Vec3& size, float radius, const Color& color) {
    return RoundedRect(centre, size, radius, radius, color);
  }
  UiShapes& Ellipse(const Vec3& centre, float radiusX, float radiusY, const Color& color, int segments = 28);
  UiShapes& Disc(const Vec3& centre, float radius, const Color& color, int segments = 28) {
    return Ellipse(centre, radius, radius, color, segments);
  }
  /// A band between two radii from one angle to another (degrees, counter-clockwise from +x).
  UiShapes& Arc(const Vec3& centre, float outer, float inner, float fromDegrees, float toDegrees, const Color& color,
                int segments = 28);

  MeshPtr Build(const std::string& name) const;

  /// The look called key, made once by make and shared for the run.
  static MeshPtr Cached(const std::string& key, const std::function<MeshPtr()>& make);
  /// A panel of exactly this size with round corners, cached by size.
  static MeshPtr Panel(float width, float height, float radius);
  /// What stays in view of a panel's drop shadow (the panel moved down by `drop`) under an opaque
  /// face of the same panel: the band along its lower edge, reaching a hair in under the face.
  /// Drawn instead of the whole shadow, it spares the rasteriser the shadow's hidden pixels.
  static MeshPtr ShadowRim(float width, float height, float radius, float drop);
  /// A 1 x 1 panel whose corners come out round of `radius` once scaled by (scaleX, scaleY).
  static MeshPtr UnitPanel(float radius, float scaleX, float scaleY);
  /// The unlit, alpha-blended material all UI meshes share: their colour is in the vertices.
  static MaterialPtr Material();
  /// The faded unlit material of this name and colour, shared for the run (a widget that changes
  /// a part's colour changes that renderer's own instance).
  static MaterialPtr Tinted(const std::string& name, const Color& color);

 private:
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
};

/// Keeps a scaled rounded panel's corners round: whenever its object's scale changes, it gives
/// the renderer the unit panel that suits the new scale.
class RoundedPanel : public Behaviour {
 public:
  float radius = 0.3f;
  /// When set, the panel takes this object's scale plus `grow` (a shadow or glow that follows
  /// the panel it belongs to).
  Ref<GameObject> sizeOf;
  Vec3 grow;
  /// The size comes from the parent's scale (the parent is what gets stretched).
  bool stretchedByParent = false;
  void Start() override { Refresh(); }
  void LateUpdate() override { Refresh(); }
  void Refresh();

 private:
  Vec3 shaped{0, 0, 0};
};

/// A UI object (on the UI layer) under parent, drawing mesh with material at a local position.
GameObject* UiPart(const std::string& name, Transform* parent, const MeshPtr& mesh, const MaterialPtr& material,
                   const Vec3& position = {}, const Vec3& scale = Vec3::One());

}  // namespace mr
