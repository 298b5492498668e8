#include "game/ui/ripple_effect.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "game/ui/utility.h"

namespace mr::ui {

void RippleEffect::StartRippleEffect(const Vec3& fromScale, const Vec3& toScale, const Color& fromColor,
                                     const Color& toColor, float duration) {
  StartRoutine(Ripple(fromScale, toScale, fromColor, toColor, duration));
}

void RippleEffect::LateUpdate() {
  if (finished) Destroy(GetGameObject());
}

Routine RippleEffect::Ripple(Vec3 fromScale, Vec3 toScale, Color fromColor, Color toColor, float duration) {
  MaterialPtr material;
  if (auto* renderer = GetGameObject()->GetComponent<Renderer>()) {
    material = Utility::FindMaterial(*renderer, "RippleEffect");
  }
  float start = Time::GameTime();
  co_await NextFrame{};
  while (true) {
    // A ripple of no duration is at its end at once.
    float t = duration > 0 ? std::clamp((Time::GameTime() - start) / duration, 0.0f, 1.0f) : 1.0f;
    GetTransform().SetLocalScale(Vec3::Lerp(fromScale, toScale, t));
    if (material) material->SetColor(Color::Lerp(fromColor, toColor, t));
    if (t >= 1) {
      // Destroying the object from inside would end this routine while it still runs; the object
      // goes right after, in the same frame.
      finished = true;
      co_return;
    }
    co_await NextFrame{};
  }
}

}  // namespace mr::ui
