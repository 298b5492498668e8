// The kinds of object a level lays out on its roads (and the decoration templates of a map).
// The player car reads the kind of what it touched; the generator's template dictionary keeps it.
#pragma once

#include <cstdint>

namespace mr {

enum class ItemType : int32_t { EndPoint = 0, Gold = 1, Banana = 2, Key = 3, Diamond = 4, Decoration = 5, Coin = 6 };

}  // namespace mr
