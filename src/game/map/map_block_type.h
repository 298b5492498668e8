// What stands on a map cell. The value names are also the block type words of map files and of
// the map generator's dictionary keys.
#pragma once

#include <cstdint>
#include <string_view>

namespace mr {

enum class MapBlockType : int32_t { Road = 0, Block = 1, Wall = 2, Empty = 3 };

/// "Road", "Block", "Wall" or "Empty".
const char* MapBlockTypeName(MapBlockType type);
/// The type a map-file word names, matched exactly; false for any other word.
bool TryParseMapBlockType(std::string_view word, MapBlockType& type);

}  // namespace mr
