// The glyph atlas: made from the font file, kept in a cache file that only the same font and
// settings read back, and prepared on a worker thread for the first text drawn.
#include "engine/render/glyph_atlas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace mr {
namespace {

std::string TempFolder(const char* name) {
  std::string folder = std::filesystem::temp_directory_path().string() + "/mirage-glyphs-" + name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(GlyphAtlasTest, TheCacheGivesBackTheSameAtlasAndOnlyForTheSameFontAndSettings) {
  std::string font = Font::DefaultPath();
  GlyphAtlas made;
  ASSERT_TRUE(GlyphAtlas::MakeDistanceField(font, made)) << font;
  EXPECT_TRUE(made.distanceField);
  EXPECT_GT(made.glyphs.count('A'), 0u);
  EXPECT_GT(made.glyphs.count(0x2192), 0u);  // the arrow of the turn hint

  std::string file = TempFolder("cache") + "/glyphs.bin";
  uint64_t key = GlyphAtlas::KeyOf(font);
  ASSERT_NE(key, 0u);
  ASSERT_TRUE(made.Save(file, key));
  GlyphAtlas loaded;
  ASSERT_TRUE(GlyphAtlas::Load(file, key, loaded));
  EXPECT_EQ(loaded.width, made.width);
  EXPECT_EQ(loaded.height, made.height);
  EXPECT_EQ(loaded.pixels, made.pixels);
  ASSERT_EQ(loaded.glyphs.size(), made.glyphs.size());
  EXPECT_FLOAT_EQ(loaded.glyphs['g'].box.y0, made.glyphs['g'].box.y0);

  // Another font (or other settings) has another key; a cut or damaged file is refused.
  EXPECT_FALSE(GlyphAtlas::Load(file, key ^ 2, loaded));
  EXPECT_EQ(GlyphAtlas::KeyOf("/no/such/font.ttf"), 0u);
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 10);
  EXPECT_FALSE(GlyphAtlas::Load(file, key, loaded));
  std::ofstream(file, std::ios::trunc) << "not an atlas";
  EXPECT_FALSE(GlyphAtlas::Load(file, key, loaded));
}

TEST(GlyphAtlasTest, PreparedInTheBackgroundItIsKeptForTheNextStart) {
  std::string folder = TempFolder("prepare");
  GlyphAtlas::PrepareInBackground(folder);
  const GlyphAtlas& atlas = GlyphAtlas::Default();
  EXPECT_TRUE(atlas.distanceField);
  EXPECT_GT(atlas.glyphs.size(), 150u);
  GlyphAtlas kept;
  EXPECT_TRUE(GlyphAtlas::Load(folder + "/glyphs.bin", GlyphAtlas::KeyOf(Font::DefaultPath()), kept));
  EXPECT_EQ(kept.pixels, atlas.pixels);
  EXPECT_EQ(&GlyphAtlas::Default(), &atlas);
}

}  // namespace
}  // namespace mr
