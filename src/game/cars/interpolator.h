// Easing curves of the car animations: each turns an animation's normalised time t (elapsed /
// duration, not clamped) into a progress value. The turns use the overshoot curve, steering and
// body roll the bounce arch. Curves that take parameters are configured with SetParameters.
#pragma once

#include <vector>

namespace mr {

class Interpolator {
 public:
  virtual ~Interpolator() = default;
  /// Configures the curve; each kind accepts a fixed number of values and raises an error (the
  /// curve unchanged) for any other count.
  virtual void SetParameters(const std::vector<float>& parameters) = 0;
  /// The eased value for normalised time input; never raises.
  virtual float GetInterpolation(float input) const = 0;
};

/// t squared (factor 1), or t to the power 2 x factor.
class AccelerateInterpolator : public Interpolator {
 public:
  AccelerateInterpolator() = default;
  explicit AccelerateInterpolator(float factor) : factor(factor), doubleFactor(2 * factor) {}
  void SetParameters(const std::vector<float>& parameters) override;
  float GetInterpolation(float input) const override;

  float factor = 1;
  float doubleFactor = 2;
};

/// 1 - (1 - t) squared (factor 1), or 1 - (1 - t) to the power 2 x factor.
class DecelerateInterpolator : public Interpolator {
 public:
  DecelerateInterpolator() = default;
  explicit DecelerateInterpolator(float factor) : factor(factor) {}
  void SetParameters(const std::vector<float>& parameters) override;
  float GetInterpolation(float input) const override;

  float factor = 1;
};

/// A cosine ease in and out; takes no parameters.
class AccelerateDecelerateInterpolator : public Interpolator {
 public:
  void SetParameters(const std::vector<float>& parameters) override;
  float GetInterpolation(float input) const override;
};

/// Passes 1 before half time and settles back to exactly 1 at t = 1; with the default tension 2
/// it peaks at about 1.13 at t = 5/9.
class OvershootInterpolator : public Interpolator {
 public:
  OvershootInterpolator() = default;
  explicit OvershootInterpolator(float tension) : tension(tension) {}
  void SetParameters(const std::vector<float>& parameters) override;
  float GetInterpolation(float input) const override;

  float tension = 2;
};

/// A single symmetric arch: 0 at t = 0, 1 at t = 0.5, 0 again at t = 1; takes no parameters.
class BounceInterpolator : public Interpolator {
 public:
  void SetParameters(const std::vector<float>& parameters) override;
  float GetInterpolation(float input) const override;
};

/// 4 t squared (4 at t = 1); takes no parameters.
class ThrottleInterpolator : public Interpolator {
 public:
  void SetParameters(const std::vector<float>& parameters) override;
  float GetInterpolation(float input) const override;
};

}  // namespace mr
