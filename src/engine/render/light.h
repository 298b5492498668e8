// Lights of the scene. The first enabled directional light is the sun: its direction is its
// object's forward axis; its ambient colour lights every surface evenly.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace mr {

enum class LightType { Directional, Point };

class Light : public Component {
 public:
  Light();
  ~Light() override;

  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1;
  /// Light that reaches every surface whatever its facing (sky and bounce light).
  Color ambientColor{0.45f, 0.42f, 0.40f, 1};
  /// Reach of a point light in world units.
  float range = 10;

  /// Every enabled light of an active object, in creation order.
  static std::vector<Light*> AllLights();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace mr
