// Object layers (GameObject::Layer(), 0 to 31) and culling masks: a camera draws, and taps
// reach, only objects whose layer bit is in its mask.
#pragma once

#include <cstdint>

namespace mr {

struct Layers {
  static constexpr int DEFAULT = 0;
  static constexpr int TRANSPARENT_FX = 1;
  /// Never hit by tap rays.
  static constexpr int IGNORE_RAYCAST = 2;
  static constexpr int UI = 5;
  static constexpr int MINI_MAP = 8;

  static constexpr uint32_t EVERYTHING = 0xFFFFFFFFu;
  static constexpr uint32_t NOTHING = 0;
  /// The mask with only this layer's bit; 0 for a layer outside 0..31.
  static constexpr uint32_t Mask(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
  static constexpr bool InMask(int layer, uint32_t mask) { return (Mask(layer) & mask) != 0; }
};

}  // namespace mr
