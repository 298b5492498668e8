/*
 * Holds the registry's lists and the material and listing logic shared by all renderers. OnEnable
 * puts a renderer into either the static or the general list and OnDisable takes it out, with
 * registryIndex as its slot there. Changes to a listed static renderer raise the static version,
 * by which the merged batches notice that they are outdated.
 */
#include "engine/render/renderer.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/text_label.h"

namespace mr {

std::vector<Renderer*>& RenderRegistry::Renderers() {
  static std::vector<Renderer*> list;
  return list;
}
std::vector<TextLabel*>& RenderRegistry::Texts() {
  static std::vector<TextLabel*> list;
  return list;
}
std::vector<ParticleSystem*>& RenderRegistry::ParticleSystems() {
  static std::vector<ParticleSystem*> list;
  return list;
}
std::vector<MeshRenderer*>& RenderRegistry::StaticRenderers() {
  static std::vector<MeshRenderer*> list;
  return list;
}
namespace {
uint64_t staticVersion = 1;
}
uint64_t RenderRegistry::StaticVersion() { return staticVersion; }
void RenderRegistry::StaticChanged() { ++staticVersion; }
long& RenderRegistry::IndexOf(Renderer* r) { return r->registryIndex; }
long& RenderRegistry::IndexOf(MeshRenderer* r) { return static_cast<Renderer*>(r)->registryIndex; }
long& RenderRegistry::IndexOf(TextLabel* t) { return t->registryIndex; }
long& RenderRegistry::IndexOf(ParticleSystem* p) { return p->registryIndex; }

Renderer::Renderer() = default;

// Leaves no dangling pointer in the lists; does nothing if the renderer is already unlisted.
Renderer::~Renderer() { OnDisable(); }

void Renderer::Changed() const {
  if (listedStatic) RenderRegistry::StaticChanged();
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> list) {
  sharedMaterials = std::move(list);
  // The next Materials() call then makes instances of the newly assigned materials.
  instanced = false;
  Changed();
}

MaterialPtr Renderer::SharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }

void Renderer::SetSharedMaterial(MaterialPtr material) {
  if (sharedMaterials.empty()) {
    sharedMaterials.push_back(std::move(material));
  } else {
    sharedMaterials[0] = std::move(material);
  }
  instanced = false;
  Changed();
}

const std::vector<MaterialPtr>& Renderer::Materials() {
  if (!instanced) {
    for (MaterialPtr& m : sharedMaterials) {
      // The instance replaces the shared pointer in place, so SharedMaterials() returns the
      // instances from here on. Empty slots stay empty.
      if (m) m = Material::Instantiate(*m);
    }
    instanced = true;
    Changed();
  }
  return sharedMaterials;
}

MaterialPtr Renderer::GetMaterial() {
  const auto& list = Materials();
  return list.empty() ? nullptr : list[0];
}

void Renderer::OnEnable() {
  if (registryIndex >= 0) return;
  if (isStatic && kind == Kind::Mesh) {
    RenderRegistry::Add(RenderRegistry::StaticRenderers(), static_cast<MeshRenderer*>(this), registryIndex);
    // Remembers which list was joined, so that OnDisable leaves the same one even if isStatic has
    // changed since.
    listedStatic = true;
    RenderRegistry::StaticChanged();
  } else {
    RenderRegistry::Add(RenderRegistry::Renderers(), this, registryIndex);
  }
}

void Renderer::OnDisable() {
  if (listedStatic) {
    // The last entry fills the gap: removing A from A, B, C leaves C, B, and C's index becomes 0.
    RenderRegistry::Remove(RenderRegistry::StaticRenderers(), registryIndex,
                           [](MeshRenderer* r) -> long& { return RenderRegistry::IndexOf(r); });
    listedStatic = false;
    RenderRegistry::StaticChanged();
  } else {
    RenderRegistry::Remove(RenderRegistry::Renderers(), registryIndex,
                           [](Renderer* r) -> long& { return RenderRegistry::IndexOf(r); });
  }
}

}  // namespace mr
