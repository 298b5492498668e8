/*
 * Converts block types to their words and back, with both directions sharing one set of names.
 */
#include "game/map/map_block_type.h"

namespace mr {

const char* MapBlockTypeName(MapBlockType type) {
  switch (type) {
    case MapBlockType::Road:
      return "Road";
    case MapBlockType::Block:
      return "Block";
    case MapBlockType::Wall:
      return "Wall";
    case MapBlockType::Empty:
      return "Empty";
  }
  return "Empty";
}

// On an unknown word type keeps its old value, so check the result first.
bool TryParseMapBlockType(std::string_view word, MapBlockType& type) {
  for (MapBlockType t : {MapBlockType::Road, MapBlockType::Block, MapBlockType::Wall, MapBlockType::Empty}) {
    if (word == MapBlockTypeName(t)) {
      type = t;
      return true;
    }
  }
  return false;
}

}  // namespace mr
