// Shows and hides the turn zones of an intersection block: the four trigger areas (one per
// heading of an arriving car) in which the player's car may turn, and the not-turn zone shown
// with them. Sits on a child of every road block; the block forwards its turn-zone calls here.
// After the first few zones of a scene the zones turn transparent (their triggers stay).
#pragma once

#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace mr {

class GameObject;

class TurnZoneController : public Behaviour {
 public:
  struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
  };

  /// Zones shown while the shared counter is at most this stay opaque.
  static constexpr int VISIBLE_SHOW_UPS = 5;
  /// How many times any turn zone has been switched on; each level scene sets it when it starts.
  static inline int turnZoneShowUpCount = 0;

  /// 0 for a car heading Back, 1 Forward, 2 Left, 3 Right (tag "TurnZone").
  std::array<Ref<GameObject>, 4> turnZones;
  /// Shown with any turn zone (tag "NotTurnZone").
  Ref<GameObject> notTurnZone;
  /// The colour the zone materials should have now; its alpha drops to 0 when the zones are made
  /// transparent. The template sets the opaque colour.
  Rgba zoneColor;
  /// The zones' colour before they were made transparent.
  Rgba orgColor;
  bool isVisible = true;
  /// Raised when zoneColor changes, so that the zone materials can follow.
  Event<TurnZoneController&> ZoneColorChanged;

  void Start() override;
  /// Shows the zone for a car heading dir (and the not-turn zone) and returns it.
  GameObject* SwitchOnTurnZone(const Vec3& dir);
  void SwitchOffTurnZone();
  /// Makes the zones transparent for good; they stay active as triggers.
  void MakeInvisible();

  /// The zone index for a heading, -1 for a vector that is not a grid direction.
  static int ZoneIndex(const Vec3& dir);

 private:
  bool switchedOn = false;
};

}  // namespace mr
