// What the screen UI plays its sounds through: a button's click, a toast's notice. The sound
// manager fills one in with its effect channel and the player's sound switch, and the scenes
// hand it to their widgets together with the input blocker; a widget without one is silent.
#pragma once

#include <functional>

#include "engine/audio/audio_clip.h"

namespace mr::ui {

class UiSound {
 public:
  /// Whether the player's sound effects are on; unset reads as on.
  std::function<bool()> soundEffectOn;
  /// Plays a clip on the effect channel.
  std::function<void(const AudioClipPtr&)> playSingle;
  /// Plays the default button click.
  std::function<void()> playButtonClick;

  bool SoundEffectOn() const { return !soundEffectOn || soundEffectOn(); }
  /// With sound effects on: clip, or the default click when there is no clip.
  void PlayClick(const AudioClipPtr& clip) const;
  /// With sound effects on: clip (nothing without one).
  void PlaySingle(const AudioClipPtr& clip) const;
};

}  // namespace mr::ui
