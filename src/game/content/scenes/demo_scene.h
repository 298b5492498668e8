// A small desert town that shows the runtime working until the game's own scenes take over:
// lit procedural shapes, a car with dust and a police car with a flashing light bar driving the
// roads, coins spawned by a routine, a mini-map in the top-right corner, and UI in front of the
// UI camera (labels, a tappable button that counts taps, an outline). "Demo" and "Demo2"
// (the same town at sunset) change into each other; "DemoDialog" shows a dialog over the
// blurred road. The frame benchmark builds the town at full-level size.
#pragma once

#include <string>

namespace mr {

class Engine;

struct DemoCityOptions {
  /// Buildings in the town (a full level has about 1,500 blocks).
  int blocks = 360;
  /// UI objects in front of the UI camera (at least the dozen the demo itself needs).
  int uiObjects = 16;
  /// Warm low sun instead of midday.
  bool sunset = false;
  /// A dialog over the blurred town.
  bool dialog = false;
  /// Seconds before the scene changes to `nextScene` (0: never).
  float sceneSeconds = 0;
  std::string nextScene;
};

/// Builds the town into the scene being built (its layout draws from the game's random source).
void BuildDemoCity(const DemoCityOptions& options);

void RegisterDemoScenes(Engine& engine);

}  // namespace mr
