#include "engine/render/static_batches.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/render/frustum.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"

namespace mr {
namespace {

/// The ground-plane directions of the four orders.
const float ORDER_X[StaticBatches::ORDERS] = {0, 0, 1, -1};
const float ORDER_Z[StaticBatches::ORDERS] = {1, -1, 0, 0};

/// Opaque and depth-writing: its triangles can be drawn in any order, so they can be merged.
bool Mergeable(const Material& m) {
  return m.EffectiveRenderQueue() <= RenderQueue::TRANSPARENT_THRESHOLD && m.ZWrite() && m.SrcBlend() == 1 &&
         m.DstBlend() == 0;
}

/// Whether every material of the renderer can be merged (otherwise it is drawn on its own).
bool Mergeable(const MeshRenderer& r) {
  const Mesh* mesh = r.GetMesh().get();
  if (!mesh || mesh->SubMeshCount() == 0 || r.SharedMaterials().empty()) return false;
  for (const MaterialPtr& m : r.SharedMaterials()) {
    if (m && !Mergeable(*m)) return false;
  }
  return true;
}

/// A renderer's part in one merged mesh: one sub-mesh of its mesh.
struct Member {
  const MeshRenderer* renderer;
  uint32_t subMesh;
  int cellX, cellZ;
  Vec3 center;
};

/// How much a placement stretches its mesh at most.
float LongestAxis(const Mat4& m) {
  float x = m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2];
  float y = m.m[4] * m.m[4] + m.m[5] * m.m[5] + m.m[6] * m.m[6];
  float z = m.m[8] * m.m[8] + m.m[9] * m.m[9] + m.m[10] * m.m[10];
  return std::sqrt(std::max(x, std::max(y, z)));
}

/// Normals move with the inverse transpose of the placement (exact for rotations and scales).
Vec3 MoveNormal(const Mat4& inverse, const Vec3& n) {
  Vec3 out{inverse.m[0] * n.x + inverse.m[1] * n.y + inverse.m[2] * n.z,
           inverse.m[4] * n.x + inverse.m[5] * n.y + inverse.m[6] * n.z,
           inverse.m[8] * n.x + inverse.m[9] * n.y + inverse.m[10] * n.z};
  float length = out.Magnitude();
  return length > 1e-12f ? out / length : n;
}

}  // namespace

StaticBatches::StaticBatches() = default;
StaticBatches::~StaticBatches() = default;

bool StaticBatches::Stale() {
  bool stale = builtVersion != RenderRegistry::StaticVersion();
  for (Transform* t : moves.TakeMoved()) {
    if (members.count(t)) {
      stale = true;
    } else {
      moves.Unwatch(*t);  // a renderer that left, or one an earlier system watched
    }
  }
  for (const auto& [mesh, version] : sources)
    stale = stale || mesh->Version() != version;
  for (const Group& g : groups)
    stale = stale || !Mergeable(*g.material);
  return stale;
}

void StaticBatches::Update() {
  if (Stale()) Rebuild();
}

void StaticBatches::Rebuild() {
  ++rebuilds;
  builtVersion = RenderRegistry::StaticVersion();
  groups.clear();
  loose.clear();
  sources.clear();
  members.clear();

  // The members of each merged mesh, by layer and material.
  std::map<std::pair<int, const Material*>, std::vector<Member>> byGroup;
  std::map<const Material*, MaterialPtr> keep;
  std::map<const Mesh*, uint64_t> meshes;
  for (MeshRenderer* r : RenderRegistry::StaticRenderers()) {
    if (!Mergeable(*r)) {
      loose.push_back(r);
      continue;
    }
    Transform& t = r->GetTransform();
    if (!moves.Watches(t)) moves.Watch(t);
    members.insert(&t);
    const Mesh& mesh = *r->GetMesh();
    meshes[&mesh] = mesh.Version();
    Bounds bounds = r->WorldBounds();
    Member member{r, 0, static_cast<int>(std::floor(bounds.center.x / CELL)),
                  static_cast<int>(std::floor(bounds.center.z / CELL)), bounds.center};
    const auto& materials = r->SharedMaterials();
    uint32_t lastSub = static_cast<uint32_t>(mesh.SubMeshCount() - 1);
    for (size_t i = 0; i < materials.size(); ++i) {
      if (!materials[i]) continue;
      member.subMesh = std::min<uint32_t>(static_cast<uint32_t>(i), lastSub);
      byGroup[{r->GetGameObject()->Layer(), materials[i].get()}].push_back(member);
      keep[materials[i].get()] = materials[i];
    }
  }
  sources.assign(meshes.begin(), meshes.end());

  for (auto& [key, list] : byGroup) {
    Group g;
    g.layer = key.first;
    g.material = keep[key.second];
    // Cells in a fixed order (by their coordinates), each with its members.
    std::map<std::pair<int, int>, std::vector<const Member*>> cellMembers;
    for (const Member& m : list)
      cellMembers[{m.cellZ, m.cellX}].push_back(&m);
    std::vector<std::pair<int, int>> coords;

    // Every member's vertices once, in world space.
    std::vector<Vertex> vertices;
    std::vector<std::vector<uint32_t>> memberIndices(list.size());
    std::vector<int32_t> remap;
    for (size_t i = 0; i < list.size(); ++i) {
      const Member& m = list[i];
      const Mesh& mesh = *m.renderer->GetMesh();
      const Mat4& world = m.renderer->WorldMatrix();
      Mat4 inverse = world.InverseAffine();
      const SubMesh& sub = mesh.SubMeshes()[m.subMesh];
      remap.assign(mesh.Vertices().size(), -1);
      auto& out = memberIndices[i];
      out.reserve(sub.indexCount);
      for (uint32_t k = sub.indexStart; k < sub.indexStart + sub.indexCount; ++k) {
        uint32_t source = mesh.Indices()[k];
        if (remap[source] < 0) {
          Vertex v = mesh.Vertices()[source];
          v.position = world.MultiplyPoint(v.position);
          v.normal = MoveNormal(inverse, v.normal);
          remap[source] = static_cast<int32_t>(vertices.size());
          vertices.push_back(v);
        }
        out.push_back(static_cast<uint32_t>(remap[source]));
      }
      // Small triangles first: an object's details stand in front of its big faces (windows on
      // walls, markings on the road), which are then not shaded where the details hide them.
      size_t triangles = out.size() / 3;
      std::vector<std::pair<float, uint32_t>> byArea(triangles);
      for (size_t t = 0; t < triangles; ++t) {
        const Vec3& a = vertices[out[3 * t]].position;
        const Vec3& b = vertices[out[3 * t + 1]].position;
        const Vec3& c = vertices[out[3 * t + 2]].position;
        byArea[t] = {Vec3::Cross(b - a, c - a).SqrMagnitude(), static_cast<uint32_t>(t)};
      }
      std::stable_sort(byArea.begin(), byArea.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
      std::vector<uint32_t> sorted;
      sorted.reserve(out.size());
      for (const auto& [area, t] : byArea)
        sorted.insert(sorted.end(), out.begin() + 3 * t, out.begin() + 3 * t + 3);
      out.swap(sorted);
    }

    for (auto& [coord, inCell] : cellMembers) {
      Cell cell;
      bool first = true;
      for (const Member* m : inCell) {
        cell.largestTriangle = std::max(
            cell.largestTriangle, m->renderer->GetMesh()->LargestTriangle() * LongestAxis(m->renderer->WorldMatrix()));
        Bounds b = m->renderer->WorldBounds();
        if (first) {
          cell.bounds = b;
        } else {
          cell.bounds.Encapsulate(b);
        }
        first = false;
      }
      if (g.cells.empty()) {
        g.bounds = cell.bounds;
      } else {
        g.bounds.Encapsulate(cell.bounds);
      }
      g.cells.push_back(cell);
      coords.push_back(coord);
    }

    // Each order: cells near to far along its direction (rows across it kept together), and
    // within a cell its members near to far.
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    std::vector<std::vector<const Member*>> cellLists;
    for (auto& [coord, inCell] : cellMembers)
      cellLists.push_back(inCell);
    for (int o = 0; o < ORDERS; ++o) {
      std::vector<uint32_t>& order = g.order[o];
      order.resize(g.cells.size());
      for (uint32_t c = 0; c < order.size(); ++c)
        order[c] = c;
      auto rank = [&](uint32_t c) {
        int x = coords[c].second, z = coords[c].first;
        int along = static_cast<int>(ORDER_X[o]) * x + static_cast<int>(ORDER_Z[o]) * z;
        int across = ORDER_X[o] != 0 ? z : x;
        return std::make_pair(along, across);
      };
      std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return rank(a) < rank(b); });
      uint32_t start = static_cast<uint32_t>(indices.size());
      for (uint32_t c : order) {
        Cell& cell = g.cells[c];
        cell.first[o] = static_cast<uint32_t>(indices.size()) - start;
        std::vector<const Member*> sorted = cellLists[c];
        std::stable_sort(sorted.begin(), sorted.end(), [&](const Member* a, const Member* b) {
          return ORDER_X[o] * a->center.x + ORDER_Z[o] * a->center.z <
                 ORDER_X[o] * b->center.x + ORDER_Z[o] * b->center.z;
        });
        for (const Member* m : sorted) {
          const auto& mine = memberIndices[static_cast<size_t>(m - list.data())];
          indices.insert(indices.end(), mine.begin(), mine.end());
        }
        cell.count[o] = static_cast<uint32_t>(indices.size()) - start - cell.first[o];
      }
      subMeshes.push_back({start, static_cast<uint32_t>(indices.size()) - start});
    }
    g.mesh = std::make_shared<Mesh>("Static " + g.material->Name());
    g.mesh->SetGeometry(std::move(vertices), std::move(indices), std::move(subMeshes));
    groups.push_back(std::move(g));
  }
}

void StaticBatches::Gather(const Frustum& frustum, uint32_t mask, const Vec3& position, const Vec3& forward,
                           std::vector<Range>& out) const {
  // The order whose direction is nearest the camera's view across the ground.
  int best = 0;
  float bestDot = -2;
  for (int o = 0; o < ORDERS; ++o) {
    float d = ORDER_X[o] * forward.x + ORDER_Z[o] * forward.z;
    if (d > bestDot) {
      bestDot = d;
      best = o;
    }
  }
  struct Run {
    uint32_t first, end;
    float depth, farDepth, largestTriangle;
  };
  std::vector<Run> runs;
  for (const Group& g : groups) {
    if (!Layers::InMask(g.layer, mask) || !frustum.Sees(g.bounds)) continue;
    runs.clear();
    const uint32_t gap = 3 * GAP_TRIANGLES;
    for (uint32_t c : g.order[best]) {
      const Cell& cell = g.cells[c];
      if (cell.count[best] == 0 || !frustum.Sees(cell.bounds)) continue;
      float centre = Vec3::Dot(cell.bounds.center - position, forward), radius = cell.bounds.Extents().Magnitude();
      float depth = centre - radius, farDepth = centre + radius;
      uint32_t first = cell.first[best], end = first + cell.count[best];
      if (!runs.empty() && first - runs.back().end <= gap) {
        runs.back().end = end;
        runs.back().depth = std::min(runs.back().depth, depth);
        runs.back().farDepth = std::max(runs.back().farDepth, farDepth);
        runs.back().largestTriangle = std::max(runs.back().largestTriangle, cell.largestTriangle);
      } else {
        runs.push_back({first, end, depth, farDepth, cell.largestTriangle});
      }
    }
    // Too many ranges: the nearest ones join up first, drawing the cells between them.
    while (runs.size() > static_cast<size_t>(MAX_RANGES)) {
      size_t join = 0;
      uint32_t smallest = UINT32_MAX;
      for (size_t i = 0; i + 1 < runs.size(); ++i) {
        uint32_t between = runs[i + 1].first - runs[i].end;
        if (between < smallest) {
          smallest = between;
          join = i;
        }
      }
      // The cells between are out of view: what they hold draws no pixel.
      runs[join].end = runs[join + 1].end;
      runs[join].depth = std::min(runs[join].depth, runs[join + 1].depth);
      runs[join].farDepth = std::max(runs[join].farDepth, runs[join + 1].farDepth);
      runs[join].largestTriangle = std::max(runs[join].largestTriangle, runs[join + 1].largestTriangle);
      runs.erase(runs.begin() + static_cast<long>(join) + 1);
    }
    const SubMesh& sub = g.mesh->SubMeshes()[static_cast<size_t>(best)];
    for (const Run& r : runs) {
      out.push_back({g.mesh.get(), g.material.get(), g.layer, static_cast<uint32_t>(best), sub.indexStart + r.first,
                     r.end - r.first, r.depth, r.farDepth, r.largestTriangle});
    }
  }
}

}  // namespace mr
