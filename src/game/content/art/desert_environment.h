// The desert every map stands in, shared by every scene that shows one (menu backdrop, level,
// tutorial, developer scenes) so that they all look alike: the sun (a warm directional light
// with ambient light), the sand ground reaching to the horizon, distant mesas and scattered
// scenery round the town, sky colours and fog matched to the sand, and the cameras' set-up.
//
//   LevelMap* map = generator->GenerateLevelMap(file);
//   DesertEnvironment::Create(*map);
//   DesertEnvironment::SetUpWorldCamera(*mainCamera);
//   DesertEnvironment::CreateMiniMapCamera(*map, {0.76f, 0.02f, 0.22f, 0.22f});
#pragma once

#include <cstdint>

#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/layers.h"

namespace mr {

class GameObject;
class LevelMap;

class DesertEnvironment {
 public:
  static constexpr Color SAND_COLOR = Color::FromHex(0xE4C893);
  /// The haze at the horizon: what distant things fade into.
  static constexpr Color HAZE_COLOR = Color::FromHex(0xEBD7B0);
  static constexpr Color SKY_COLOR = Color::FromHex(0x5E9BD6);
  static constexpr Color SUN_COLOR = Color::FromHex(0xFFF0D9);
  static constexpr Color AMBIENT_COLOR = Color::FromHex(0x78707E);
  /// What the mini map shows where there is no road: the blocks between the streets.
  static constexpr Color MINI_MAP_GROUND = Color::FromHex(0x7A5A44);

  /// World cameras see everything but the mini map's marks and the UI.
  static constexpr uint32_t WORLD_CAMERA_MASK =
      Layers::EVERYTHING & ~Layers::Mask(Layers::MINI_MAP) & ~Layers::Mask(Layers::UI);
  static constexpr uint32_t MINI_MAP_CAMERA_MASK = Layers::Mask(Layers::MINI_MAP);

  /// Builds the environment round a town of halfWidth x halfDepth world units about the origin
  /// and sets the scene's fog, sky and shadows. Returns its root object ("DesertEnvironment").
  static GameObject* Create(float halfWidth, float halfDepth);
  /// The same round a generated map.
  static GameObject* Create(const LevelMap& map);
  /// Clears to the sky, draws the world layers and reaches past the fog.
  static void SetUpWorldCamera(Camera& camera);
  /// An orthographic camera straight above the map that draws only the mini-map layer into rect
  /// (a part of the screen, 0..1); the map fills it with a small margin. Named "MiniMapCamera".
  static Camera* CreateMiniMapCamera(const LevelMap& map, const ScreenRect& rect);
  /// Fits an orthographic mini-map camera to the map for its current pixel rectangle.
  static void FitMiniMapCamera(Camera& camera, const LevelMap& map);
};

}  // namespace mr
