// Easing curves for animation clips: t in [0, 1] to a progress value (0 at the start, 1 at the
// end; Back and Elastic overshoot). Step holds the start value until the end.
#pragma once

namespace mr {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  OutElastic,
  OutBounce,
  Step,
};

/// The eased progress for t (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

}  // namespace mr
