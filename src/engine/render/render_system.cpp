/*
 * Turns lights, cameras and drawable objects into a frame description and hands it to the backend.
 * AfterLateUpdate advances the particles, then either renders at once or marks the frame stale, so
 * that LastFrame and LastFrameStats render on demand. BuildFrame collects the lights, brings the
 * static merge up to date and runs GatherCamera for each camera. That turns what is in view into
 * Items, sorts them by integer keys and writes commands that index arrays shared by the whole
 * frame. The Scratch lists are reused from camera to camera, so gathering must not be nested.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/static_batches.h"
#include "engine/render/text_label.h"

namespace mr {
namespace {

RenderSystem* current = nullptr;

// One thing to draw for one camera, before batching.
struct Item {
  DrawKind kind;
  int queue;
  int sortingOrder;
  float depth;  // along the camera's axis
  uint32_t materialSerial;
  uint32_t meshSerial;
  uint32_t subMesh;
  const void* source;  // MeshRenderer, TextLabel, LineRenderer or ParticleSystem; none when merged
  const Material* material;
  const Mesh* mesh;
  uint32_t firstIndex = 0, indexCount = 0;  // a merged static range
  float farDepth = 0, largestTriangle = 0;
};

// Sort keys: one 64-bit integer per item, so sorting compares integers instead of records.
// Serials are truncated to 20 bits; a clash only costs a batch, as merging compares pointers.
uint64_t QueueBits(int queue) { return static_cast<uint64_t>(std::clamp(queue, 0, 8191)); }

// From the top: 13 bits of queue, 3 of kind, 20 of material, 20 of mesh and 8 of sub-mesh, so
// equal materials and meshes end up adjacent and can share a batch. Sub-meshes from 255 up share a
// key, which emit tolerates because it compares the real sub-mesh number.
uint64_t OpaqueKey(const Item& item) {
  return QueueBits(item.queue) << 51 | static_cast<uint64_t>(item.kind) << 48 |
         static_cast<uint64_t>(item.materialSerial & 0xFFFFF) << 28 |
         static_cast<uint64_t>(item.meshSerial & 0xFFFFF) << 8 |
         static_cast<uint64_t>(std::min<uint32_t>(item.subMesh, 255));
}

// Farther first: the depth's bits, ordered as unsigned integers and inverted.
uint64_t TransparentKey(const Item& item) {
  float depth = item.depth;
  uint32_t bits;
  std::memcpy(&bits, &depth, sizeof bits);
  // Makes float bits sort as unsigned integers: negatives are inverted, the rest get the top bit.
  // Depth 2.0 (0x40000000) becomes 0xC0000000 and 1.0 (0x3F800000) becomes 0xBF800000; the
  // inversion in the return line then gives 0x3FFFFFFF and 0x407FFFFF, so the farther one sorts
  // first.
  bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
  // Shifts the signed order into 16 unsigned bits: -1 becomes 32767 and 0 becomes 32768. It sits
  // above the depth in the key, so within a queue a higher order draws later even when it is
  // farther away.
  uint64_t order = static_cast<uint64_t>(std::clamp(item.sortingOrder + 32768, 0, 65535));
  return QueueBits(item.queue) << 51 | order << 35 | static_cast<uint64_t>(~bits) << 3;
}

}  // namespace

struct RenderSystem::Scratch {
  std::vector<Item> opaque;
  std::vector<Item> transparent;
  std::vector<std::pair<uint64_t, uint32_t>> order;
  std::vector<StaticBatches::Draw> merged;
  std::unique_ptr<StaticBatches> statics = std::make_unique<StaticBatches>();
  /// The merge of a scene being loaded, made before it is switched on.
  std::unique_ptr<StaticBatches> ahead;
  uint64_t aheadScene = 0;  // the serial of the scene prepared for
  // Raw pointers kept between the first and second PrepareScene calls for a scene; cleared once
  // they are merged.
  std::vector<MeshRenderer*> aheadRenderers;
};

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> b)
    : backend(b ? std::move(b) : std::make_unique<NullRenderBackend>()), scratch(std::make_unique<Scratch>()) {
  current = this;
  staticBatching = backend->DrawsEveryFrame();
}

RenderSystem::~RenderSystem() {
  // A newer system may have taken over as current; destroying this one must not clear that.
  if (current == this) current = nullptr;
}

RenderSystem* RenderSystem::Current() { return current; }

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> value) {
  backend = value ? std::move(value) : std::make_unique<NullRenderBackend>();
  // Follows the new backend, replacing whatever SetStaticBatching chose before.
  staticBatching = backend->DrawsEveryFrame();
}

const StaticBatches& RenderSystem::Statics() const { return *scratch->statics; }

// Meant to be called repeatedly until it returns true. For a scene with static renderers the first
// call lists them, the second merges them and the third has the backend prepare the merged meshes.
// Without static batching, or with nothing static to merge, the first call already returns true.
bool RenderSystem::PrepareScene(const Scene& scene) {
  if (!staticBatching) return true;
  Scratch& s = *scratch;
  if (s.aheadScene != scene.Serial()) {
    // A first look only: the merge and the upload come in the next frames, one each, so that
    // no frame of the loading screen takes both.
    s.aheadScene = scene.Serial();
    s.ahead.reset();
    s.aheadRenderers.clear();
    for (GameObject* o : scene.Objects()) {
      if (!o->ActiveInHierarchy()) continue;
      for (MeshRenderer* r : o->GetComponents<MeshRenderer>()) {
        if (r->IsStatic() && r->Enabled()) s.aheadRenderers.push_back(r);
      }
    }
    return s.aheadRenderers.empty();
  }
  if (!s.ahead) {
    s.ahead = std::make_unique<StaticBatches>();
    s.ahead->MergeAhead(s.aheadRenderers);
    s.aheadRenderers.clear();
    return false;
  }
  for (const Mesh* mesh : s.ahead->Meshes())
    backend->Prepare(*mesh);
  return true;
}

// Replaces an outdated merge, either with the one PrepareScene made or by merging the enabled
// static renderers now. The prepared merge gets one chance: it is dropped whether it matched or
// not.
void RenderSystem::UpdateStatics() {
  Scratch& s = *scratch;
  if (!s.statics->Stale()) return;
  Engine* engine = Engine::CurrentOrNull();
  if (s.ahead && engine && engine->ActiveScene().Serial() == s.aheadScene) {
    // The scene prepared for is on: its merge is taken if nothing changed as it woke.
    bool matches = s.ahead->Matches(RenderRegistry::StaticRenderers());
    if (matches) {
      // Carries the merge count over before the swap, so that Statics().Merges() does not fall
      // back. After the swap `ahead` holds the old merge, which the reset below destroys.
      s.ahead->Adopt(s.statics->Merges());
      std::swap(s.statics, s.ahead);
    }
    s.ahead.reset();
    if (matches) return;
  }
  s.statics->MergeEnabled();
}

void RenderSystem::AfterLateUpdate() {
  Engine* engine = Engine::CurrentOrNull();
  float dt = engine ? engine->DeltaTime() : 0;
  // Copy: a particle system could be switched off by nothing here, but stay safe.
  std::vector<ParticleSystem*> systems = RenderRegistry::ParticleSystems();
  for (ParticleSystem* ps : systems)
    ps->Simulate(dt);
  if (backend->DrawsEveryFrame()) {
    Render();
  } else {
    // Nothing is gathered here; the next LastFrame or LastFrameStats call does it, so several
    // unasked frames cost one build at most.
    frameStale = true;
  }
}

void RenderSystem::Render() {
  BuildFrame(frame);
  frameStale = false;
  stats = RenderStats();
  backend->Draw(frame, stats);
  // Has to follow Draw: merged meshes the backend now holds give up their own geometry, and a copy
  // the backend has dropped marks the merge as lost, to be made again.
  if (staticBatching) scratch->statics->AfterDraw(*backend);
}

const RenderStats& RenderSystem::LastFrameStats() {
  // The flag starts out false, so before the first AfterLateUpdate or Render this returns empty
  // statistics.
  if (frameStale) Render();
  return stats;
}

const RenderFrame& RenderSystem::LastFrame() {
  if (frameStale) Render();
  return frame;
}

void RenderSystem::BuildFrame(RenderFrame& out) {
  ++framesBuilt;
  out.Clear();
  out.screenWidth = Device::ScreenWidth();
  out.screenHeight = Device::ScreenHeight();
  bool haveSun = false;
  // Stands unless there is a directional light; the first one found replaces it with its own
  // ambient colour.
  out.ambient = Color(0.4f, 0.4f, 0.4f, 1);
  for (Light* light : Light::AllLights()) {
    FrameLight l;
    l.type = light->type;
    const Transform& t = light->GetTransform();
    l.direction = t.Forward();
    l.position = t.Position();
    l.color = light->color;
    l.intensity = light->intensity;
    l.range = light->range;
    if (light->type == LightType::Directional && !haveSun) {
      out.ambient = light->ambientColor;
      haveSun = true;
      // Lights found as point, directional, point come out as directional, point, point. Further
      // directional lights are appended like the others.
      out.lights.insert(out.lights.begin(), l);  // the sun first
    } else {
      out.lights.push_back(l);
    }
  }
  // Done once, before the cameras, so that they all draw from the same merge.
  if (staticBatching) UpdateStatics();
  for (Camera* camera : Camera::AllCameras())
    GatherCamera(*camera, out);
}

void RenderSystem::GatherCamera(const Camera& camera, RenderFrame& out) {
  CameraView view;
  view.camera = &camera;
  view.view = camera.ViewMatrix();
  view.projection = camera.ProjectionMatrix();
  const Transform& ct = camera.GetTransform();
  view.position = ct.Position();
  view.pixelRect = camera.PixelRect();
  view.clearFlags = camera.ClearFlags();
  view.clearColor = camera.BackgroundColor();
  if (BlurEffect* blur = camera.GetGameObject()->GetComponent<BlurEffect>(); blur && blur->IsActiveAndEnabled()) {
    view.blur = true;
    view.blurIterations = blur->iterations;
    view.blurSpread = blur->blurSpread;
    view.blurKeep = blur->keepPicture;
    view.blurSerial = blur->PictureSerial();
  }
  const Frustum frustum = Frustum::Of(view.projection * view.view);
  const Vec3 camPos = view.position, camForward = ct.Forward();
  const uint32_t mask = camera.CullingMask();
  // Signed distance along the view direction, not the straight-line distance; points behind the
  // camera come out negative.
  auto depthOf = [&](const Vec3& p) { return Vec3::Dot(p - camPos, camForward); };

  std::vector<Item>& opaque = scratch->opaque;
  std::vector<Item>& transparent = scratch->transparent;
  opaque.clear();
  transparent.clear();
  auto place = [&](const Item& item) {
    (item.queue > RenderQueue::TRANSPARENT_THRESHOLD ? transparent : opaque).push_back(item);
  };

  // Places one item per material of a mesh renderer. The view counts a culled renderer once,
  // however many materials it has.
  auto gatherMesh = [&](const MeshRenderer* mr) {
    if (!Layers::InMask(mr->GetGameObject()->Layer(), mask)) return;
    const Mesh* mesh = mr->GetMesh().get();
    if (!mesh || mesh->SubMeshCount() == 0) return;
    Bounds bounds = mr->WorldBounds();
    if (!frustum.Sees(bounds)) {
      ++view.culled;
      return;
    }
    float depth = depthOf(bounds.center);
    const auto& materials = mr->SharedMaterials();
    uint32_t lastSub = static_cast<uint32_t>(mesh->SubMeshCount() - 1);
    for (size_t i = 0; i < materials.size(); ++i) {
      const Material* m = materials[i].get();
      if (!m) continue;
      // Materials beyond the last sub-mesh draw that sub-mesh again: 2 sub-meshes with 3 materials
      // give sub-meshes 0, 1 and 1. An empty material slot draws nothing but still uses up its
      // index.
      uint32_t sub = std::min<uint32_t>(static_cast<uint32_t>(i), lastSub);
      place({DrawKind::Mesh, m->EffectiveRenderQueue(), mr->SortingOrder(), depth, m->Serial(), mesh->Serial(), sub, mr,
             m, mesh});
    }
  };
  // Static renderers: merged ranges and the few that cannot merge, or each on its own.
  if (staticBatching) {
    StaticBatches::View seen{camPos, camForward, mask, 0};
    // Pixels that one world unit covers at distance 1: a vertical projection scale of 1 and a view
    // 720 pixels high give 360. It stays 0 for an orthographic camera, which makes Gather keep
    // small triangles and back faces.
    if (!camera.Orthographic()) seen.pixelsPerUnit = view.projection.m[5] * view.pixelRect.height * 0.5f;
    seen.leaveOutBackFaces = !backend->DrawsBackFaces();
    scratch->merged.clear();
    // Appends to an index array shared by all cameras of the frame, so each draw's firstIndex
    // counts from the start of that array, not from this camera's part.
    scratch->statics->Gather(frustum, seen, scratch->merged, out.mergedIndices);
    for (const StaticBatches::Draw& d : scratch->merged) {
      // The null source marks a merged range; emit tests for it before casting the source to a
      // MeshRenderer.
      Item item{DrawKind::Mesh,
                d.material->EffectiveRenderQueue(),
                0,
                d.depth,
                d.material->Serial(),
                d.mesh->Serial(),
                0,
                nullptr,
                d.material,
                d.mesh};
      item.firstIndex = d.firstIndex;
      item.indexCount = d.indexCount;
      item.farDepth = d.farDepth;
      item.largestTriangle = d.largestTriangle;
      place(item);
    }
    for (const MeshRenderer* mr : scratch->statics->Loose())
      gatherMesh(mr);
  } else {
    for (const MeshRenderer* mr : RenderRegistry::StaticRenderers())
      gatherMesh(mr);
  }
  for (Renderer* r : RenderRegistry::Renderers()) {
    const GameObject* object = r->GetGameObject();
    if (!Layers::InMask(object->Layer(), mask)) continue;
    // A renderer of Kind::Other matches neither branch and is not drawn here.
    if (r->kind == Renderer::Kind::Mesh) {
      gatherMesh(static_cast<MeshRenderer*>(r));
    } else if (r->kind == Renderer::Kind::Line) {
      auto* line = static_cast<LineRenderer*>(r);
      if (line->SegmentCount() == 0) continue;
      Bounds bounds = line->WorldBounds();
      if (!frustum.Sees(bounds)) {
        ++view.culled;
        continue;
      }
      const Material* m = line->SharedMaterial().get();
      // A line without a material still gets drawn, sorted among the transparent items.
      int queue = m ? m->EffectiveRenderQueue() : RenderQueue::TRANSPARENT;
      place({DrawKind::Line, queue, r->SortingOrder(), depthOf(bounds.center), m ? m->Serial() : 0, 0, 0, line, m,
             nullptr});
    }
  }
  for (TextLabel* label : RenderRegistry::Texts()) {
    if (!Layers::InMask(label->GetGameObject()->Layer(), mask) || label->Glyphs().empty()) continue;
    Bounds bounds = label->WorldBounds();
    if (!frustum.Sees(bounds)) {
      ++view.culled;
      continue;
    }
    place({DrawKind::Text, label->RenderQueueValue(), label->SortingOrder(), depthOf(bounds.center), 0, 0, 0, label,
           nullptr, nullptr});
  }
  for (ParticleSystem* ps : RenderRegistry::ParticleSystems()) {
    if (ps->ParticleCount() == 0 || !Layers::InMask(ps->GetGameObject()->Layer(), mask)) continue;
    Bounds bounds = ps->WorldBounds();
    if (!frustum.Sees(bounds)) {
      ++view.culled;
      continue;
    }
    const Material* m = ps->material.get();
    int queue = m ? m->EffectiveRenderQueue() : RenderQueue::TRANSPARENT;
    place({DrawKind::Particles, queue, ps->sortingOrder, depthOf(bounds.center), m ? m->Serial() : 0, 0, 0, ps, m,
           nullptr});
  }

  // A batch of one instance of the item, starting at the next instance.
  auto batchOf = [&](const Item& item) {
    DrawBatch b;
    b.mesh = item.mesh;
    b.subMesh = item.subMesh;
    b.material = item.material;
    b.firstInstance = static_cast<uint32_t>(out.instances.size());
    b.instanceCount = 1;
    b.queue = item.queue;
    return b;
  };
  // Sorts the items by key and appends their draws and commands to the frame. Successive mesh
  // items with the same mesh, material and sub-mesh grow one batch: A, A, B starting at instance 0
  // give batches of 2 instances from 0 and 1 instance from 2.
  auto emit = [&](const std::vector<Item>& items, uint64_t (*key)(const Item&)) {
    auto& order = scratch->order;
    order.clear();
    for (uint32_t i = 0; i < items.size(); ++i)
      order.emplace_back(key(items[i]), i);
    std::sort(order.begin(), order.end());  // ties keep the registry order: stable between frames
    // Points into out.batches, which may move when it grows. Each push there is followed by
    // setting `open` to the new batch or to null, and new code must keep to that.
    DrawBatch* open = nullptr;
    for (const auto& entry : order) {
      const Item& item = items[entry.second];
      switch (item.kind) {
        case DrawKind::Mesh: {
          if (!item.source) {
            // A merged static range: its own draw, already in world space.
            DrawBatch b = batchOf(item);
            b.firstIndex = item.firstIndex;
            b.indexCount = item.indexCount;
            b.merged = true;
            b.depth = item.depth;
            b.farDepth = item.farDepth;
            b.largestTriangle = item.largestTriangle;
            view.commands.push_back({DrawKind::Mesh, static_cast<uint32_t>(out.batches.size())});
            out.batches.push_back(b);
            // The vertices are already in world space, but the batch still needs an instance of
            // its own because batchOf pointed firstInstance at this slot.
            out.instances.push_back(Mat4::Identity());
            break;
          }
          const Mat4& world = static_cast<const MeshRenderer*>(item.source)->WorldMatrix();
          if (open && open->mesh == item.mesh && open->material == item.material && open->subMesh == item.subMesh) {
            ++open->instanceCount;
          } else {
            DrawBatch b = batchOf(item);
            view.commands.push_back({DrawKind::Mesh, static_cast<uint32_t>(out.batches.size())});
            out.batches.push_back(b);
            open = &out.batches.back();
          }
          out.instances.push_back(world);
          continue;  // keeps the batch open
        }
        case DrawKind::Text: {
          const auto* label = static_cast<const TextLabel*>(item.source);
          TextDraw t;
          t.label = label;
          t.model = label->GetTransform().LocalToWorld();
          t.color = label->GetColor();
          // Glyphs without any area, in width or height, are left out of the count.
          uint32_t visible = 0;
          for (const TextGlyph& g : label->Glyphs())
            visible += (g.x1 > g.x0 && g.y1 > g.y0) ? 1 : 0;
          t.glyphCount = visible;
          view.commands.push_back({DrawKind::Text, static_cast<uint32_t>(out.texts.size())});
          out.texts.push_back(t);
          break;
        }
        case DrawKind::Line: {
          const auto* line = static_cast<const LineRenderer*>(item.source);
          LineDraw l;
          l.line = line;
          l.points = line->WorldPositions();
          // Closes the loop by repeating the first point, so 4 points become 5. A single point has
          // nothing to close.
          if (line->Loop() && l.points.size() >= 2) l.points.push_back(l.points.front());
          l.startWidth = line->StartWidth();
          l.endWidth = line->EndWidth();
          l.startColor = line->StartColor();
          l.endColor = line->EndColor();
          l.material = item.material;
          view.commands.push_back({DrawKind::Line, static_cast<uint32_t>(out.lines.size())});
          out.lines.push_back(std::move(l));
          break;
        }
        case DrawKind::Particles: {
          const auto* ps = static_cast<const ParticleSystem*>(item.source);
          ParticleDraw p;
          p.system = ps;
          p.material = item.material;
          p.particleCount = static_cast<uint32_t>(ps->ParticleCount());
          view.commands.push_back({DrawKind::Particles, static_cast<uint32_t>(out.particles.size())});
          out.particles.push_back(p);
          break;
        }
      }
      // Any draw but an instanced mesh ends the open batch; otherwise a later mesh would join it
      // and be drawn ahead of its sorted place.
      open = nullptr;
    }
  };
  // Opaque commands go first, so that transparent items blend over a finished picture.
  emit(opaque, OpaqueKey);
  emit(transparent, TransparentKey);
  out.cameras.push_back(std::move(view));
}

}  // namespace mr
