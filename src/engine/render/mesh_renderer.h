// Draws a mesh with its materials at its object's transform: material i draws sub-mesh i (a
// mesh with one sub-mesh and several materials is drawn once per material). The world matrix
// and bounds are cached and recomputed only when the transform's version changes.
#pragma once

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace mr {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() { kind = Kind::Mesh; }

  const MeshPtr& GetMesh() const { return mesh; }
  void SetMesh(MeshPtr value);

  /// Shorthand for content: mesh plus one shared material.
  void Set(MeshPtr meshValue, MaterialPtr material);

  Bounds WorldBounds() const override;
  /// The object's local-to-world matrix, cached by transform version.
  const Mat4& WorldMatrix() const;

  /// A static renderer's object does not move (map pieces, scenery): the render system draws it
  /// merged with the static renderers round it, a few draw calls for a whole town. It may still
  /// be switched on and off or moved; each such change costs a merge of every static renderer.
  void SetStatic(bool value);
  bool IsStatic() const { return isStatic; }

 private:
  void Refresh() const;
  MeshPtr mesh;
  mutable uint64_t cachedVersion = 0;
  mutable uint64_t cachedMeshVersion = 0;
  mutable const Mesh* cachedMesh = nullptr;
  mutable Mat4 worldMatrix;
  mutable Bounds worldBounds;
};

}  // namespace mr
