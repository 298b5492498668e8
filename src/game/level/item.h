// Marks a laid-out object of a level with its kind and its cell. The player car reads the kind of
// an "Item" it touches to report the right pick-up; the level scene reads the cell for its
// occupancy test and finds the end point by its kind.
#pragma once

#include "engine/core/behaviour.h"
#include "game/map/item_type.h"
#include "game/map/vec2i.h"

namespace mr {

class Item : public Behaviour {
 public:
  ItemType itemType = ItemType::Coin;
  Vec2i mapCoords;
};

}  // namespace mr
