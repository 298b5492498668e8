/*
 * Computes eased progress with closed formulas that keep no running state, so the same input and
 * settings give the same result. The curves with a setting check the parameter count before
 * assigning, which is what leaves them unchanged on an error. Input is not clamped here, so the
 * caller decides when an animation is over.
 */
#include "game/cars/interpolator.h"

#include <cmath>

#include "engine/core/error.h"

namespace mr {
namespace {

// The single-precision pi of the cosine ease.
constexpr float EASE_PI = 3.1415927f;

}  // namespace

void AccelerateInterpolator::SetParameters(const std::vector<float>& parameters) {
  if (parameters.size() != 1) throw Error("invalid parameter settings for AccelerateInterpolator.");
  factor = parameters[0];
  // Must follow factor, since GetInterpolation uses it as the exponent: factor 1.5 gives t cubed.
  doubleFactor = 2 * factor;
}

float AccelerateInterpolator::GetInterpolation(float input) const {
  if (factor == 1.0f) return input * input;
  return std::pow(input, doubleFactor);
}

void DecelerateInterpolator::SetParameters(const std::vector<float>& parameters) {
  if (parameters.size() != 1) throw Error("invalid parameter settings for DecelerateInterpolator.");
  factor = parameters[0];
}

float DecelerateInterpolator::GetInterpolation(float input) const {
  if (factor == 1.0f) return 1.0f - (1.0f - input) * (1.0f - input);
  return 1.0f - std::pow(1.0f - input, 2 * factor);
}

void AccelerateDecelerateInterpolator::SetParameters(const std::vector<float>& /*parameters*/) {
  throw Error("invalid parameter settings for AccelerateDecelerateInterpolator.");
}

float AccelerateDecelerateInterpolator::GetInterpolation(float input) const {
  // Adding 1 starts the cosine at its minimum: t = 0 gives 0, 0.5 gives 0.5 and 1 gives 1.
  return std::cos((input + 1.0f) * EASE_PI) * 0.5f + 0.5f;
}

void OvershootInterpolator::SetParameters(const std::vector<float>& parameters) {
  if (parameters.size() != 1) throw Error("invalid parameter settings for OvershootInterpolator.");
  tension = parameters[0];
}

float OvershootInterpolator::GetInterpolation(float input) const {
  float s = input - 1.0f;
  // With tension 2, t = 0.5 gives s = -0.5 and 0.25 x (2 - 1.5) + 1 = 1.125.
  return s * s * (tension + s * (tension + 1.0f)) + 1.0f;
}

void BounceInterpolator::SetParameters(const std::vector<float>& /*parameters*/) {
  throw Error("no parameter required for BounceInterpolator");
}

float BounceInterpolator::GetInterpolation(float input) const {
  // Maps 0 to 1 onto -1 to 1; t = 0.25 gives d = -0.5 and a result of 0.75.
  float d = 2.0f * (input - 0.5f);
  return 1.0f - d * d;
}

void ThrottleInterpolator::SetParameters(const std::vector<float>& /*parameters*/) {
  throw Error("no parameter required for ThrottleInterpolator");
}

float ThrottleInterpolator::GetInterpolation(float input) const { return 4.0f * input * input; }

}  // namespace mr
