#include "engine/render/static_batches.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/core/game_object.h"
#include "engine/render/frustum.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/pressed_faces.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_registry.h"

namespace mr {
namespace {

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

/// The facing of a triangle by its winding's normal: an axis when it lies along one (so near that
/// the camera's side of the cell's box decides), otherwise the last.
int FacingOf(const Vec3& normal) {
  float length = normal.Magnitude();
  if (length <= 0) return StaticBatches::FACINGS - 1;
  const float along = 1 - 1e-6f;  // the rest of the normal is under 0.0015 of it
  const float axes[3] = {normal.x, normal.y, normal.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(axes[axis]) >= along * length) return 2 * axis + (axes[axis] > 0 ? 0 : 1);
  }
  return StaticBatches::FACINGS - 1;
}

/// Which of a cell's axis facings turn away from a camera at eye, wherever their faces lie in
/// the box: a face is seen from the side its winding's normal points to.
void FacingAway(const Bounds& box, const Vec3& eye, bool (&behind)[StaticBatches::FACINGS]) {
  // A facing's normal may lean by 0.0015: the camera must be clear of the box by that much of
  // its distance to the box's far side.
  float slack = 0.002f * ((box.center - eye).Magnitude() + box.Extents().Magnitude());
  const Vec3 low = box.Min(), high = box.Max();
  const float eyeAxes[3] = {eye.x, eye.y, eye.z}, lows[3] = {low.x, low.y, low.z}, highs[3] = {high.x, high.y, high.z};
  for (int axis = 0; axis < 3; ++axis) {
    behind[2 * axis] = eyeAxes[axis] < lows[axis] - slack;       // faces along +axis, eye below them all
    behind[2 * axis + 1] = eyeAxes[axis] > highs[axis] + slack;  // faces along -axis, eye above them all
  }
}

/// A renderer's part in one merged mesh: one sub-mesh of its mesh.
struct Member {
  const MeshRenderer* renderer;
  uint32_t subMesh;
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
  bool stale = lost || mergedVersion != RenderRegistry::StaticVersion();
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
  if (Stale()) MergeEnabled();
}

void StaticBatches::MergeEnabled() {
  Merge(RenderRegistry::StaticRenderers());
  mergedVersion = RenderRegistry::StaticVersion();
}

void StaticBatches::MergeAhead(const std::vector<MeshRenderer*>& renderers) { Merge(renderers); }

bool StaticBatches::Matches(const std::vector<MeshRenderer*>& enabled) const {
  if (lost || enabled.size() != merged.size()) return false;
  std::vector<const MeshRenderer*> sorted(enabled.begin(), enabled.end());
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 0; i < sorted.size(); ++i) {
    const MeshRenderer& r = *sorted[i];
    const Merged& m = merged[i];
    if (m.renderer != &r || m.transform != &r.GetTransform() || m.mesh != r.GetMesh().get() ||
        m.layer != r.GetGameObject()->Layer() || r.SharedMaterials().size() != m.materialCount ||
        std::memcmp(m.world.m, r.WorldMatrix().m, sizeof(m.world.m)) != 0) {
      return false;
    }
    for (uint32_t k = 0; k < m.materialCount; ++k) {
      if (r.SharedMaterials()[k].get() != mergedMaterials[m.firstMaterial + k]) return false;
    }
  }
  for (const auto& [mesh, version] : sources) {
    if (mesh->Version() != version) return false;
  }
  for (const Group& g : groups) {
    if (!Mergeable(*g.material)) return false;
  }
  return true;
}

void StaticBatches::Adopt(long mergesBefore) {
  mergedVersion = RenderRegistry::StaticVersion();
  merges += mergesBefore;
  // Their moves since the merge were checked by Matches; a transform made anew where one of the
  // same address was is watched from now on.
  moves.TakeMoved();
  for (const Merged& m : merged) {
    Transform& t = m.renderer->GetTransform();
    if (!moves.Watches(t)) moves.Watch(t);
  }
}

std::vector<const Mesh*> StaticBatches::Meshes() const {
  std::vector<const Mesh*> out;
  for (const Group& g : groups)
    out.push_back(g.mesh.get());
  return out;
}

void StaticBatches::Merge(const std::vector<MeshRenderer*>& renderers) {
  ++merges;
  lost = false;
  groups.clear();
  loose.clear();
  sources.clear();
  members.clear();
  merged.clear();
  mergedMaterials.clear();

  // The members of each merged mesh (by layer and material), by cell.
  struct Cells {
    std::map<std::pair<int, int>, std::vector<Member>> byCell;
    size_t vertices = 0, indices = 0;
  };
  std::map<std::pair<int, const Material*>, Cells> byGroup;
  std::map<const Material*, MaterialPtr> keep;
  std::map<const Mesh*, uint64_t> meshes;
  for (MeshRenderer* r : renderers) {
    Merged record{r,
                  &r->GetTransform(),
                  r->GetMesh().get(),
                  r->GetGameObject()->Layer(),
                  r->WorldMatrix(),
                  static_cast<uint32_t>(mergedMaterials.size()),
                  static_cast<uint32_t>(r->SharedMaterials().size())};
    for (const MaterialPtr& m : r->SharedMaterials())
      mergedMaterials.push_back(m.get());
    merged.push_back(record);
    if (!Mergeable(*r)) {
      loose.push_back(r);
      continue;
    }
    Transform& t = r->GetTransform();
    if (!moves.Watches(t)) moves.Watch(t);
    members.insert(&t);
    const Mesh& mesh = *r->GetMesh();
    meshes[&mesh] = mesh.Version();
    Vec3 center = r->WorldBounds().center;
    std::pair<int, int> cell{static_cast<int>(std::floor(center.z / CELL)),
                             static_cast<int>(std::floor(center.x / CELL))};
    const auto& materials = r->SharedMaterials();
    uint32_t lastSub = static_cast<uint32_t>(mesh.SubMeshCount() - 1);
    for (size_t i = 0; i < materials.size(); ++i) {
      if (!materials[i]) continue;
      uint32_t sub = std::min<uint32_t>(static_cast<uint32_t>(i), lastSub);
      Cells& cells = byGroup[{r->GetGameObject()->Layer(), materials[i].get()}];
      cells.byCell[cell].push_back({r, sub});
      cells.indices += mesh.SubMeshes()[sub].indexCount;
      cells.vertices += std::min<size_t>(mesh.Vertices().size(), mesh.SubMeshes()[sub].indexCount);
      keep[materials[i].get()] = materials[i];
    }
  }
  sources.assign(meshes.begin(), meshes.end());
  std::sort(merged.begin(), merged.end(), [](const Merged& a, const Merged& b) { return a.renderer < b.renderer; });

  std::vector<int32_t> remap;
  struct Triangle {
    int facing;
    float area;
    uint32_t order;  // as the members gave them: ties keep it
    uint32_t a, b, c;
  };
  std::vector<Triangle> triangles;
  for (auto& [key, cells] : byGroup) {
    Group g;
    g.layer = key.first;
    g.material = keep[key.second];
    std::vector<Vertex> vertices;
    vertices.reserve(cells.vertices);
    g.indices.reserve(cells.indices);
    g.areas.reserve(cells.indices / 3);
    // Faces pressed against a neighbour's are left out; the loop below meets the triangles in
    // this same order.
    std::vector<PressedFaces::Triangle> placed;
    placed.reserve(cells.indices / 3);
    for (auto& [coord, list] : cells.byCell) {
      for (const Member& m : list) {
        const Mesh& mesh = *m.renderer->GetMesh();
        const Mat4& world = m.renderer->WorldMatrix();
        const SubMesh& sub = mesh.SubMeshes()[m.subMesh];
        auto at = [&](uint32_t k) { return world.MultiplyPoint(mesh.Vertices()[mesh.Indices()[k]].position); };
        for (uint32_t k = sub.indexStart; k + 2 < sub.indexStart + sub.indexCount; k += 3)
          placed.push_back({at(k), at(k + 1), at(k + 2)});
      }
    }
    const std::vector<bool> pressed = PressedFaces::Find(placed);
    size_t placedIndex = 0;
    for (auto& [coord, list] : cells.byCell) {
      Cell cell;
      cell.first = static_cast<uint32_t>(g.indices.size());
      cell.bounds = list.front().renderer->WorldBounds();
      triangles.clear();
      for (const Member& m : list) {
        const Mesh& mesh = *m.renderer->GetMesh();
        const Mat4& world = m.renderer->WorldMatrix();
        Mat4 inverse = world.InverseAffine();
        cell.bounds.Encapsulate(m.renderer->WorldBounds());
        cell.largestTriangle = std::max(cell.largestTriangle, mesh.LargestTriangle() * LongestAxis(world));
        // The member's vertices in world space, once each.
        const SubMesh& sub = mesh.SubMeshes()[m.subMesh];
        remap.assign(mesh.Vertices().size(), -1);
        auto index = [&](uint32_t source) {
          if (remap[source] < 0) {
            Vertex v = mesh.Vertices()[source];
            const Vec3 p = v.position;
            const float* m = world.m;
            v.position = {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
            v.normal = MoveNormal(inverse, v.normal);
            remap[source] = static_cast<int32_t>(vertices.size());
            vertices.push_back(v);
          }
          return static_cast<uint32_t>(remap[source]);
        };
        for (uint32_t k = sub.indexStart; k + 2 < sub.indexStart + sub.indexCount; k += 3) {
          if (pressed[placedIndex++]) continue;
          Triangle t{0,
                     0,
                     static_cast<uint32_t>(triangles.size()),
                     index(mesh.Indices()[k]),
                     index(mesh.Indices()[k + 1]),
                     index(mesh.Indices()[k + 2])};
          const Vec3& a = vertices[t.a].position;
          Vec3 normal = Vec3::Cross(vertices[t.b].position - a, vertices[t.c].position - a);
          t.area = 0.5f * normal.Magnitude();
          t.facing = FacingOf(normal);
          triangles.push_back(t);
        }
      }
      // By facing, then small first: details hide the faces behind them, and what a far view
      // leaves out of a facing is a prefix.
      std::sort(triangles.begin(), triangles.end(), [](const Triangle& x, const Triangle& y) {
        if (x.facing != y.facing) return x.facing < y.facing;
        return x.area < y.area || (x.area == y.area && x.order < y.order);
      });
      size_t next = 0;
      for (int f = 0; f <= FACINGS; ++f) {
        while (next < triangles.size() && triangles[next].facing < f)
          ++next;
        cell.facingStart[f] = static_cast<uint32_t>(next);
      }
      for (const Triangle& t : triangles) {
        g.indices.insert(g.indices.end(), {t.a, t.b, t.c});
        g.areas.push_back(t.area);
      }
      cell.count = static_cast<uint32_t>(g.indices.size()) - cell.first;
      if (g.cells.empty()) {
        g.bounds = cell.bounds;
      } else {
        g.bounds.Encapsulate(cell.bounds);
      }
      g.cells.push_back(cell);
    }
    g.mesh = std::make_shared<Mesh>("Static " + g.material->Name());
    g.mesh->SetGeometry(std::move(vertices), {}, {});
    groups.push_back(std::move(g));
  }
}

void StaticBatches::Gather(const Frustum& frustum, const View& view, std::vector<Draw>& out,
                           std::vector<uint32_t>& indices) const {
  struct Seen {
    float depth;
    uint32_t cell;
  };
  std::vector<Seen> seen;
  for (const Group& g : groups) {
    if (!Layers::InMask(g.layer, view.cullingMask) || !frustum.Sees(g.bounds)) continue;
    seen.clear();
    for (uint32_t c = 0; c < g.cells.size(); ++c) {
      const Cell& cell = g.cells[c];
      if (frustum.Sees(cell.bounds)) {
        float depth = Vec3::Dot(cell.bounds.center - view.position, view.forward) - cell.bounds.Extents().Magnitude();
        seen.push_back({depth, c});
      }
    }
    if (seen.empty()) continue;
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.depth < b.depth; });
    Draw draw{g.mesh.get(),       g.material.get(),   g.layer, static_cast<uint32_t>(indices.size()), 0,
              seen.front().depth, seen.front().depth, 0};
    for (const Seen& s : seen) {
      const Cell& cell = g.cells[s.cell];
      // A triangle covers pixelsPerUnit^2 * area / distance^2 square pixels at most.
      float smallest = 0;
      if (view.pixelsPerUnit > 0) {
        float nearest = std::max(s.depth, 1e-3f) / view.pixelsPerUnit;
        smallest = DETAIL_PIXELS * nearest * nearest;
      }
      bool behind[FACINGS] = {};
      if (view.leaveOutBackFaces && view.pixelsPerUnit > 0) FacingAway(cell.bounds, view.position, behind);
      const float* areas = g.areas.data() + cell.first / 3;
      for (int f = 0; f < FACINGS; ++f) {
        uint32_t begin = cell.facingStart[f], end = cell.facingStart[f + 1];
        if (begin == end || behind[f]) continue;
        if (smallest > 0) begin = static_cast<uint32_t>(std::lower_bound(areas + begin, areas + end, smallest) - areas);
        indices.insert(indices.end(), g.indices.data() + cell.first + 3 * begin,
                       g.indices.data() + cell.first + 3 * end);
      }
      draw.farDepth = std::max(draw.farDepth, s.depth + 2 * cell.bounds.Extents().Magnitude());
      draw.largestTriangle = std::max(draw.largestTriangle, cell.largestTriangle);
    }
    draw.indexCount = static_cast<uint32_t>(indices.size()) - draw.firstIndex;
    if (draw.indexCount > 0) out.push_back(draw);
  }
}

void StaticBatches::AfterDraw(const RenderBackend& backend) {
  for (Group& g : groups) {
    bool held = backend.Holds(*g.mesh);
    if (!g.released && held) {
      g.mesh->ReleaseGeometry();
      g.released = true;
    } else if (g.released && !held) {
      lost = true;  // the backend dropped its copy: merged again on the next frame
    }
  }
}

}  // namespace mr
