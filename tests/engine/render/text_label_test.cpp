/*
 * Checks how TextLabel measures, wraps, anchors and colours text, mostly by comparing it with sums
 * of the metrics that Font reports. The fixture holds an Engine and builds labels on new game
 * objects, and each test then changes one setting and reads the layout again through widths,
 * glyphs, links or bounds. Later tests cover markup, UTF-8 and finding a link from a screen point
 * through a camera. The last two build a Font straight from a path and need no Engine.
 */
#include "engine/render/text_label.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"

namespace mr {
namespace {

class TextLabelTest : public ::testing::Test {
 protected:
  // At the default size of 1, widths come out in the same units as Font::Advance, so tests can
  // compare the two without scaling.
  TextLabel* Label(const std::string& text, float size = 1) {
    GameObject* o = GameObject::Create("Label");
    auto* label = o->AddComponent<TextLabel>();
    label->SetText(text);
    label->SetFontSize(size);
    return label;
  }
  // googletest constructs a new fixture for each test, so the engine exists before the first label
  // and no two tests share one.
  Engine engine;
};

TEST_F(TextLabelTest, TheFontIsDejaVuSans) {
  const Font& font = Font::Default();
  ASSERT_TRUE(font.Loaded()) << font.Path();
  // DejaVu Sans: ascent 0.928 em, descent -0.236 em; "M" is wider than "i".
  EXPECT_NEAR(font.Ascent(), 0.928f, 0.01f);
  EXPECT_NEAR(font.Descent(), -0.236f, 0.01f);
  EXPECT_GT(font.Advance('M'), font.Advance('i'));
}

TEST_F(TextLabelTest, HangulComesFromTheFallbackFontCharacterByCharacterInMixedText) {
  const Font& font = Font::Default();
  const uint32_t hangul = 0xB808;  // '레'
  ASSERT_TRUE(font.HasGlyph(hangul)) << "Nanum Gothic is missing (scripts/deps.sh build)";
  const Font& owner = font.FontFor(hangul);
  // FontFor returns a reference to the font that serves the character, so comparing addresses
  // tells the fallback from the default.
  EXPECT_NE(&owner, &font);
  EXPECT_NE(owner.Path().find("Nanum"), std::string::npos) << owner.Path();
  EXPECT_EQ(&font.FontFor('L'), &font);  // Latin stays with DejaVu Sans
  EXPECT_EQ(font.Kerning('L', hangul), 0.0f);
  EXPECT_GT(font.Advance(hangul), 0.5f);

  // Each character measures with its own font, and every Hangul glyph has an outline.
  TextLabel* mixed = Label("Level 3 \xEB\xA0\x88\xEB\xB2\xA8");  // "Level 3 레벨"
  TextLabel* latin = Label("Level 3 ");
  // Subtracting the Latin label leaves the two syllables and the kerning before the first. This
  // holds only because the trailing space of "Level 3 " counts towards its width.
  EXPECT_NEAR(mixed->RenderedWidth() - latin->RenderedWidth(),
              font.Advance(hangul) + font.Advance(0xBCA8) + font.Kerning(' ', hangul), 1e-4f);
  const std::vector<TextGlyph>& glyphs = mixed->Glyphs();
  // Eight Latin characters, spaces included, put the syllables at indices 8 and 9; the assertion
  // guards that indexing.
  ASSERT_EQ(glyphs.size(), 10u);
  EXPECT_GT(glyphs[8].x1 - glyphs[8].x0, 0.3f);
  EXPECT_GT(glyphs[9].y1 - glyphs[9].y0, 0.3f);
  Font::DistanceField field = owner.GlyphDistanceField(hangul, 48, 6);
  EXPECT_GT(field.width, 12);
  EXPECT_EQ(field.pixels.size(), static_cast<size_t>(field.width * field.height));
}

TEST_F(TextLabelTest, WidthOfAKnownStringIsItsAdvancesAndGrowsWithFontSize) {
  const Font& font = Font::Default();
  TextLabel* label = Label("Desert", 1);
  float expected = 0;
  const std::string s = "Desert";
  for (size_t i = 0; i < s.size(); ++i) {
    expected += font.Advance(static_cast<unsigned char>(s[i]));
    // Kerning belongs to pairs, so the six letters add six advances but only five kerning terms.
    if (i + 1 < s.size()) expected += font.Kerning(s[i], s[i + 1]);
  }
  EXPECT_NEAR(label->RenderedWidth(), expected, 1e-4);
  EXPECT_GT(label->RenderedWidth(), 2.0f);
  EXPECT_LT(label->RenderedWidth(), 5.0f);
  float w1 = label->RenderedWidth(), h1 = label->RenderedHeight();
  label->SetFontSize(2.5f);
  EXPECT_NEAR(label->RenderedWidth(), w1 * 2.5f, 1e-4);
  EXPECT_NEAR(label->RenderedHeight(), h1 * 2.5f, 1e-4);
  // Descent is negative, so subtracting it adds: about 0.928 + 0.236 = 1.164 for one line at size
  // 1.
  EXPECT_NEAR(h1, font.Ascent() - font.Descent(), 1e-5);
}

TEST_F(TextLabelTest, EmptyTextMeasuresNothing) {
  TextLabel* label = Label("");
  EXPECT_EQ(label->RenderedWidth(), 0);
  EXPECT_EQ(label->RenderedHeight(), 0);
  // Empty text has no line at all, not one blank line, which is why its height is zero too.
  EXPECT_EQ(label->LineCount(), 0u);
}

TEST_F(TextLabelTest, LinesStackByLineHeightAndSpacing) {
  const Font& font = Font::Default();
  TextLabel* label = Label("one\ntwo\nthree");
  EXPECT_EQ(label->LineCount(), 3u);
  float single = font.Ascent() - font.Descent();
  // Only the gaps between lines use the line height: three lines are one ascent-to-descent block
  // plus two gaps. Spacing of 1.5 stretches just those gaps, to three line heights in total.
  EXPECT_NEAR(label->RenderedHeight(), single + 2 * font.LineHeight(), 1e-4);
  label->SetLineSpacing(1.5f);
  EXPECT_NEAR(label->RenderedHeight(), single + 2 * 1.5f * font.LineHeight(), 1e-4);
  // The widest line alone sets the width of the block.
  EXPECT_NEAR(label->RenderedWidth(), Label("three")->RenderedWidth(), 1e-5);
}

TEST_F(TextLabelTest, WrappingBreaksAtSpacesWithinTheWidth) {
  TextLabel* label = Label("the police are coming for you");
  float full = label->RenderedWidth();
  // Two lines of this width could carry only 0.9 of the text, so at least three are needed.
  label->SetWrapWidth(full * 0.45f);
  EXPECT_GE(label->LineCount(), 3u);
  EXPECT_LE(label->RenderedWidth(), full * 0.45f + 1e-4);
  // Every word is kept whole and in order.
  std::string joined;
  for (const TextGlyph& g : label->Glyphs()) {
    if (g.codepoint != ' ') joined += static_cast<char>(g.codepoint);
  }
  EXPECT_EQ(joined, "thepolicearecomingforyou");
  // The spaces where lines break are not drawn: one fewer space per extra line.
  size_t spaces = 0;
  for (const TextGlyph& g : label->Glyphs())
    spaces += g.codepoint == ' ' ? 1 : 0;
  // Six words have five spaces; wrapped onto three lines, 5 - 2 = 3 of them remain as glyphs.
  EXPECT_EQ(spaces, 5u - (label->LineCount() - 1));
  // A word longer than the line is broken rather than lost.
  TextLabel* longWord = Label("Supercalifragilistic");
  float w = longWord->RenderedWidth();
  // With no space to break at, the word must split between letters, and all 20 glyphs must
  // survive.
  longWord->SetWrapWidth(w / 3);
  EXPECT_GE(longWord->LineCount(), 3u);
  EXPECT_EQ(longWord->Glyphs().size(), 20u);
}

TEST_F(TextLabelTest, AnchorPlacesTheBlockAroundTheOrigin) {
  TextLabel* label = Label("Score");
  float w = label->RenderedWidth(), h = label->RenderedHeight();
  struct Case {
    TextAnchor anchor;
    float cx, cy;
  };
  // The anchor names the point of the block that sits on the origin, and y grows upwards. With
  // UpperLeft the block reaches right and down, so its centre is at (w/2, -h/2).
  const Case cases[] = {{TextAnchor::MiddleCenter, 0, 0},
                        {TextAnchor::UpperLeft, w / 2, -h / 2},
                        {TextAnchor::LowerRight, -w / 2, h / 2},
                        {TextAnchor::MiddleLeft, w / 2, 0},
                        {TextAnchor::UpperCenter, 0, -h / 2}};
  for (const Case& c : cases) {
    label->SetAnchor(c.anchor);
    Bounds b = label->LocalBounds();
    EXPECT_NEAR(b.center.x, c.cx, 1e-4);
    EXPECT_NEAR(b.center.y, c.cy, 1e-4);
    EXPECT_NEAR(b.size.x, w, 1e-4);
    EXPECT_EQ(b.size.z, 0);
  }
}

TEST_F(TextLabelTest, MarkupIsRemovedAndUnknownTagsStay) {
  TextLabel* label =
      Label("Tap <link=\"https://example.org/terms\">terms</link> or <b>x</b> <color=#FF0000>red</color>");
  // Link and colour tags vanish from the plain text, while the unsupported bold tags stay as
  // literal characters.
  EXPECT_EQ(label->PlainText(), "Tap terms or <b>x</b> red");
  ASSERT_EQ(label->Links().size(), 1u);
  EXPECT_EQ(label->Links()[0].id, "https://example.org/terms");
  EXPECT_EQ(label->Links()[0].text, "terms");
  const auto& glyphs = label->Glyphs();
  // Glyphs come from the stripped text, so the last one is the "d" of "red" and not part of the
  // closing tag.
  EXPECT_EQ(glyphs.back().codepoint, static_cast<uint32_t>('d'));
  EXPECT_EQ(glyphs.back().color, Color::Red());
  EXPECT_EQ(glyphs.front().color, Color::White());
  // A broken tag is text.
  EXPECT_EQ(Label("a <link=x")->PlainText(), "a <link=x");
}

TEST_F(TextLabelTest, UnicodeTextIsMeasuredByCharacter) {
  TextLabel* label = Label("Café");
  // The last letter takes two bytes in UTF-8 but must give one glyph.
  EXPECT_EQ(label->Glyphs().size(), 4u);
  EXPECT_EQ(label->Glyphs()[3].codepoint, 0xE9u);
  // 0xC3 opens a two-byte sequence that the string cuts short; the decoder yields U+FFFD for it
  // instead of dropping it.
  std::vector<uint32_t> bad = DecodeUtf8(std::string("a\xC3", 2));
  ASSERT_EQ(bad.size(), 2u);
  EXPECT_EQ(bad[1], 0xFFFDu);
}

TEST_F(TextLabelTest, LinkUnderAScreenPointThroughTheUiCamera) {
  Device::SetScreenSize(1280, 720);
  GameObject* cam = GameObject::Create("UICamera");
  cam->transform.SetPosition({0, 0, -10});
  Camera* camera = cam->AddComponent<Camera>();
  TextLabel* label = Label("Read the <link=\"privacy\">privacy policy</link> now", 0.5f);
  label->SetAnchor(TextAnchor::MiddleCenter);
  // Read after the anchor is set, because the anchor moves the block and the link boxes with it.
  const TextLink& link = label->Links().at(0);
  ASSERT_EQ(link.boxes.size(), 1u);
  const TextLink::Box& box = link.boxes[0];
  // A box's x and y are its lowest corner, so adding half its size gives the centre. The label has
  // to map the projected point back to the index of the link, or to -1 for none.
  Vec3 inside = camera->WorldToScreenPoint({box.x + box.width / 2, box.y + box.height / 2, 0});
  EXPECT_EQ(label->FindLinkAtScreenPoint(inside, *camera), 0);
  // Just inside the left edge the point falls on "Read", which is label text but outside the link.
  Vec3 before = camera->WorldToScreenPoint({label->LocalBounds().Min().x + 0.05f, 0, 0});
  EXPECT_EQ(label->FindLinkAtScreenPoint(before, *camera), -1);
  // A camera that does not draw the label's layer sees no link.
  camera->SetCullingMask(0);
  EXPECT_EQ(label->FindLinkAtScreenPoint(inside, *camera), -1);
}

TEST_F(TextLabelTest, LinksSplitAcrossLinesGetABoxPerLine) {
  TextLabel* label = Label("go <link=a>one two three four</link>");
  // The argument is evaluated first, so this is half the unwrapped width. The link covers 18 of
  // the 21 characters and cannot fit on one such line; it stays a single link with several boxes.
  label->SetWrapWidth(label->RenderedWidth() * 0.5f);
  ASSERT_EQ(label->Links().size(), 1u);
  EXPECT_GE(label->Links()[0].boxes.size(), 2u);
}

TEST(FontTest, AtlasHoldsCoverageForCommonCharacters) {
  Font font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(font.Loaded());
  const FontAtlas& atlas = font.Atlas(32);
  ASSERT_GT(atlas.width, 0);
  const AtlasGlyph* a = atlas.Find('A');
  ASSERT_NE(a, nullptr);
  EXPECT_GT(a->u1, a->u0);
  EXPECT_GT(a->box.y1, 0.5f);
  // Counting pixels more than half covered shows that glyphs were really drawn, which the atlas
  // size alone would not.
  size_t lit = 0;
  for (uint8_t c : atlas.coverage)
    lit += c > 128 ? 1 : 0;
  EXPECT_GT(lit, 1000u);
  EXPECT_EQ(atlas.Find(0x4E2D), atlas.Find('?'));  // not in the atlas: drawn as '?'
}

// A missing file does not throw: advances and line height stay positive, so text still takes up
// space.
TEST(FontTest, AMissingFileFallsBackToStandInMetrics) {
  Font font("/nonexistent/font.ttf");
  EXPECT_FALSE(font.Loaded());
  EXPECT_GT(font.Advance('A'), 0);
  EXPECT_GT(font.LineHeight(), 0);
}

}  // namespace
}  // namespace mr
