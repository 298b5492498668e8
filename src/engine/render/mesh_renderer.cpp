/*
 * Keeps a mesh's world matrix and bounds for its object, worked out on demand: SetMesh only
 * invalidates the cache, and both getters go through Refresh before they read it.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"

namespace mr {

void MeshRenderer::SetMesh(MeshPtr value) {
  mesh = std::move(value);
  cachedVersion = 0;
  Changed();
}

void MeshRenderer::SetStatic(bool value) {
  if (value == isStatic) return;
  bool listed = Listed();
  if (listed) OnDisable();
  // OnDisable has to run under the old flag and OnEnable under the new one, so the flag changes
  // between them.
  isStatic = value;
  if (listed) OnEnable();
}

void MeshRenderer::Set(MeshPtr meshValue, MaterialPtr material) {
  SetMesh(std::move(meshValue));
  SetSharedMaterials({std::move(material)});
}

void MeshRenderer::Refresh() const {
  const Transform& t = GetTransform();
  uint64_t v = t.Version();
  uint64_t mv = mesh ? mesh->Version() : 0;
  // A moved object, a changed mesh or a different mesh each make the matrix or bounds stale, so
  // all three must match.
  if (v == cachedVersion && mv == cachedMeshVersion && cachedMesh == mesh.get()) return;
  worldMatrix = t.LocalToWorld();
  worldBounds = mesh ? mesh->GetBounds().Transformed(worldMatrix) : Bounds(t.Position(), Vec3::Zero());
  cachedVersion = v;
  cachedMeshVersion = mv;
  cachedMesh = mesh.get();
}

Bounds MeshRenderer::WorldBounds() const {
  Refresh();
  return worldBounds;
}

const Mat4& MeshRenderer::WorldMatrix() const {
  Refresh();
  return worldMatrix;
}

}  // namespace mr
