// Who the back key (Escape, or the phone's back button) goes to: the top-most open piece of UI
// that takes it. Full-screen cards (the ad card) sit above screens (the leaderboard), screens
// above dialogs, dialogs above the scene itself. A piece enters when it opens and leaves when it
// closes; in each frame the key goes to one taker only, the one on top when the frame's first
// taker asked.
#pragma once

namespace mr {
class Object;
}

namespace mr::ui {

class BackKey {
 public:
  enum Layer { DIALOG = 1, SCREEN = 2, CARD = 3 };

  /// Puts taker on top of the others of its layer (again, if it was there).
  static void Enter(const Object* taker, int layer);
  static void Leave(const Object* taker);
  /// True in the frame the back key went down, for the top taker only, once. The scene asks
  /// with nullptr: it gets the key when nothing that takes it is open.
  static bool Take(const Object* taker);
  /// Something that takes the back key is open.
  static bool AnyOpen();
  /// Forgets every taker (a new engine in tests).
  static void Reset();
};

}  // namespace mr::ui
