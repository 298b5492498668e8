// The icons of the screen UI, drawn as flat meshes in a 1 x 1 box: the treasures (coin, gold
// bar, key, trophy) in their own gold, the symbols (music, sound, pause, play, home, replay,
// close, check, settings, information, help) in the colour they are asked for. A crossed icon carries a red slash
// (music or sound switched off).
#pragma once

#include <string>

#include "engine/render/color.h"
#include "engine/render/mesh.h"

namespace mr {

enum class UiIcon {
  Coin,
  GoldBar,
  Key,
  Music,
  Sound,
  Pause,
  Play,
  Home,
  Replay,
  Trophy,
  Close,
  Check,
  Gear,
  Info,
  Help
};

class UiIcons {
 public:
  /// The icon's mesh (shared); color is ignored by the treasures.
  static MeshPtr Mesh(UiIcon icon, const Color& color, bool crossed = false);
  static const char* Name(UiIcon icon);
  /// Every icon, in declaration order.
  static const UiIcon ALL[15];
};

}  // namespace mr
