// The glyph atlas text is drawn from in a window: a signed-distance field of the game's font,
// so labels stay sharp from small phone text to large titles. Making the field takes longer
// than the whole start-up may, so it is made once and kept in a cache file (the save folder's
// "cache" folder), and at start-up it is loaded or made on a worker thread while the window
// opens. Only drawing backends ask for it; headless runs never make it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/render/font.h"

namespace mr {

struct GlyphAtlas {
  static constexpr int PIXELS_PER_EM = 48;
  /// Pixels of the field on either side of a glyph's edge.
  static constexpr int PADDING = 6;

  int width = 0, height = 0;
  /// One byte per pixel, rows from the top: distance to the edge (128 on it) in a distance
  /// field, coverage otherwise.
  std::vector<uint8_t> pixels;
  std::map<uint32_t, AtlasGlyph> glyphs;
  bool distanceField = false;

  /// The characters the atlas holds: printable ASCII, Latin-1 and common typographic symbols.
  static std::vector<uint32_t> Characters();
  /// Makes the distance field of a TrueType file; false when the file cannot be read.
  static bool MakeDistanceField(const std::string& fontPath, GlyphAtlas& out);
  /// What identifies an atlas made from this font file with these settings (0: unreadable).
  static uint64_t KeyOf(const std::string& fontPath);
  /// Writes the atlas to a cache file; false when it cannot be written.
  bool Save(const std::string& path, uint64_t key) const;
  /// Reads a cache file written for this key; false when it is missing, stale or damaged.
  static bool Load(const std::string& path, uint64_t key, GlyphAtlas& out);

  /// Starts loading (or making and keeping) the default font's atlas on a worker thread.
  /// cacheFolder: where the made atlas is kept; empty: not kept. Call once, early.
  static void PrepareInBackground(const std::string& cacheFolder);
  /// The default font's atlas, waiting for the worker if it is still at work, or made now;
  /// the font's coverage atlas when its file gives no distance field. Main thread only.
  static const GlyphAtlas& Default();
};

}  // namespace mr
