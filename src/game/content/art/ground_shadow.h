// The shadow a car or an item casts where the renderer draws no shadow map of the sun (a
// software rasteriser cannot afford one): a soft dark oval on the ground under it, which costs a
// handful of pixels. Where the shadow map is drawn the oval is not.
#pragma once

#include "engine/core/game_object.h"

namespace mr {

class GroundShadow {
 public:
  /// Adds the oval under parent (on the ground, at its feet): width across, length along its
  /// forward axis, in world units. Returns its object.
  static GameObject* Add(GameObject& parent, float width, float length);
};

}  // namespace mr
