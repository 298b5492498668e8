// Private to the render module: the enabled renderers, labels and particle systems, kept in
// lists as they are enabled and disabled so that gathering a frame never walks the scene.
#pragma once

#include <cstdint>
#include <vector>

namespace mr {

class Renderer;
class TextLabel;
class ParticleSystem;

class MeshRenderer;

class RenderRegistry {
 public:
  /// Enabled renderers, but for the static mesh renderers.
  static std::vector<Renderer*>& Renderers();
  /// Enabled static mesh renderers (drawn merged when the render system can).
  static std::vector<MeshRenderer*>& StaticRenderers();
  /// Increases whenever a static mesh renderer comes, goes or changes its mesh or materials.
  static uint64_t StaticVersion();
  static void StaticChanged();
  static std::vector<TextLabel*>& Texts();
  static std::vector<ParticleSystem*>& ParticleSystems();

  /// Adds item (unless listed) and remembers its slot in index.
  template <class T>
  static void Add(std::vector<T*>& list, T* item, long& index) {
    if (index >= 0) return;
    index = static_cast<long>(list.size());
    list.push_back(item);
  }
  /// Removes item by swapping the last entry into its slot; `indexOf` reads an item's slot.
  template <class T, class IndexOf>
  static void Remove(std::vector<T*>& list, long& index, IndexOf&& indexOf) {
    if (index < 0) return;
    size_t slot = static_cast<size_t>(index);
    if (slot + 1 != list.size()) {
      list[slot] = list.back();
      indexOf(list[slot]) = static_cast<long>(slot);
    }
    list.pop_back();
    index = -1;
  }

  static long& IndexOf(Renderer* r);
  static long& IndexOf(MeshRenderer* r);
  static long& IndexOf(TextLabel* t);
  static long& IndexOf(ParticleSystem* p);
};

}  // namespace mr
