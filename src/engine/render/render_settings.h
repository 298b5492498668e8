// Scene-wide look of the world camera that is not part of any object: distance fog towards the
// desert's sand colour, the sun's shadows and the sky colours. Scenes set it while building; the
// GL backend reads it each frame (the null backend ignores it). Defaults suit the desert maps.
#pragma once

#include "engine/render/color.h"

namespace mr {

struct RenderSettings {
  bool fog = true;
  /// What distant things fade into, and the sky at the horizon.
  Color fogColor{0.87f, 0.74f, 0.52f, 1};
  /// World distances from the camera where the fog begins and where it hides everything.
  float fogStart = 60;
  float fogEnd = 260;
  /// Sky straight up (cameras that clear to the sky).
  Color skyColor{0.38f, 0.62f, 0.86f, 1};
  /// The sun casts shadows within this distance in front of the world camera.
  bool shadows = true;
  float shadowDistance = 60;
  /// Texels along each side of the shadow map (256 to 4096): sharper shadows cost fill rate.
  int shadowMapSize = 1024;

  /// The settings in force (one set per run).
  static RenderSettings& Current();
  /// Back to the defaults (a new scene that sets nothing).
  static void Reset();
};

}  // namespace mr
