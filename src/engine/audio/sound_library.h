// Sounds and music synthesised in code at first use (the game ships no sound files), always the
// same samples (fixed-seed noise; the game's random source is not touched). Names:
//   "music"      desert level loop (16 s, loops seamlessly)    "menu_music"  calm menu loop
//   "siren"      two-tone police siren (loops seamlessly)        "skid"        tyre skid
//   "coin"       coin chime          "gold"   gold bar chime     "key"         key pick-up
//   "crash"      car crash           "click"  button click       "toast"       notice ping
//   "countdown"  start countdown beep "go"    start beep         "complete"    level complete
//   "fail"       caught
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace mr {

class SoundLibrary {
 public:
  static constexpr int SAMPLE_RATE = 44100;
  /// The clip of that name (made on first request and kept); nullptr for an unknown name.
  static AudioClipPtr Get(const std::string& name);
  static bool Has(const std::string& name);
  static std::vector<std::string> Names();
  /// Makes every clip now (start-up, so the first use does not stall a frame).
  static void Preload();
};

}  // namespace mr
