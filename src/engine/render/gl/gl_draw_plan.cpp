/*
 * Turns a frame's draw commands into an ordered list of steps per camera, all pointing into one
 * shared instance array. Build walks the cameras. For each, PlanCamera groups and sorts the opaque
 * meshes at the head of the command list, adds the sky, then appends the remaining commands in
 * their given order. Some cameras then have neighbouring steps folded together by
 * CombineNeighbours, and the camera chosen for shadows also yields the caster steps from the same
 * groups. Steps keep pointers to the frame's batches and views, so the frame must outlive the plan
 * and stay unchanged while the plan is used.
 */
#include "engine/render/gl/gl_draw_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace mr {
namespace {

/// Opaque instances narrower than this on screen are not drawn.
constexpr float SMALL_FEATURE_PIXELS = 0.75f;
/// Casters thinner than this (world units) go without a shadow.
constexpr float THIN_CASTER = 0.05f;
/// Things at least this long (world units: the ground, the horizon's mesas) are drawn after the
/// rest, whose pixels they mostly do not get.
constexpr float HUGE_EXTENT = 100;

/// Meshes combined into one draw on the CPU stay small: their vertices are placed every frame.
constexpr size_t COMBINE_MESH_VERTICES = 2048;
// Caps what neighbours may add to a combined draw. The step that starts the run is not measured
// against it.
constexpr size_t COMBINE_DRAW_VERTICES = 32768;

/// The squared length of the longest axis of a world matrix: how big the instance is.
float LongestAxis2(const Mat4& m) {
  // The axes are the first three columns of the matrix. The lengths stay squared, which orders
  // them just as well and saves the roots, so thresholds compared with the result must be squared
  // too.
  float x = m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2];
  float y = m.m[4] * m.m[4] + m.m[5] * m.m[5] + m.m[6] * m.m[6];
  float z = m.m[8] * m.m[8] + m.m[9] * m.m[9] + m.m[10] * m.m[10];
  return std::max(x, std::max(y, z));
}

bool Keyword(const Material& m, const char* name) { return m.IsKeywordEnabled(name); }

/// The instance's extents along its three axes, largest first.
void Extents(const Mat4& m, const Vec3& meshSize, float out[3]) {
  out[0] = std::sqrt(m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2]) * std::fabs(meshSize.x);
  out[1] = std::sqrt(m.m[4] * m.m[4] + m.m[5] * m.m[5] + m.m[6] * m.m[6]) * std::fabs(meshSize.y);
  out[2] = std::sqrt(m.m[8] * m.m[8] + m.m[9] * m.m[9] + m.m[10] * m.m[10]) * std::fabs(meshSize.z);
  // Three compare-and-swaps sort three values: 1, 2, 3 becomes 2, 1, 3, then 2, 3, 1, then 3, 2,
  // 1. Callers rely on the middle one being at index 1 and the thinnest at index 2.
  if (out[0] < out[1]) std::swap(out[0], out[1]);
  if (out[1] < out[2]) std::swap(out[1], out[2]);
  if (out[0] < out[1]) std::swap(out[0], out[1]);
}

}  // namespace

bool GlDrawPlan::IsOpaque(const DrawBatch& b) {
  const Material* m = b.material;
  return m && b.queue <= RenderQueue::TRANSPARENT_THRESHOLD && m->ZWrite() && m->SrcBlend() == 1 && m->DstBlend() == 0;
}

bool GlDrawPlan::CanMerge(const DrawBatch& a, const DrawBatch& b) {
  // This comes before the merged test, so a merged batch still matches itself, though no other
  // batch.
  if (&a == &b) return true;
  if (a.mesh != b.mesh || a.subMesh != b.subMesh || a.queue != b.queue || a.merged || b.merged) return false;
  const Material* x = a.material;
  const Material* y = b.material;
  if (!x || !y) return false;
  if (x == y) return true;
  if (x->GetShader() != y->GetShader() || x->GetTexture().get() != y->GetTexture().get()) return false;
  if (x->SrcBlend() != y->SrcBlend() || x->DstBlend() != y->DstBlend() || x->ZWrite() != y->ZWrite()) return false;
  bool alphaTest = Keyword(*x, "_ALPHATEST_ON");
  if (alphaTest != Keyword(*y, "_ALPHATEST_ON")) return false;
  // The cutoff separates batches only while alpha testing is on. With it off, differing values do
  // not prevent sharing a draw.
  if (alphaTest && x->GetFloat("_Cutoff") != y->GetFloat("_Cutoff")) return false;
  return Keyword(*x, "_ALPHAPREMULTIPLY_ON") == Keyword(*y, "_ALPHAPREMULTIPLY_ON");
}

// The test is the same for both batches, so passing one batch twice asks whether it qualifies at
// all; CombineNeighbours uses it that way. Meshes, colours and emission may differ here, and the
// caller checks emission itself.
bool GlDrawPlan::CanCombine(const DrawBatch& a, const DrawBatch& b) {
  auto small = [](const DrawBatch& d) {
    return d.mesh && d.material && !d.merged && d.material->GetShader() == Shader::Unlit && !d.material->GetTexture() &&
           !d.material->IsKeywordEnabled(Material::SHADOW_STAND_IN) && !d.mesh->Vertices().empty() &&
           d.mesh->Vertices().size() <= COMBINE_MESH_VERTICES && d.subMesh < d.mesh->SubMeshCount();
  };
  // Neighbours in the drawing order: their queues have already placed them.
  if (!small(a) || !small(b)) return false;
  const Material* x = a.material;
  const Material* y = b.material;
  if (x->SrcBlend() != y->SrcBlend() || x->DstBlend() != y->DstBlend() || x->ZWrite() != y->ZWrite()) return false;
  bool alphaTest = Keyword(*x, "_ALPHATEST_ON");
  if (alphaTest != Keyword(*y, "_ALPHATEST_ON")) return false;
  if (alphaTest && x->GetFloat("_Cutoff") != y->GetFloat("_Cutoff")) return false;
  return Keyword(*x, "_ALPHAPREMULTIPLY_ON") == Keyword(*y, "_ALPHAPREMULTIPLY_ON");
}

// Walks the steps once and greedily grows a run from each head. Runs contain only adjacent steps,
// so the drawing order survives.
void GlDrawPlan::CombineNeighbours(GlCameraPlan& plan) {
  plan.parts.clear();
  std::vector<GlDrawStep> steps;
  steps.reserve(plan.steps.size());
  auto emissionOf = [&](const GlDrawStep& s) { return instances[s.first].emission; };
  // The combined draw has a single instance and so a single emission, which the instances of all
  // its steps must therefore share. Their colours may differ.
  auto sameEmission = [&](const GlDrawStep& s, const Color& e) {
    for (uint32_t i = s.first; i < s.first + s.count; ++i)
      if (instances[i].emission != e) return false;
    return true;
  };
  for (size_t i = 0; i < plan.steps.size();) {
    const GlDrawStep& head = plan.steps[i];
    size_t end = i + 1;
    size_t vertices = 0;
    if (head.kind == GlStepKind::Mesh && head.count > 0 && CanCombine(*head.batch, *head.batch) &&
        sameEmission(head, emissionOf(head))) {
      Color emission = emissionOf(head);
      vertices = head.batch->mesh->Vertices().size() * head.count;
      while (end < plan.steps.size()) {
        const GlDrawStep& next = plan.steps[end];
        if (next.kind != GlStepKind::Mesh || next.count == 0 || !CanCombine(*head.batch, *next.batch) ||
            !sameEmission(next, emission))
          break;
        size_t more = next.batch->mesh->Vertices().size() * next.count;
        // With a run at 20000 vertices, a neighbour of 15 instances of 1000 vertices would make
        // 35000, over 32768, so it starts a run of its own. A head that is already over the limit
        // takes no neighbours.
        if (vertices + more > COMBINE_DRAW_VERTICES) break;
        vertices += more;
        ++end;
      }
    }
    // A run of one gains nothing from being combined and is kept as the ordinary step it was.
    if (end - i < 2) {
      steps.push_back(head);
      ++i;
      continue;
    }
    GlDrawStep combined;
    combined.kind = GlStepKind::Combined;
    combined.batch = head.batch;
    combined.first = static_cast<uint32_t>(instances.size());
    combined.count = 1;
    combined.parts = static_cast<uint32_t>(plan.parts.size());
    combined.partCount = static_cast<uint32_t>(end - i);
    instances.push_back({Mat4::Identity(), Color::White(), emissionOf(head)});
    // The original steps are copied into parts, where they still refer to their own ranges of
    // instances, so those instances must stay in the array.
    plan.parts.insert(plan.parts.end(), plan.steps.begin() + static_cast<long>(i),
                      plan.steps.begin() + static_cast<long>(end));
    steps.push_back(combined);
    i = end;
  }
  // The list is replaced only now, because head and next refer into the old one during the walk.
  plan.steps.swap(steps);
}

uint32_t GlDrawPlan::AppendInstances(const RenderFrame& frame, const DrawBatch& batch) {
  uint32_t first = static_cast<uint32_t>(instances.size());
  const Material* m = batch.material;
  Color color = m ? m->GetColor() : Color::White();
  Color emission = m && m->EmissionEnabled() ? m->GetEmissionColor() : Color::Black();
  // The sum is made in size_t so that it cannot wrap at 32 bits where size_t is wider, and the
  // range is cut at the end of the frame's instances.
  size_t end = std::min(frame.instances.size(), static_cast<size_t>(batch.firstInstance) + batch.instanceCount);
  for (size_t i = batch.firstInstance; i < end; ++i)
    instances.push_back({frame.instances[i], color, emission});
  return first;
}

void GlDrawPlan::PlanCamera(const RenderFrame& frame, const CameraView& view, GlCameraPlan& plan, bool shadows) {
  plan.view = &view;
  plan.steps.clear();
  plan.texts.clear();
  const auto& commands = view.commands;
  // The third row of the view matrix is the axis along which depths are measured below.
  const Vec3 forward(view.view(2, 0), view.view(2, 1), view.view(2, 2));
  auto validMesh = [&](const DrawCommand& c) {
    if (c.kind != DrawKind::Mesh || c.index >= frame.batches.size()) return false;
    const DrawBatch& b = frame.batches[c.index];
    if (b.merged) return b.mesh && b.material && b.indexCount > 0;
    return b.mesh && b.material && b.instanceCount > 0 && b.subMesh < b.mesh->SubMeshCount();
  };

  // The opaque meshes at the head of the list, grouped by what can share a draw.
  size_t n = 0;
  groups.clear();
  // The first command that is not an opaque mesh ends this run, and n marks where the second loop
  // takes over. Opaque meshes after that point are not regrouped. Commands with a bad index or
  // nothing to draw are skipped.
  for (; n < commands.size(); ++n) {
    const DrawCommand& c = commands[n];
    if (c.kind != DrawKind::Mesh) break;
    if (c.index >= frame.batches.size()) continue;
    if (!IsOpaque(frame.batches[c.index])) break;
    if (!validMesh(c)) continue;
    const DrawBatch& b = frame.batches[c.index];
    // A merged batch brings its own depth and keeps a largest of 0, so it never counts as huge in
    // the sort.
    float largest = 0, nearest = b.depth;
    if (!b.merged) {
      nearest = std::numeric_limits<float>::max();
      size_t end = std::min(frame.instances.size(), static_cast<size_t>(b.firstInstance) + b.instanceCount);
      for (size_t i = b.firstInstance; i < end; ++i) {
        const Mat4& m = frame.instances[i];
        largest = std::max(largest, LongestAxis2(m));
        nearest = std::min(nearest, Vec3::Dot(Vec3(m.m[12], m.m[13], m.m[14]) - view.position, forward));
      }
    }
    // Comparing with the group's first batch is enough, since members agree on the same set of
    // properties.
    auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return CanMerge(*g.batch, b); });
    if (it == groups.end()) {
      groups.push_back({&b, {&b}, largest, nearest});
    } else {
      it->members.push_back(&b);
      it->largest = std::max(it->largest, largest);
      it->nearest = std::min(it->nearest, nearest);
    }
  }
  // Near things first, so that what they hide is not shaded; the huge (the ground) last.
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    if (a.batch->queue != b.batch->queue) return a.batch->queue < b.batch->queue;
    // Both sides are squared: an instance whose longest axis is 100 has a largest of 10000 and
    // just counts as huge.
    bool hugeA = a.largest >= HUGE_EXTENT * HUGE_EXTENT, hugeB = b.largest >= HUGE_EXTENT * HUGE_EXTENT;
    if (hugeA != hugeB) return hugeB;
    return a.nearest < b.nearest;
  });
  // Pixels per world unit at depth 1 (perspective) or anywhere (orthographic).
  const bool perspective = view.projection.m[11] != 0;
  // With a projection scale of 2 and a viewport 1080 pixels high this is 1080. Something 0.05 wide
  // at depth 100 then covers 0.54 pixels, below the limit of 0.75.
  const float pixelScale = view.projection.m[5] * view.pixelRect.height * 0.5f;
  for (const Group& g : groups) {
    // Within a draw: small things first, near before far.
    instanceScratch.clear();
    // AppendInstances works out the colours, so its output is borrowed from the end of the shared
    // array and then cut off again. The array gets its final entries only after culling and
    // sorting.
    for (const DrawBatch* b : g.members) {
      size_t before = instances.size();
      AppendInstances(frame, *b);
      instanceScratch.insert(instanceScratch.end(), instances.begin() + static_cast<long>(before), instances.end());
      instances.resize(before);
    }
    if (g.batch->merged) {
      // Merged static geometry: one instance, the cells already near to far.
      GlDrawStep step{GlStepKind::Mesh, g.batch, static_cast<uint32_t>(instances.size()), 1, 1, g.batch->farDepth};
      instances.push_back(instanceScratch.front());
      plan.steps.push_back(step);
      continue;
    }
    const Vec3 meshSize = g.batch->mesh->GetBounds().size;
    sortScratch.clear();
    for (uint32_t i = 0; i < instanceScratch.size(); ++i) {
      const Mat4& m = instanceScratch[i].model;
      float depth = Vec3::Dot(Vec3(m.m[12], m.m[13], m.m[14]) - view.position, forward);
      // Things narrower than a pixel on screen (road dashes on the mini-map, far pebbles) are
      // left out: they would only flicker, and every triangle costs the software renderer.
      float extents[3];
      Extents(m, meshSize, extents);
      float onScreen = extents[1] * pixelScale / (perspective ? std::max(depth, 1e-3f) : 1.0f);
      // The middle extent stands for the width, so a long thin strip is judged by its narrow side.
      // In perspective, a thing no farther away than its own longest extent is kept, because the
      // depth of its origin says little about how near its closest part is.
      if (onScreen < SMALL_FEATURE_PIXELS && !(perspective && depth <= extents[0])) continue;
      // Buckets are powers of two of the squared scale: 3 gives 9 and bucket 3, 3.5 gives 12.25
      // and also bucket 3, 4 gives 16 and bucket 4. The lower bound keeps a zero scale out of the
      // logarithm.
      float bucket = std::floor(std::log2(std::max(LongestAxis2(m), 1e-6f)));
      sortScratch.push_back({bucket, depth, i});
    }
    if (sortScratch.empty()) continue;
    std::sort(sortScratch.begin(), sortScratch.end(), [](const Sortable& a, const Sortable& b) {
      if (a.bucket != b.bucket) return a.bucket < b.bucket;
      if (a.depth != b.depth) return a.depth < b.depth;
      // std::sort does not keep equal elements in order, so the index settles ties and the result
      // is repeatable.
      return a.index < b.index;
    });
    GlDrawStep step;
    step.kind = GlStepKind::Mesh;
    step.batch = g.batch;
    step.first = static_cast<uint32_t>(instances.size());
    step.count = static_cast<uint32_t>(sortScratch.size());
    // Taken over the whole group, including instances just left out as too small.
    step.largestScale = std::sqrt(g.largest);
    float reach = meshSize.Magnitude() * 0.5f * step.largestScale + g.batch->mesh->GetBounds().center.Magnitude();
    step.farthest = 0;
    for (const Sortable& s : sortScratch)
      step.farthest = std::max(step.farthest, s.depth + reach);
    for (const Sortable& s : sortScratch)
      instances.push_back(instanceScratch[s.index]);
    plan.steps.push_back(step);
  }
  if (view.clearFlags == CameraClearFlags::Skybox) plan.steps.push_back({GlStepKind::Sky, nullptr, 0, 0});

  // Everything else in the order given; neighbours that can share a draw do.
  for (size_t i = n; i < commands.size(); ++i) {
    const DrawCommand& c = commands[i];
    GlDrawStep* last = plan.steps.empty() ? nullptr : &plan.steps.back();
    switch (c.kind) {
      case DrawKind::Mesh: {
        if (!validMesh(c)) break;
        const DrawBatch& b = frame.batches[c.index];
        uint32_t first = AppendInstances(frame, b);
        float scale = 0;
        for (uint32_t k = first; k < first + b.instanceCount; ++k)
          scale = std::max(scale, LongestAxis2(instances[k].model));
        scale = std::sqrt(scale);
        // Joining needs the new instances to follow directly on the last step's, since a step
        // describes one unbroken range. Looking only at the last step keeps the given order, which
        // blended things depend on.
        if (last && last->kind == GlStepKind::Mesh && last->first + last->count == first && CanMerge(*last->batch, b)) {
          last->count += b.instanceCount;
          last->largestScale = std::max(last->largestScale, scale);
        } else {
          plan.steps.push_back({GlStepKind::Mesh, &b, first, b.instanceCount, scale});
        }
        break;
      }
      case DrawKind::Text:
        if (c.index >= frame.texts.size()) break;
        // Texts are appended only in this case, so consecutive text commands occupy consecutive
        // places and raising the count is enough.
        if (last && last->kind == GlStepKind::Text) {
          ++last->count;
        } else {
          plan.steps.push_back({GlStepKind::Text, nullptr, static_cast<uint32_t>(plan.texts.size()), 1});
        }
        plan.texts.push_back(c.index);
        break;
      case DrawKind::Line:
        if (c.index < frame.lines.size()) plan.steps.push_back({GlStepKind::Line, nullptr, c.index, 1});
        break;
      case DrawKind::Particles:
        if (c.index < frame.particles.size()) plan.steps.push_back({GlStepKind::Particles, nullptr, c.index, 1});
        break;
    }
  }

  // Not on a world camera, whose draws get fog and shadows by their own reach.
  if (view.camera && (view.camera->Orthographic() || !view.camera->DrawsLayer(Layers::DEFAULT))) {
    CombineNeighbours(plan);
  }

  if (!shadows) return;
  // Shadow casters: lit opaque meshes, grouped by mesh whatever their colour.
  shadowSteps.clear();
  std::vector<const DrawBatch*> casters;
  // The casters come from the groups, not the steps, so an instance too small to be drawn for the
  // camera can still cast a shadow.
  for (const Group& g : groups) {
    for (const DrawBatch* b : g.members) {
      if (b->material->GetShader() == Shader::Standard && !Keyword(*b->material, "_ALPHATEST_ON")) {
        casters.push_back(b);
      }
    }
  }
  // Puts equal meshes side by side, so the loop below need only compare with its last step. The
  // serial gives an order that does not depend on memory addresses.
  std::stable_sort(casters.begin(), casters.end(), [](const DrawBatch* a, const DrawBatch* b) {
    if (a->mesh != b->mesh) return a->mesh->Serial() < b->mesh->Serial();
    return a->subMesh < b->subMesh;
  });
  for (const DrawBatch* b : casters) {
    // Paper-thin things (road surfaces, markings, decals) cast no shadow worth drawing.
    const Vec3 meshSize = b->mesh->GetBounds().size;
    uint32_t first = static_cast<uint32_t>(instances.size());
    size_t end = std::min(frame.instances.size(), static_cast<size_t>(b->firstInstance) + b->instanceCount);
    for (size_t i = b->firstInstance; i < end; ++i) {
      float extents[3];
      Extents(frame.instances[i], meshSize, extents);
      // Index 2 is the thinnest extent: a slab of 8 by 20 by 0.02 is dropped. Merged geometry is
      // kept whatever its extents.
      if (b->merged || extents[2] >= THIN_CASTER) {
        instances.push_back({frame.instances[i], Color::White(), Color::Black()});
      }
    }
    uint32_t count = static_cast<uint32_t>(instances.size()) - first;
    if (count == 0) continue;
    GlDrawStep* last = shadowSteps.empty() ? nullptr : &shadowSteps.back();
    // The ranges touch, because nothing but casters is appended during this loop and a caster with
    // no instances left adds nothing.
    if (last && !b->merged && !last->batch->merged && last->batch->mesh == b->mesh &&
        last->batch->subMesh == b->subMesh) {
      last->count += count;
    } else {
      shadowSteps.push_back({GlStepKind::Mesh, b, first, count});
    }
  }
}

GlSkyArea GlDrawPlan::SkyArea(const Mat4& inverseViewProjection) {
  // The view ray under a point of the screen is linear across it (from the near plane to the
  // far one), and so is its height: clip the screen's square where the height turns negative.
  const float cx[4] = {-1, 1, 1, -1}, cy[4] = {-1, -1, 1, 1};
  // For each corner, how much the view ray climbs from the near plane to the far one; negative
  // means it looks below the horizon.
  float up[4];
  for (int i = 0; i < 4; ++i) {
    Vec3 nearPoint = inverseViewProjection.MultiplyPoint(Vec3(cx[i], cy[i], -1));
    Vec3 farPoint = inverseViewProjection.MultiplyPoint(Vec3(cx[i], cy[i], 1));
    up[i] = farPoint.y - nearPoint.y;
  }
  GlSkyArea area;
  for (int i = 0; i < 4; ++i) {
    int j = (i + 1) % 4;
    if (up[i] >= 0) {
      area.x[area.count] = cx[i];
      area.y[area.count] = cy[i];
      ++area.count;
    }
    if ((up[i] >= 0) != (up[j] >= 0)) {
      // The signs differ here, so the divisor is not zero. With heights of -1 at the bottom
      // corners and 3 at the top, the right edge gives t = 0.25 and cuts at y = -0.5. Cutting off
      // a single corner leaves three corners and two cuts, the maximum of five.
      float t = up[i] / (up[i] - up[j]);
      area.x[area.count] = cx[i] + (cx[j] - cx[i]) * t;
      area.y[area.count] = cy[i] + (cy[j] - cy[i]) * t;
      ++area.count;
    }
  }
  return area;
}

void GlDrawPlan::Build(const RenderFrame& frame, int shadowCamera) {
  // Clearing and resizing keep the memory for the next frame. The shadow steps are cleared here as
  // well because PlanCamera touches them only for the shadow camera, and an index of -1 matches
  // none.
  instances.clear();
  shadowSteps.clear();
  cameras.resize(frame.cameras.size());
  for (size_t i = 0; i < frame.cameras.size(); ++i) {
    PlanCamera(frame, frame.cameras[i], cameras[i], static_cast<int>(i) == shadowCamera);
  }
}

}  // namespace mr
