// Marks a look that hides the ground under it from every view above: something opaque that
// stands on the ground with walls from the ground up (a road piece's asphalt between its kerbs, a
// lot's pad, the canyon wall's base). The desert's sand is not drawn there.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace mr {

class Scene;

class PavedGround : public Component {
 public:
  /// The covered rectangle in the object's own frame: centred on it, this wide along x and
  /// this deep along z.
  float width = 0, depth = 0;

  /// A covered rectangle on the ground plane, in world units.
  struct Area {
    float x0, z0, x1, z1;
  };
  /// The paved areas of the scene's objects. A look turned by other than quarter turns, or
  /// leaning, is left out: its box would claim ground that it does not cover.
  static std::vector<Area> In(const Scene& scene);
};

}  // namespace mr
