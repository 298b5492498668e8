/*
 * Makes a signed-distance atlas from a font file with stb_truetype, or reads it back from a cache
 * file whose key is a hash of the font's bytes, the settings and the character list.
 * PrepareInBackground starts LoadOrMake on a worker, and Default collects the result, or does the
 * work itself if nothing was started. Both use one static Preparation without a lock, so they
 * belong on the same thread; the worker hands over its atlas only through the future. An atlas
 * without glyphs signals failure and makes Default switch to the coverage atlas.
 */
#include "engine/render/glyph_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <system_error>

#include "engine/core/log.h"

namespace mr {
namespace {

/// Bump when the atlas layout or the character set changes: older cache files are then remade.
constexpr uint32_t FORMAT_VERSION = 1;
constexpr char MAGIC[4] = {'M', 'R', 'G', 'A'};
const char* CACHE_FILE = "glyphs.bin";

// Takes the running hash and returns it updated, so several blocks can be chained into one key.
// The unsigned multiplication is meant to wrap.
uint64_t Fnv(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i)
    h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

/// Loads the cache or makes the atlas (and keeps it); what the worker thread does.
GlyphAtlas LoadOrMake(const std::string& fontPath, const std::string& cacheFolder) {
  GlyphAtlas atlas;
  uint64_t key = GlyphAtlas::KeyOf(fontPath);
  // No readable font: the empty atlas tells Default to use coverage instead.
  if (key == 0) return atlas;
  std::string cache = cacheFolder.empty() ? "" : cacheFolder + "/" + CACHE_FILE;
  if (!cache.empty() && GlyphAtlas::Load(cache, key, atlas)) return atlas;
  if (!GlyphAtlas::MakeDistanceField(fontPath, atlas)) return GlyphAtlas();
  if (!cache.empty()) {
    // If the folder cannot be made, Save fails by itself and the atlas is still returned.
    std::error_code ignored;
    std::filesystem::create_directories(cacheFolder, ignored);
    atlas.Save(cache, key);  // a cache that cannot be written only costs the next start-up
  }
  return atlas;
}

// The atlas is in pending until Default takes it, then in ready; get() leaves the future invalid,
// so ready alone marks the work as done.
struct Preparation {
  std::future<GlyphAtlas> pending;
  std::unique_ptr<GlyphAtlas> ready;
};

// Made on first use and destroyed at exit, where a future from std::async that was never collected
// waits for its worker.
Preparation& ThePreparation() {
  static Preparation preparation;
  return preparation;
}

// Appends the bytes as they lie in memory, so T must be trivially copyable, and the file depends
// on the machine's byte order and the layout of AtlasGlyph.
template <class T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads what Put wrote and moves at past it; when too few bytes are left, at and value stay
// untouched. memcpy is needed because values may lie unaligned in the file.
template <class T>
bool Take(const std::vector<unsigned char>& in, size_t& at, T& value) {
  if (at + sizeof value > in.size()) return false;
  std::memcpy(&value, in.data() + at, sizeof value);
  at += sizeof value;
  return true;
}

}  // namespace

// KeyOf hashes this list in order, so even reordering it makes existing cache files stale.
std::vector<uint32_t> GlyphAtlas::Characters() {
  std::vector<uint32_t> out;
  for (uint32_t c = 32; c < 127; ++c)
    out.push_back(c);
  for (uint32_t c = 160; c < 256; ++c)
    out.push_back(c);
  for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2122u, 0x2190u,
                     0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x25B6u, 0x23F8u, 0xFFFDu}) {
    out.push_back(c);
  }
  return out;
}

bool GlyphAtlas::MakeDistanceField(const std::string& fontPath, GlyphAtlas& out) {
  std::vector<unsigned char> file = Font::ReadFile(fontPath);
  stbtt_fontinfo info;
  // info points into file's bytes, so file must stay alive until the last glyph is rendered.
  if (file.empty() || !stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) return false;
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(PIXELS_PER_EM));
  const float perPixel = 1.0f / static_cast<float>(PIXELS_PER_EM);  // em units per atlas pixel
  // The field spans PADDING pixels either side of the edge; the edge itself reads 128.
  const unsigned char onEdge = 128;
  // About 21.3 levels per pixel: 3 pixels outside the edge reads 64, and 6 pixels outside reads 0.
  const float distanceScale = 128.0f / static_cast<float>(PADDING);

  struct Bitmap {
    uint32_t codepoint;
    unsigned char* data;
    int w, h, xoff, yoff;
  };
  std::vector<Bitmap> bitmaps;
  for (uint32_t c : Characters()) {
    // Characters the font lacks are left out, so that lookups can fall back. '?' stays in any case
    // because it is that fallback.
    if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) == 0 && c != '?') continue;
    Bitmap b{c, nullptr, 0, 0, 0, 0};
    b.data = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(c), PADDING, onEdge, distanceScale, &b.w, &b.h,
                                   &b.xoff, &b.yoff);
    // Kept even without data, as for a space: the character still gets an entry, so it is not
    // drawn as '?'.
    bitmaps.push_back(b);
  }
  // Shelf packing, tallest first, into a 1024-wide atlas.
  std::vector<size_t> order(bitmaps.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  // Sorts indices, not bitmaps, so px and py still match bitmaps. With the tallest first, each
  // shelf's height is set by its first glyph and little room is lost above the rest.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bitmaps[a].h > bitmaps[b].h; });
  const int atlasWidth = 1024;
  std::vector<int> px(bitmaps.size()), py(bitmaps.size());
  int x = 1, y = 1, shelf = 0;
  for (size_t i : order) {
    const Bitmap& b = bitmaps[i];
    // At x = 1000 a bitmap 30 wide would need 1031 columns, so it starts a new shelf. The extra 1
    // keeps a gap that stops linear filtering from mixing neighbours.
    if (x + b.w + 1 > atlasWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    px[i] = x;
    py[i] = y;
    x += b.w + 1;
    shelf = std::max(shelf, b.h);
  }
  int atlasHeight = 1;
  // The next power of two: y = 401 with a shelf of 60 needs 462 rows and gets 512.
  while (atlasHeight < y + shelf + 1)
    atlasHeight *= 2;

  out = GlyphAtlas();
  out.width = atlasWidth;
  out.height = atlasHeight;
  out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    const Bitmap& b = bitmaps[i];
    AtlasGlyph g;
    if (b.data) {
      for (int row = 0; row < b.h; ++row) {
        std::copy_n(b.data + static_cast<size_t>(row) * static_cast<size_t>(b.w), b.w,
                    out.pixels.begin() + static_cast<long>((py[i] + row) * out.width + px[i]));
      }
      // The bitmap belongs to stb_truetype's allocator and is released once its rows are copied.
      stbtt_FreeSDF(b.data, nullptr);
      g.u0 = static_cast<float>(px[i]) / static_cast<float>(out.width);
      g.v0 = static_cast<float>(py[i]) / static_cast<float>(out.height);
      g.u1 = static_cast<float>(px[i] + b.w) / static_cast<float>(out.width);
      g.v1 = static_cast<float>(py[i] + b.h) / static_cast<float>(out.height);
      g.box.x0 = static_cast<float>(b.xoff) * perPixel;
      g.box.x1 = static_cast<float>(b.xoff + b.w) * perPixel;
      g.box.y1 = static_cast<float>(-b.yoff) * perPixel;
      g.box.y0 = static_cast<float>(-b.yoff - b.h) * perPixel;
    }
    out.glyphs[b.codepoint] = g;
  }
  out.distanceField = true;
  return !out.glyphs.empty();
}

uint64_t GlyphAtlas::KeyOf(const std::string& fontPath) {
  std::vector<unsigned char> file = Font::ReadFile(fontPath);
  if (file.empty()) return 0;
  uint64_t h = Fnv(1469598103934665603ull, file.data(), file.size());
  const uint32_t settings[3] = {FORMAT_VERSION, PIXELS_PER_EM, PADDING};
  h = Fnv(h, settings, sizeof settings);
  std::vector<uint32_t> characters = Characters();
  // Setting the lowest bit keeps a valid key from being 0, which means unreadable.
  return Fnv(h, characters.data(), characters.size() * sizeof(uint32_t)) | 1;
}

// The layout is a 28-byte header (magic, version, key, width, height, count), then a codepoint and
// glyph per character, then the pixels up to the end. Load reads in exactly this order.
bool GlyphAtlas::Save(const std::string& path, uint64_t key) const {
  std::string out(MAGIC, sizeof MAGIC);
  Put(out, FORMAT_VERSION);
  Put(out, key);
  Put(out, static_cast<int32_t>(width));
  Put(out, static_cast<int32_t>(height));
  Put(out, static_cast<uint32_t>(glyphs.size()));
  for (const auto& [codepoint, g] : glyphs) {
    Put(out, codepoint);
    Put(out, g);
  }
  out.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
  // Written aside and renamed, so that a reader never sees half a file.
  std::string temporary = path + ".part";
  {
    // The inner block closes the stream, which flushes it, before the rename.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file.write(out.data(), static_cast<std::streamsize>(out.size()))) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  return !error;
}

bool GlyphAtlas::Load(const std::string& path, uint64_t key, GlyphAtlas& out) {
  std::vector<unsigned char> in = Font::ReadFile(path);
  size_t at = sizeof MAGIC;
  if (in.size() < at || std::memcmp(in.data(), MAGIC, sizeof MAGIC) != 0) return false;
  uint32_t version = 0, count = 0;
  uint64_t storedKey = 0;
  int32_t w = 0, h = 0;
  if (!Take(in, at, version) || version != FORMAT_VERSION || !Take(in, at, storedKey) || storedKey != key ||
      !Take(in, at, w) || !Take(in, at, h) || !Take(in, at, count)) {
    return false;
  }
  // Bounds the sizes before they are used: at most 8192 x 8192, about 67 million pixel bytes.
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192 || count > 100000) return false;
  // Filled apart from out, which therefore stays unchanged on every failure.
  GlyphAtlas atlas;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t codepoint = 0;
    AtlasGlyph g;
    if (!Take(in, at, codepoint) || !Take(in, at, g)) return false;
    atlas.glyphs[codepoint] = g;
  }
  size_t size = static_cast<size_t>(w) * static_cast<size_t>(h);
  // The rest must be exactly the pixels: 1024 x 512 needs 524288 bytes, and a shorter or longer
  // file is refused.
  if (in.size() - at != size) return false;
  atlas.width = w;
  atlas.height = h;
  atlas.pixels.assign(in.begin() + static_cast<long>(at), in.end());
  atlas.distanceField = true;
  out = std::move(atlas);
  return true;
}

void GlyphAtlas::PrepareInBackground(const std::string& cacheFolder) {
  Preparation& p = ThePreparation();
  // A repeated call does nothing, whether the work is under way or finished.
  if (p.pending.valid() || p.ready) return;
  std::string fontPath = Font::DefaultPath();
  try {
    // std::async copies its arguments, so the worker does not depend on these local strings.
    p.pending = std::async(std::launch::async, LoadOrMake, fontPath, cacheFolder);
  } catch (const std::system_error&) {
    // No threads here: the atlas is loaded or made when text is first drawn.
    p.ready = std::make_unique<GlyphAtlas>(LoadOrMake(fontPath, cacheFolder));
  }
}

const GlyphAtlas& GlyphAtlas::Default() {
  Preparation& p = ThePreparation();
  // get() blocks until the worker is done and rethrows an exception thrown there.
  if (!p.ready && p.pending.valid()) p.ready = std::make_unique<GlyphAtlas>(p.pending.get());
  // With an empty folder name the cache is neither read nor written.
  if (!p.ready) p.ready = std::make_unique<GlyphAtlas>(LoadOrMake(Font::DefaultPath(), ""));
  // Filled in place, so the reference returned earlier stays valid; once there are glyphs, later
  // calls skip this.
  if (p.ready->glyphs.empty()) {
    // No distance field from the font's file: its coverage atlas, or the stand-in's.
    const FontAtlas& coverage = Font::Default().Atlas(64);
    GlyphAtlas& a = *p.ready;
    a.width = coverage.width;
    a.height = coverage.height;
    a.pixels = coverage.coverage;
    a.glyphs = coverage.glyphs;
    a.distanceField = false;
  }
  return *p.ready;
}

}  // namespace mr
