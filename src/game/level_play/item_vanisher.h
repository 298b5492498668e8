// Sits on the root of every item template that can be taken: knows the model that flies away,
// the item's mark on the mini map and any further parts to hide when the item is taken.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/map/item_type.h"

namespace mr {

class GameObject;

class ItemVanisher : public Behaviour {
 public:
  /// Seconds of the fly-away.
  static constexpr float VANISH_DURATION = 1.0f;

  /// Informational.
  ItemType itemType = ItemType::Coin;
  Ref<GameObject> miniMapMark;
  /// The visible model that flies away.
  Ref<GameObject> itemObject;
  /// Further parts hidden when the item is taken; may be empty.
  std::vector<Ref<GameObject>> others;

  /// Hides the mini-map mark and the other parts and stops the item's spin.
  void PrepareVanishing();
};

}  // namespace mr
