/*
 * Quiets an item before its model flies off: extras are hidden and the spin stopped, and
 * references without an object are skipped.
 */
#include "game/level_play/item_vanisher.h"

#include "engine/core/game_object.h"
#include "game/level_play/item_rotater.h"

namespace mr {

void ItemVanisher::PrepareVanishing() {
  if (GameObject* mark = miniMapMark.Get()) mark->SetActive(false);
  if (ItemRotater* rotater = GetGameObject()->GetComponentInChildren<ItemRotater>(true)) rotater->StopRotation();
  for (const Ref<GameObject>& other : others) {
    if (GameObject* o = other.Get()) o->SetActive(false);
  }
}

}  // namespace mr
