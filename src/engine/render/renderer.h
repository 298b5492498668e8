// The base of everything drawn with materials (mesh renderers, line renderers). A renderer
// takes part in drawing while it is enabled and its object is active; cameras draw it when
// its object's layer is in their culling mask.
//
// Materials: SharedMaterials() are the materials as assigned, possibly shared with other
// renderers. Materials() makes this renderer's own instances of them on first use (once) and
// returns those, so changing their colour touches only this renderer; instances no longer
// batch with the other renderers' shared materials.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"

namespace mr {

class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  const std::vector<MaterialPtr>& SharedMaterials() const { return sharedMaterials; }
  void SetSharedMaterials(std::vector<MaterialPtr> list);
  /// The first shared material, or none.
  MaterialPtr SharedMaterial() const;
  void SetSharedMaterial(MaterialPtr material);
  /// This renderer's own material instances (made on first call).
  const std::vector<MaterialPtr>& Materials();
  /// The first of Materials(), or none.
  MaterialPtr GetMaterial();
  /// Whether Materials() has made instances.
  bool HasMaterialInstances() const { return instanced; }

  /// Breaks ties between transparent objects in the same queue: higher draws later (on top).
  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int value) { sortingOrder = value; }

  /// World-space bounds of what the renderer draws.
  virtual Bounds WorldBounds() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// What the render system gathers it as (set by the subclass).
  enum class Kind { Mesh, Line, Other };
  Kind kind = Kind::Other;
  std::vector<MaterialPtr> sharedMaterials;
  bool instanced = false;
  int sortingOrder = 0;
  /// Listed with the static renderers (a static mesh renderer) rather than the others.
  bool isStatic = false;
  /// Tells the render system that what a listed static renderer draws changed.
  void Changed() const;
  /// Whether the renderer takes part in drawing (enabled and listed).
  bool Listed() const { return registryIndex >= 0; }

 private:
  friend class RenderSystem;
  friend class RenderRegistry;
  long registryIndex = -1;
  bool listedStatic = false;  // in RenderRegistry::StaticRenderers()
};

}  // namespace mr
