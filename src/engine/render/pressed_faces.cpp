#include "engine/render/pressed_faces.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace mr {
namespace {

/// How far apart two faces may lie and still touch, and how much a rectangle may fall short of
/// what it covers (world units: far below a pixel at any distance the game shows).
constexpr float TOUCH = 1e-3f;
constexpr float SLACK = 1e-4f;

struct Rect {
  float u0, v0, u1, v1;
  bool Holds(float u, float v) const { return u >= u0 - SLACK && u <= u1 + SLACK && v >= v0 - SLACK && v <= v1 + SLACK; }
  bool Overlaps(const Rect& o) const {
    return u0 < o.u1 + SLACK && o.u0 < u1 + SLACK && v0 < o.v1 + SLACK && o.v0 < v1 + SLACK;
  }
};

/// A triangle along an axis, in the coordinates of its plane.
struct Flat {
  uint32_t triangle = 0;
  int axis = -1;  // -1: not along an axis
  int side = 0;   // +1 or -1: which way along it the face turns
  float offset = 0;
  float u[3] = {}, v[3] = {};
  Rect box;
};

Flat Flatten(const PressedFaces::Triangle& t) {
  Flat f;
  Vec3 n = Vec3::Cross(t.b - t.a, t.c - t.a);
  float length = n.Magnitude();
  if (length < 1e-9f) return f;
  const float along[3] = {n.x, n.y, n.z};
  // Upright faces only (along x or z): faces along y lie on the ground or under a roof's edge,
  // and the camera always looks down on them.
  for (int k : {0, 2}) {
    if (std::fabs(along[k]) >= (1 - 1e-5f) * length) f.axis = k;
  }
  if (f.axis < 0) return f;
  auto coord = [](const Vec3& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; };
  const Vec3* corners[3] = {&t.a, &t.b, &t.c};
  f.offset = coord(t.a, f.axis);
  for (const Vec3* p : corners) {
    if (std::fabs(coord(*p, f.axis) - f.offset) > SLACK) {
      f.axis = -1;
      return f;
    }
  }
  f.side = along[f.axis] > 0 ? 1 : -1;
  int ku = (f.axis + 1) % 3, kv = (f.axis + 2) % 3;
  for (int i = 0; i < 3; ++i) {
    f.u[i] = coord(*corners[i], ku);
    f.v[i] = coord(*corners[i], kv);
  }
  f.box = {std::min({f.u[0], f.u[1], f.u[2]}), std::min({f.v[0], f.v[1], f.v[2]}), std::max({f.u[0], f.u[1], f.u[2]}),
           std::max({f.v[0], f.v[1], f.v[2]})};
  return f;
}

/// Which corners of its box a triangle's corners are (bits: low-low, high-low, low-high,
/// high-high); 0 when one of them is none.
int BoxCorners(const Flat& f) {
  int mask = 0;
  for (int i = 0; i < 3; ++i) {
    bool lowU = std::fabs(f.u[i] - f.box.u0) <= SLACK, highU = std::fabs(f.u[i] - f.box.u1) <= SLACK;
    bool lowV = std::fabs(f.v[i] - f.box.v0) <= SLACK, highV = std::fabs(f.v[i] - f.box.v1) <= SLACK;
    if (!(lowU || highU) || !(lowV || highV)) return 0;
    mask |= 1 << ((highU ? 1 : 0) + (highV ? 2 : 0));
  }
  return mask;
}

int64_t Quantised(float value, float step) { return static_cast<int64_t>(std::floor(value / step + 0.5f)); }

/// The edges of the grid that Covers checks, kept between calls.
struct Grid {
  std::vector<float> us, vs;
};

/// Whether the rectangles `near` of `rects` together cover `box`: every cell of the grid their
/// edges make over it.
bool Covers(const std::vector<Rect>& rects, const std::vector<uint32_t>& near, const Rect& box, Grid& grid) {
  for (uint32_t i : near) {
    const Rect& r = rects[i];
    if (r.Holds(box.u0, box.v0) && r.Holds(box.u1, box.v1)) return true;
  }
  // Rectangles of less area than the box cannot cover it (a wall behind a few window frames).
  double area = 0;
  for (uint32_t i : near) {
    const Rect& r = rects[i];
    area += std::max(0.0f, std::min(r.u1, box.u1) - std::max(r.u0, box.u0) + 2 * SLACK) *
            std::max(0.0f, std::min(r.v1, box.v1) - std::max(r.v0, box.v0) + 2 * SLACK);
  }
  if (area < static_cast<double>(box.u1 - box.u0) * static_cast<double>(box.v1 - box.v0)) return false;
  std::vector<float>& us = grid.us;
  std::vector<float>& vs = grid.vs;
  us.assign({box.u0, box.u1});
  vs.assign({box.v0, box.v1});
  for (uint32_t i : near) {
    const Rect& r = rects[i];
    for (float u : {r.u0, r.u1}) {
      if (u > box.u0 && u < box.u1) us.push_back(u);
    }
    for (float v : {r.v0, r.v1}) {
      if (v > box.v0 && v < box.v1) vs.push_back(v);
    }
  }
  std::sort(us.begin(), us.end());
  std::sort(vs.begin(), vs.end());
  for (size_t a = 0; a + 1 < us.size(); ++a) {
    for (size_t b = 0; b + 1 < vs.size(); ++b) {
      float u = (us[a] + us[a + 1]) / 2, v = (vs[b] + vs[b + 1]) / 2;
      bool held = std::any_of(near.begin(), near.end(), [&](uint32_t i) { return rects[i].Holds(u, v); });
      if (!held) return false;
    }
  }
  return true;
}

int64_t PlaneKey(int axis, int side, int64_t offset) { return (offset * 3 + axis) * 2 + (side > 0 ? 1 : 0); }

}  // namespace

std::vector<bool> PressedFaces::Find(const std::vector<Triangle>& triangles) {
  std::vector<Flat> flats;
  flats.reserve(triangles.size());
  for (uint32_t i = 0; i < triangles.size(); ++i) {
    Flat f = Flatten(triangles[i]);
    if (f.axis < 0) continue;
    f.triangle = i;
    flats.push_back(f);
  }

  // The rectangles each plane's faces cover: two triangles that are the halves of one box, cut
  // along one of its diagonals (each lacks the corner opposite the other's missing one).
  struct Half {
    int64_t plane;
    std::array<int64_t, 4> box;  // its corners, to a fraction of the slack
    int corners;
    uint32_t flat;
  };
  std::vector<Half> halves;
  halves.reserve(flats.size());
  for (uint32_t i = 0; i < flats.size(); ++i) {
    const Flat& f = flats[i];
    int corners = BoxCorners(f);
    if (corners == 0 || std::popcount(static_cast<unsigned>(corners)) != 3) continue;
    std::array<int64_t, 4> box = {Quantised(f.box.u0, SLACK / 4), Quantised(f.box.v0, SLACK / 4),
                                  Quantised(f.box.u1, SLACK / 4), Quantised(f.box.v1, SLACK / 4)};
    halves.push_back({PlaneKey(f.axis, f.side, Quantised(f.offset, TOUCH)), box, corners, i});
  }
  std::sort(halves.begin(), halves.end(), [](const Half& a, const Half& b) {
    return a.plane != b.plane ? a.plane < b.plane : a.box < b.box;
  });
  // The rectangles of all planes, plane by plane and within a plane by their low u; each plane
  // keeps its widest one's width: the ones that can reach a box start no further back than that.
  struct Plane {
    int64_t key;
    uint32_t first, end;
    float widest;
  };
  std::vector<Rect> rects;
  std::vector<Plane> planes;
  for (size_t a = 0; a < halves.size();) {
    size_t b = a;
    int missing = 0;  // the corners that some half lacks
    while (b < halves.size() && halves[b].plane == halves[a].plane && halves[b].box == halves[a].box)
      missing |= 0xF & ~halves[b++].corners;
    // Low-low and high-high are opposite corners, as are high-low and low-high.
    if ((missing & 0x9) == 0x9 || (missing & 0x6) == 0x6) {
      if (planes.empty() || planes.back().key != halves[a].plane) {
        auto at = static_cast<uint32_t>(rects.size());
        planes.push_back({halves[a].plane, at, at, 0});
      }
      const Rect& box = flats[halves[a].flat].box;
      rects.push_back(box);
      planes.back().end = static_cast<uint32_t>(rects.size());
      planes.back().widest = std::max(planes.back().widest, box.u1 - box.u0);
    }
    a = b;
  }
  for (const Plane& plane : planes)
    std::sort(rects.begin() + plane.first, rects.begin() + plane.end,
              [](const Rect& x, const Rect& y) { return x.u0 < y.u0; });

  std::vector<bool> pressed(triangles.size(), false);
  std::vector<uint32_t> near;
  Grid grid;
  for (const Flat& f : flats) {
    int64_t offset = Quantised(f.offset, TOUCH);
    // The other side's faces within a touch of this plane, whichever step they were rounded to.
    for (int64_t o = offset - 1; o <= offset + 1 && !pressed[f.triangle]; ++o) {
      int64_t key = PlaneKey(f.axis, -f.side, o);
      auto plane = std::lower_bound(planes.begin(), planes.end(), key, [](const Plane& p, int64_t k) { return p.key < k; });
      if (plane == planes.end() || plane->key != key) continue;
      auto begin = rects.begin() + plane->first, end = rects.begin() + plane->end;
      float from = f.box.u0 - plane->widest - SLACK;
      auto first = std::lower_bound(begin, end, from, [](const Rect& r, float u) { return r.u0 < u; });
      near.clear();
      for (auto r = first; r != end && r->u0 < f.box.u1 + SLACK; ++r) {
        if (r->Overlaps(f.box)) near.push_back(static_cast<uint32_t>(r - rects.begin()));
      }
      if (!near.empty() && Covers(rects, near, f.box, grid)) pressed[f.triangle] = true;
    }
  }
  return pressed;
}

}  // namespace mr
