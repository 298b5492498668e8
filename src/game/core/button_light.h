// The lamp of the menu's lit buttons (the difficulty choices and the engine start): a material
// of a renderer that is switched between a lit and an unlit colour, and a blink that flickers it
// three times in 0.6 seconds and leaves it lit. The buttons carry it as part of themselves.
#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/color.h"
#include "engine/render/material.h"

namespace mr {

class GameObject;

class ButtonLight {
 public:
  static constexpr Color LIGHT_ON_COLOR{1, 1, 0, 1};
  static constexpr Color LIGHT_OFF_COLOR{0.6902511f, 0.7075471f, 0.02002493f, 1};
  /// Seconds between two steps of the blink.
  static constexpr float BLINK_INTERVAL = 0.1f;
  /// On, off, on, off, on, off, on.
  static constexpr int BLINK_STEPS = 7;

  /// The object whose renderer carries the lamp's material.
  Ref<GameObject> buttonLight;
  /// The lamp is the last of the renderer's materials whose name starts with this.
  std::string lightMaterialName;
  Color lightOnColor = LIGHT_ON_COLOR;
  Color lightOffColor = LIGHT_OFF_COLOR;
  /// Found by FindLightMaterial (the renderer's own instance, so no other button lights up).
  MaterialPtr lightMaterial;

  /// Takes the lamp's material from buttonLight's renderer; none when it has no such material.
  void FindLightMaterial();
  /// Lit: the on colour, emission on and lighting the scene in real time; unlit: the off colour,
  /// emission off and black for the scene's lighting. Without a lamp material, nothing.
  void SetLight(bool on);
  bool IsLightOn() const { return lightOn; }
  /// The blink, one step every BLINK_INTERVAL game seconds; at its end the lamp goes out unless
  /// stayLit says it should stay on.
  Routine Blink(std::function<bool()> stayLit);

 protected:
  ~ButtonLight() = default;

 private:
  bool lightOn = false;
};

}  // namespace mr
