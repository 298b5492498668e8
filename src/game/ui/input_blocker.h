// The set of controls that lock every other control's taps while their click clip runs. A button
// adds itself when it is tapped and removes itself when its clip ends; while the set holds any
// live control, every button ignores taps. The game manager owns the one set of the game and the
// scenes hand it to their buttons; a button without one never blocks.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"

namespace mr {
class GameObject;
}

namespace mr::ui {

class InputBlocker {
 public:
  /// Shown while input is blocked (optional).
  Ref<GameObject> inputBlockSign;

  bool IsInputBlocked() const;
  /// block: add requester to the set and show the sign. Release: remove it, hiding the sign when
  /// the set empties; mr::Error "UNSET INPUT BLOCK SEQUENCE NOT PROPER ..." when the requester
  /// holds no block. A destroyed requester no longer blocks.
  void SetBlockInput(GameObject* requester, bool block);
  /// Names of the requesters that block input now, in the order they asked.
  std::vector<std::string> Requesters() const;
  /// Forgets requesters that were destroyed before they released their block.
  void Prune();

 private:
  std::vector<Ref<GameObject>> requesters;
};

}  // namespace mr::ui
