// The flashing light bar on a police car's roof: red lamps on the driver's side, blue on the
// other, lit in turns with a quick double flash each, by swapping their lamps between a lit
// (emissive) and an unlit material. The police car template builds the lamps and this behaviour;
// each car starts its cycle at its own phase so a pack of cars does not flash in step.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/render/material.h"

namespace mr {

class MeshRenderer;

class PoliceLightBar : public Behaviour {
 public:
  /// Length of one red-and-blue cycle in game seconds.
  static constexpr float FLASH_CYCLE = 0.6f;

  enum class Lamps { None, Red, Blue };

  std::vector<Ref<MeshRenderer>> redLamps;
  std::vector<Ref<MeshRenderer>> blueLamps;
  /// Seconds added to the game time, so that cars flash out of step.
  float phase = 0;
  /// When set, Start picks the phase: each light bar started a little later in the cycle than the
  /// one before.
  bool staggerPhase = true;

  /// Which lamps are lit t seconds into a cycle (any t: the cycle repeats).
  static Lamps LitAt(float t);
  /// The shared materials of the lamps (one per colour and state, so every car batches).
  static MaterialPtr LampMaterial(bool red, bool lit);

  Lamps Lit() const { return lit; }

  void Start() override;
  void Update() override;

 private:
  void Show(Lamps lamps);
  Lamps lit = Lamps::None;
  bool shown = false;
  static inline int started = 0;
};

}  // namespace mr
