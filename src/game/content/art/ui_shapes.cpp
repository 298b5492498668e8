/*
 * Turns flat shapes into triangles with vertex colours and keeps the finished meshes and materials
 * for reuse. The shape calls reduce to Triangle, directly or through Polygon, so winding,
 * flattening and the dropping of empty triangles are settled there. Build makes a mesh of what was
 * collected, and Cached stores it under a string key for later callers. RoundedPanel uses the same
 * cache at run time, picking a unit panel whose corners suit its object's current scale.
 */
#include "game/content/art/ui_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/game_object.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_renderer.h"

namespace mr {
namespace {

// Steps per corner, so a corner has seven points and an outline 28; ShadowRim counts on this to
// find the lower half.
constexpr int CORNER_SEGMENTS = 6;

Vec3 Flat(const Vec3& p) { return {p.x, p.y, 0}; }

// Rounds the numbers to 1/512 so that tiny float differences do not make new meshes: a 2 x 1 panel
// of radius 0.3 gives "panel:1024:512:154". Sizes that round alike share the mesh made first.
std::string Key(const char* kind, float a, float b, float c) {
  auto q = [](float v) { return std::to_string(std::lround(v * 512)); };
  return std::string(kind) + ":" + q(a) + ":" + q(b) + ":" + q(c);
}

// A rounded rectangle's outline, counter-clockwise from the top of its right side: the four
// corners' arcs from the top-right one on, each from its first point to its last.
std::vector<Vec3> RoundedOutline(const Vec3& centre, const Vec3& size, float radiusX, float radiusY) {
  // A radius above half the side is cut to half, which makes that side fully round. Sizes must not
  // be negative, as std::clamp needs an upper bound no lower than its lower one.
  float rx = std::clamp(radiusX, 0.0f, size.x / 2), ry = std::clamp(radiusY, 0.0f, size.y / 2);
  float hx = size.x / 2 - rx, hy = size.y / 2 - ry;
  std::vector<Vec3> outline;
  const Vec3 corners[4] = {{hx, hy, 0}, {-hx, hy, 0}, {-hx, -hy, 0}, {hx, -hy, 0}};
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= CORNER_SEGMENTS; ++i) {
      float angle = (static_cast<float>(k) * 90 + 90.0f * static_cast<float>(i) / CORNER_SEGMENTS) * PI / 180;
      outline.push_back(
          {centre.x + corners[k].x + rx * std::cos(angle), centre.y + corners[k].y + ry * std::sin(angle), 0});
    }
  }
  return outline;
}

}  // namespace

// The cross product is twice the signed area, positive when the points run counter-clockwise.
// (0,0), (1,0), (0,1) gives 1, so the last two points are swapped; callers may use either winding.
UiShapes& UiShapes::Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color) {
  Vec3 p[3] = {Flat(a), Flat(b), Flat(c)};
  // Front faces wind clockwise as the camera sees them (it looks along +z).
  float cross = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
  // Drops triangles without area, such as those from repeated points where a corner radius is
  // zero.
  if (std::fabs(cross) < 1e-9f) return *this;
  if (cross > 0) std::swap(p[1], p[2]);
  // Vertices are not shared between triangles, so the indices count on from the present end of the
  // list.
  uint32_t base = static_cast<uint32_t>(vertices.size());
  for (const Vec3& point : p) {
    Vertex v;
    v.position = point;
    v.normal = Vec3::Back();
    v.color = color;
    // Maps a 1 x 1 shape centred on the origin to texture coordinates 0 to 1.
    v.u = point.x + 0.5f;
    v.v = point.y + 0.5f;
    vertices.push_back(v);
  }
  indices.insert(indices.end(), {base, base + 1, base + 2});
  return *this;
}

// A fan from the first point: n points give n - 2 triangles, and fewer than three give none. In a
// concave outline the fan could cover area outside it.
UiShapes& UiShapes::Polygon(const std::vector<Vec3>& points, const Color& color) {
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    Triangle(points[0], points[i], points[i + 1], color);
  }
  return *this;
}

UiShapes& UiShapes::Rect(const Vec3& centre, const Vec3& size, const Color& color, float degrees) {
  float a = degrees * PI / 180, c = std::cos(a), s = std::sin(a);
  float hx = size.x / 2, hy = size.y / 2;
  std::vector<Vec3> corners;
  // The corners go round the edge in order; a crossed order would make Polygon draw a bow tie.
  for (auto [x, y] : {std::pair{-hx, -hy}, {-hx, hy}, {hx, hy}, {hx, -hy}}) {
    corners.push_back({centre.x + x * c - y * s, centre.y + x * s + y * c, 0});
  }
  return Polygon(corners, color);
}

UiShapes& UiShapes::Segment(const Vec3& from, const Vec3& to, float thickness, const Color& color) {
  Vec3 d = Flat(to - from);
  float length = d.Magnitude();
  // Without a length there is no direction to turn the bar to, so nothing is drawn.
  if (length < 1e-6f) return *this;
  float degrees = std::atan2(d.y, d.x) * 180 / PI;
  return Rect(Flat(from + to) * 0.5f, {length, thickness, 0}, color, degrees);
}

UiShapes& UiShapes::RoundedRect(const Vec3& centre, const Vec3& size, float radiusX, float radiusY,
                                const Color& color) {
  return Polygon(RoundedOutline(centre, size, radiusX, radiusY), color);
}

UiShapes& UiShapes::Ellipse(const Vec3& centre, float radiusX, float radiusY, const Color& color, int segments) {
  std::vector<Vec3> ring;
  for (int i = 0; i < segments; ++i) {
    float angle = 2 * PI * static_cast<float>(i) / static_cast<float>(segments);
    ring.push_back({centre.x + radiusX * std::cos(angle), centre.y + radiusY * std::sin(angle), 0});
  }
  return Polygon(ring, color);
}

UiShapes& UiShapes::Arc(const Vec3& centre, float outer, float inner, float fromDegrees, float toDegrees,
                        const Color& color, int segments) {
  // The segments are for a full circle, and the arc takes its share, rounded up: 24 segments over
  // 90 degrees give 6 steps. The minimum of 1 keeps a very short arc visible.
  int steps =
      std::max(1, static_cast<int>(std::ceil(static_cast<float>(segments) * std::fabs(toDegrees - fromDegrees) / 360)));
  for (int i = 0; i < steps; ++i) {
    float a0 = (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(steps)) * PI / 180;
    float a1 =
        (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i + 1) / static_cast<float>(steps)) * PI / 180;
    Vec3 o0{centre.x + outer * std::cos(a0), centre.y + outer * std::sin(a0), 0};
    Vec3 o1{centre.x + outer * std::cos(a1), centre.y + outer * std::sin(a1), 0};
    Vec3 i0{centre.x + inner * std::cos(a0), centre.y + inner * std::sin(a0), 0};
    Vec3 i1{centre.x + inner * std::cos(a1), centre.y + inner * std::sin(a1), 0};
    Triangle(o0, o1, i1, color);
    Triangle(o0, i1, i0, color);
  }
  return *this;
}

MeshPtr UiShapes::Build(const std::string& name) const {
  auto mesh = std::make_shared<Mesh>(name);
  mesh->SetGeometry(vertices, indices);
  return mesh;
}

// One map serves all callers, icons included, so keys need a prefix of their own kind. The result
// is stored after make returns, and make is not called again for that key, even if it returned
// null.
MeshPtr UiShapes::Cached(const std::string& key, const std::function<MeshPtr()>& make) {
  static std::map<std::string, MeshPtr> cache;
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  MeshPtr mesh = make();
  cache[key] = mesh;
  return mesh;
}

MeshPtr UiShapes::Panel(float width, float height, float radius) {
  return Cached(Key("panel", width, height, radius), [=] {
    return UiShapes().RoundedRect({}, {width, height, 0}, radius, Color::White()).Build("Panel");
  });
}

// The band is in the shadow's own coordinates and is not lowered here; drop sets only its height.
MeshPtr UiShapes::ShadowRim(float width, float height, float radius, float drop) {
  return Cached(Key("rim", width, height, radius) + ":" + std::to_string(std::lround(drop * 512)), [=] {
    // The face (the panel is convex) covers all of the shadow above the shadow's lower edge moved
    // up by `drop`; the band reaches this much further in, so that no hairline opens there.
    const float UNDER_FACE = 0.02f;
    const Vec3 size{width, height, 0};
    UiShapes shapes;
    // The band stays inside the shadow only where the panel's sides run straight for its height.
    float straightSides = height - 2 * std::clamp(radius, 0.0f, height / 2);
    // With height 1 and radius 0.3 the straight part is 0.4, enough for a drop of 0.1 (0.12 with
    // the overlap). Otherwise the whole panel is drawn.
    if (straightSides < drop + UNDER_FACE) return shapes.RoundedRect({}, size, radius, Color::White()).Build("ShadowRim");
    // The lower half of the outline, left to right: the bottom-left and bottom-right arcs.
    std::vector<Vec3> outline = RoundedOutline({}, size, radius, radius);
    // Skips the 14 points of the two top corners.
    std::vector<Vec3> lower(outline.begin() + 2 * (CORNER_SEGMENTS + 1), outline.end());
    const Vec3 up{0, drop + UNDER_FACE, 0};
    for (size_t i = 0; i + 1 < lower.size(); ++i)
      shapes.Polygon({lower[i], lower[i + 1], lower[i + 1] + up, lower[i] + up}, Color::White());
    return shapes.Build("ShadowRim");
  });
}

MeshPtr UiShapes::UnitPanel(float radius, float scaleX, float scaleY) {
  // Dividing by the scale cancels the later stretch: radius 0.3 at scale (3, 1) gives 0.1 and 0.3,
  // both 0.3 once scaled. A scale near zero takes 0.5 instead of dividing by it.
  float rx = scaleX > 1e-4f ? radius / scaleX : 0.5f, ry = scaleY > 1e-4f ? radius / scaleY : 0.5f;
  return Cached(Key("unit", rx, ry, 0), [=] {
    return UiShapes().RoundedRect({}, {1, 1, 0}, rx, ry, Color::White()).Build("UnitPanel");
  });
}

MaterialPtr UiShapes::Material() {
  static const MaterialPtr shared = Tinted("UiShapes", Color::White());
  return shared;
}

MaterialPtr UiShapes::Tinted(const std::string& name, const Color& color) {
  // One material per name and colour for the run: renderers that share it batch into one draw,
  // and a widget that recolours its part gets the renderer's own instance.
  static std::map<std::string, MaterialPtr> shared;
  char rgba[40];
  std::snprintf(rgba, sizeof rgba, "|%.4f|%.4f|%.4f|%.4f", color.r, color.g, color.b, color.a);
  // A new key inserts a null pointer, and the reference lets the block below fill it in place.
  MaterialPtr& m = shared[name + rgba];
  if (!m) {
    // The mr:: is needed because inside this class Material names the member function.
    m = mr::Material::Create(name, color, Shader::Unlit);
    m->SetBlendMode(BlendMode::Fade);
  }
  return m;
}

// The scale is first taken from sizeOf, if set, and then read back, so a change there is handled
// in the same call.
void RoundedPanel::Refresh() {
  if (GameObject* other = sizeOf.Get()) {
    GetTransform().SetLocalScale(other->transform.LocalScale() + grow);
  }
  // The panel is often the child of the object a layout or a widget stretches.
  Vec3 scale = GetTransform().LocalScale();
  if (const Transform* parent = GetTransform().Parent(); parent && stretchedByParent) {
    // Counts the direct parent's scale only, not that of objects further up.
    scale = Vec3::Scale(scale, parent->LocalScale());
  }
  // Spares the key and cache lookup in frames where nothing was resized. A change of radius alone
  // does not get past this line.
  if (scale == shaped) return;
  shaped = scale;
  if (auto* renderer = GetGameObject()->GetComponent<MeshRenderer>()) {
    // A mirrored object has a negative scale, but the radii need its size without the sign.
    renderer->SetMesh(UiShapes::UnitPanel(radius, std::fabs(scale.x), std::fabs(scale.y)));
  }
}

GameObject* UiPart(const std::string& name, Transform* parent, const MeshPtr& mesh, const MaterialPtr& material,
                   const Vec3& position, const Vec3& scale) {
  GameObject* part = GameObject::Create(name, parent);
  part->SetLayer(Layers::UI);
  part->transform.SetLocalPosition(position);
  part->transform.SetLocalScale(scale);
  // A null mesh leaves a part without a renderer, which can still serve as a parent for others.
  if (mesh) part->AddComponent<MeshRenderer>()->Set(mesh, material);
  return part;
}

}  // namespace mr
