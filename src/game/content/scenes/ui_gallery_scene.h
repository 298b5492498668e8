// The developer scene "UiGallery": every widget of the screen UI in the game's one style, laid
// out for both ways the screen is held, over a parked car in the desert: push, icon and
// disabled buttons, the difficulty choice, the music and sound switches, the treasure counters,
// a dialog whose message is typed out, a queue of toasts, the tip box, a rewarded ad and an ad
// break on the ad card, the banner, and the leaderboards with a few sample scores. Its summary
// adds what was tapped and chosen: radio=Normal music=1 sound=1 dialog_result=Yes toasts=3 ...
#pragma once

namespace mr {

class Engine;

void RegisterUiGalleryScene(Engine& engine);

}  // namespace mr
