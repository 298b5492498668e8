/*
 * Passes clicks and clips to the callbacks, playing nothing when effects are off or the needed
 * callback is unset.
 */
#include "game/ui/ui_sound.h"

namespace mr::ui {

void UiSound::PlayClick(const AudioClipPtr& clip) const {
  if (!SoundEffectOn()) return;
  if (clip) {
    if (playSingle) playSingle(clip);
  } else if (playButtonClick) {
    playButtonClick();
  }
}

void UiSound::PlaySingle(const AudioClipPtr& clip) const {
  if (clip && playSingle && SoundEffectOn()) playSingle(clip);
}

}  // namespace mr::ui
