// A small timed effect: grows its object from one scale to another while its "RippleEffect"
// material fades from one colour to another, then destroys the object. Buttons start one on a
// copy of a ripple template where a tap lands.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace mr::ui {

class RippleEffect : public Behaviour {
 public:
  /// Scales are the object's local scale; the duration is in game seconds.
  void StartRippleEffect(const Vec3& fromScale, const Vec3& toScale, const Color& fromColor, const Color& toColor,
                         float duration);
  void LateUpdate() override;

 private:
  Routine Ripple(Vec3 fromScale, Vec3 toScale, Color fromColor, Color toColor, float duration);
  bool finished = false;
};

/// Holds what a ripple is made from, for scenes that spawn ripples.
class RippleEffecter : public Behaviour {
 public:
  Prefab rippleEffectTemplate;
  TexturePtr circleTexture;
};

}  // namespace mr::ui
