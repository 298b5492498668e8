// The meshes of the open desert: the decorations map files name ("Cactus", "SaguaroCactus",
// "Rock", "Boulder", "Dune", "Palm"), standing on their object's origin and about one unit big at
// scale 1 (map files scale them), and the sand ground that reaches to the horizon.
#pragma once

#include <string>

#include "engine/render/mesh.h"

namespace mr {

class SceneryMeshes {
 public:
  /// The decoration's mesh; none for a kind this file does not draw.
  static MeshPtr Decoration(const std::string& kind);
  /// The names Decoration draws.
  static bool HasDecoration(const std::string& kind);
};

}  // namespace mr
