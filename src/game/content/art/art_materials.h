// The few shared materials all of the map's art is drawn with. Colour lives in the meshes' vertex
// colours, so one white material serves every solid look and each distinct mesh costs one
// instanced draw. Materials are made on first use and shared for the run: never change their
// colour in place (turn zones take a shared material per colour instead).
#pragma once

#include "engine/render/color.h"
#include "engine/render/material.h"

namespace mr {

class ArtMaterials {
 public:
  /// Lit, opaque, white: buildings, roads, walls, scenery, the gate.
  static MaterialPtr Painted();
  /// Lit with a warm glow of its own so that items stand out from the street.
  static MaterialPtr Shiny();
  /// Unlit, opaque: lamps, the beacon, things that give light.
  static MaterialPtr Glow();
  /// Unlit, opaque: the mini map's tiles and marks (flat, bright, no sun or fog).
  static MaterialPtr MiniMap();
  /// Unlit, faded: the glints around precious items.
  static MaterialPtr Sparkle();
  /// The translucent, glowing panel shown on the side of a block that a car hit.
  static MaterialPtr ForceField();
  /// The sand of the open desert.
  static MaterialPtr Sand();
  /// A faded material of exactly this colour, one per colour for the whole run.
  static MaterialPtr Translucent(const Color& color);
};

}  // namespace mr
