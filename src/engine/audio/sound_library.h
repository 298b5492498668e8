// Sounds and music synthesised in code (the game ships no sound files), always the same samples
// (fixed-seed noise; the game's random source is not touched). A clip exists at once with its
// length; its samples are made when first needed, or ahead of that on a worker thread as soon
// as a scene asks for the clip (MakeInBackground), so that neither start-up nor a frame waits
// for them, and sounds a scene never uses are never made. Names:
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
  /// Safe to call from any thread.
  static AudioClipPtr Get(const std::string& name);
  static bool Has(const std::string& name);
  static std::vector<std::string> Names();
  /// Makes every clip's samples now.
  static void Preload();
  /// Asks for every clip, the menu's first: with the worker running (MakeInBackground) their
  /// samples are made behind the frames; without it they are all made now.
  static void PrepareAll();
  /// From now on, the samples of each clip asked for are made on a worker thread, in the order
  /// asked (a windowed run calls it at start-up). Without threads samples are made at first use.
  static void MakeInBackground();
};

}  // namespace mr
