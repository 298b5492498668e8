#include "game/map/turn_zone_controller.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"

namespace mr {

int TurnZoneController::ZoneIndex(const Vec3& dir) {
  if (dir == Vec3::Back()) return 0;
  if (dir == Vec3::Forward()) return 1;
  if (dir == Vec3::Left()) return 2;
  if (dir == Vec3::Right()) return 3;
  return -1;
}

void TurnZoneController::Start() {
  // A zone switched on before the first frame of the block (the level scene may light the first
  // intersection while it builds the level) is not switched off again here.
  if (switchedOn) return;
  SwitchOffTurnZone();
  isVisible = true;
}

void TurnZoneController::SwitchOffTurnZone() {
  for (const Ref<GameObject>& zone : turnZones) {
    if (GameObject* z = zone.Get()) z->SetActive(false);
  }
  if (GameObject* z = notTurnZone.Get()) z->SetActive(false);
}

GameObject* TurnZoneController::SwitchOnTurnZone(const Vec3& dir) {
  ++turnZoneShowUpCount;
  if (turnZoneShowUpCount > VISIBLE_SHOW_UPS && isVisible) MakeInvisible();
  int index = ZoneIndex(dir);
  if (index < 0) throw Error("invalid direction..." + Format::Vector(dir));
  switchedOn = true;
  for (size_t i = 0; i < turnZones.size(); ++i) {
    if (GameObject* z = turnZones[i].Get()) z->SetActive(static_cast<int>(i) == index);
  }
  if (GameObject* z = notTurnZone.Get()) z->SetActive(true);
  return turnZones[static_cast<size_t>(index)].Get();
}

void TurnZoneController::MakeInvisible() {
  isVisible = false;
  orgColor = zoneColor;
  zoneColor.a = 0;
  ZoneColorChanged.Invoke(*this);
}

}  // namespace mr
