/*
 * Turns a marked-up string into placed glyphs and link rectangles, and answers hit tests against
 * them. Setters that affect the placement only clear layoutValid; the next getter that needs the
 * result runs Layout, which parses the markup, breaks lines, sizes the block, shifts it by the
 * anchor and places the glyphs. The results sit in mutable members, so even a const getter may
 * rewrite what an earlier reference from Glyphs or Links points to. Enabling and disabling add the
 * label to RenderRegistry's list of texts and take it out, through registryIndex.
 */
#include "engine/render/text_label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/render_registry.h"

namespace mr {
namespace {

// A visible character with the style in force where it stood. The link is an index into the list
// ParseMarkup fills, -1 outside a link.
struct Styled {
  uint32_t codepoint;
  Color color;
  int link;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes out only once every digit has proved valid, so a failed parse leaves it untouched.
bool ParseHexColor(const std::string& s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  // Alpha starts at 1, so the form without alpha digits is opaque.
  float parts[4] = {1, 1, 1, 1};
  // Each step reads the two digits after i: "#FF8000" gives i = 0, 2, 4 and the parts 255/255,
  // 128/255 and 0.
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {parts[0], parts[1], parts[2], parts[3]};
  return true;
}

std::string Unquote(std::string value) {
  // The size check keeps a lone quote from counting as both ends of a pair.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// Removes the markup the label understands; anything else stays as written.
std::vector<Styled> ParseMarkup(const std::string& text, std::vector<TextLink>& links) {
  std::vector<Styled> out;
  // A stack of the open colours. The white at the bottom is never popped, so back() is valid
  // throughout.
  std::vector<Color> colors{Color::White()};
  int link = -1;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i + 1);
      if (close != std::string::npos) {
        std::string tag = text.substr(i + 1, close - i - 1);
        bool understood = true;
        // Links do not nest: inside an open link this tag is shown as written, and the next
        // </link> closes the outer one.
        if (tag.rfind("link=", 0) == 0 && link < 0) {
          TextLink l;
          l.id = Unquote(tag.substr(5));
          links.push_back(l);
          link = static_cast<int>(links.size()) - 1;
        } else if (tag == "/link" && link >= 0) {
          link = -1;
        } else if (tag.rfind("color=", 0) == 0) {
          Color c;
          if (ParseHexColor(Unquote(tag.substr(6)), c)) {
            colors.push_back(c);
          } else {
            understood = false;
          }
        } else if (tag == "/color" && colors.size() > 1) {
          colors.pop_back();
        } else {
          understood = false;
        }
        // A tag not understood falls through and only its '<' is taken as text. Scanning goes on
        // right behind it, so a valid tag further inside is still found.
        if (understood) {
          i = close + 1;
          continue;
        }
      }
    }
    // One UTF-8 sequence at a time.
    size_t len = 1;
    // Plain char may be signed; without the cast, lead bytes would compare as negative and count
    // as single bytes.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0xF0) {
      len = 4;
    } else if (c >= 0xE0) {
      len = 3;
    } else if (c >= 0xC0) {
      len = 2;
    }
    len = std::min(len, text.size() - i);
    for (uint32_t cp : DecodeUtf8(text.substr(i, len))) {
      out.push_back({cp, colors.back(), link});
      if (link >= 0) links[static_cast<size_t>(link)].text += EncodeUtf8(cp);
    }
    i += len;
  }
  return out;
}

}  // namespace

TextLabel::TextLabel() = default;

TextLabel::~TextLabel() {
  // The list was given a raw pointer to this label, so it is taken out here as well as in
  // OnDisable.
  RenderRegistry::Remove(RenderRegistry::Texts(), registryIndex,
                         [](TextLabel* t) -> long& { return RenderRegistry::IndexOf(t); });
}

void TextLabel::OnEnable() { RenderRegistry::Add(RenderRegistry::Texts(), this, registryIndex); }

void TextLabel::OnDisable() {
  RenderRegistry::Remove(RenderRegistry::Texts(), registryIndex,
                         [](TextLabel* t) -> long& { return RenderRegistry::IndexOf(t); });
}

void TextLabel::SetText(std::string value) {
  if (value == text) return;
  text = std::move(value);
  Dirty();
}

void TextLabel::SetFontSize(float value) {
  fontSize = value < 0 ? 0 : value;
  Dirty();
}

void TextLabel::SetAlignment(TextAlignment value) {
  alignment = value;
  Dirty();
}

void TextLabel::SetAnchor(TextAnchor value) {
  anchor = value;
  Dirty();
}

void TextLabel::SetLineSpacing(float value) {
  lineSpacing = value;
  Dirty();
}

void TextLabel::SetWrapWidth(float value) {
  wrapWidth = value < 0 ? 0 : value;
  Dirty();
}

void TextLabel::ForceLayout() const { Layout(); }

float TextLabel::RenderedWidth() const {
  Layout();
  return width;
}

float TextLabel::RenderedHeight() const {
  Layout();
  return height;
}

size_t TextLabel::LineCount() const {
  Layout();
  return lines;
}

const std::vector<TextGlyph>& TextLabel::Glyphs() const {
  Layout();
  return glyphs;
}

const std::vector<TextLink>& TextLabel::Links() const {
  Layout();
  return links;
}

// Parses afresh into a scratch list, so the cached layout is neither needed nor changed. Newlines
// and the spaces dropped at line breaks are kept here, unlike in Glyphs.
std::string TextLabel::PlainText() const {
  std::vector<TextLink> scratch;
  std::string out;
  for (const Styled& s : ParseMarkup(text, scratch)) out += EncodeUtf8(s.codepoint);
  return out;
}

Bounds TextLabel::LocalBounds() const {
  Layout();
  return Bounds({originX + width * 0.5f, originY - height * 0.5f, 0}, {width, height, 0});
}

Bounds TextLabel::WorldBounds() const { return LocalBounds().Transformed(GetTransform().LocalToWorld()); }

void TextLabel::Layout() const {
  if (layoutValid) return;
  layoutValid = true;
  glyphs.clear();
  // ParseMarkup appends, and each character's link is an index into this list, so it has to start
  // empty.
  links.clear();
  const Font& font = Font::Default();
  const float fs = fontSize;
  std::vector<Styled> chars = ParseMarkup(text, links);

  // Break into lines: at newlines, and at spaces where a line would pass the wrap width.
  struct Line {
    size_t begin, end;  // [begin, end) into chars, trailing break spaces excluded
    float width;
  };
  std::vector<Line> lineList;
  // Width of [b, e), with kerning only between characters inside the range, as in the placing loop
  // below.
  auto measure = [&](size_t b, size_t e) {
    float w = 0;
    for (size_t k = b; k < e; ++k) {
      w += font.Advance(chars[k].codepoint) * fs;
      if (k + 1 < e) w += font.Kerning(chars[k].codepoint, chars[k + 1].codepoint) * fs;
    }
    return w;
  };
  // Splits one newline-free run into lines; an empty run still yields one empty line. With
  // advances of 1, no kerning and a wrap width of 5, "hello big cat" becomes "hello", "big" and
  // "cat".
  auto breakParagraph = [&](size_t p0, size_t p1) {
    size_t lineStart = p0;
    while (true) {
      if (wrapWidth <= 0 || measure(lineStart, p1) <= wrapWidth) {
        lineList.push_back({lineStart, p1, measure(lineStart, p1)});
        return;
      }
      // The longest run that fits; break at its last space, or inside a word longer than a line.
      float w = 0;
      size_t fit = lineStart, lastSpace = std::string::npos;
      for (size_t m = lineStart; m < p1; ++m) {
        float next = w + font.Advance(chars[m].codepoint) * fs;
        // The first character is taken even if it is too wide, so every pass moves forward and the
        // loop ends.
        if (next > wrapWidth && m > lineStart) break;
        if (chars[m].codepoint == ' ') lastSpace = m;
        w = next;
        fit = m + 1;
      }
      size_t end = fit;
      // The run stops right before a space, so its last word is whole and need not move to the
      // next line.
      if (fit < p1 && chars[fit].codepoint == ' ') {
        end = fit;
      } else if (lastSpace != std::string::npos && lastSpace > lineStart) {
        end = lastSpace;
      }
      // Spaces before the break must not count in the width, or centred and right-aligned lines
      // would be shifted by them.
      size_t trimmed = end;
      while (trimmed > lineStart && chars[trimmed - 1].codepoint == ' ') --trimmed;
      lineList.push_back({lineStart, trimmed, measure(lineStart, trimmed)});
      size_t next = end;
      while (next < p1 && chars[next].codepoint == ' ') ++next;
      // Only spaces were left: they are dropped without adding a line.
      if (next >= p1) return;
      lineStart = next;
    }
  };
  if (!chars.empty()) {
    size_t start = 0;
    // Runs one past the end so that the last paragraph is broken too; "a\n" therefore gives two
    // lines, the second empty.
    for (size_t k = 0; k <= chars.size(); ++k) {
      if (k < chars.size() && chars[k].codepoint != '\n') continue;
      breakParagraph(start, k);
      start = k + 1;
    }
  }

  lines = lineList.size();
  width = 0;
  for (const Line& l : lineList) width = std::max(width, l.width);
  const float lineAdvance = font.LineHeight() * fs * lineSpacing;
  // Line spacing stretches only the gaps between baselines. With ascent 0.75, descent -0.25, line
  // height 1.25, size 2, spacing 1 and three lines: 1 * 2 + 2 * 2.5 = 7.
  height = lines == 0 ? 0 : (font.Ascent() - font.Descent()) * fs + static_cast<float>(lines - 1) * lineAdvance;

  // The block reaches right and down from its origin corner: a 4 by 2 block anchored MiddleCenter
  // starts at (-2, 1).
  switch (anchor) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      originX = 0;
      break;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      originX = -width * 0.5f;
      break;
    default:
      originX = -width;
  }
  switch (anchor) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight:
      originY = 0;
      break;
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      originY = height * 0.5f;
      break;
    default:
      originY = height;
  }

  for (size_t li = 0; li < lineList.size(); ++li) {
    const Line& line = lineList[li];
    float x = originX;
    // Lines are aligned within the widest line, not within the wrap width.
    if (alignment == TextAlignment::Center) x += (width - line.width) * 0.5f;
    if (alignment == TextAlignment::Right) x += width - line.width;
    float baseline = originY - font.Ascent() * fs - static_cast<float>(li) * lineAdvance;
    int openLink = -1;
    float linkStart = 0;
    // Ends the open link's box at this x. Since openLink starts anew on each line, a link that
    // wraps gets a box per line, as tall as the font's ascent and descent whatever its glyphs.
    auto closeLink = [&](float at) {
      if (openLink < 0) return;
      links[static_cast<size_t>(openLink)].boxes.push_back(
          {linkStart, baseline + font.Descent() * fs, at - linkStart, (font.Ascent() - font.Descent()) * fs});
      openLink = -1;
    };
    for (size_t k = line.begin; k < line.end; ++k) {
      const Styled& s = chars[k];
      // Also true when one link directly follows another: the first box closes where the second
      // begins.
      if (s.link != openLink) {
        closeLink(x);
        if (s.link >= 0) {
          openLink = s.link;
          linkStart = x;
        }
      }
      GlyphBox box = font.Box(s.codepoint);
      TextGlyph g;
      g.codepoint = s.codepoint;
      g.x0 = x + box.x0 * fs;
      g.y0 = baseline + box.y0 * fs;
      g.x1 = x + box.x1 * fs;
      g.y1 = baseline + box.y1 * fs;
      g.color = s.color;
      g.link = s.link;
      glyphs.push_back(g);
      x += font.Advance(s.codepoint) * fs;
      if (k + 1 < line.end) x += font.Kerning(s.codepoint, chars[k + 1].codepoint) * fs;
    }
    closeLink(x);
  }
}

int TextLabel::FindLinkAtLocalPoint(float x, float y) const {
  Layout();
  for (size_t i = 0; i < links.size(); ++i) {
    for (const TextLink::Box& b : links[i].boxes) {
      // Edges count as inside; where boxes of two links meet, the earlier link wins.
      if (x >= b.x && x <= b.x + b.width && y >= b.y && y <= b.y + b.height) return static_cast<int>(i);
    }
  }
  return -1;
}

// Intersects the camera's ray with the label's plane and tests the point in local units. Either
// side of the plane can be hit.
int TextLabel::FindLinkAtScreenPoint(const Vec3& screenPoint, const Camera& camera) const {
  const GameObject* object = GetGameObject();
  if (!object || !camera.DrawsLayer(object->Layer())) return -1;
  Ray ray = camera.ScreenPointToRay(screenPoint);
  const Transform& t = GetTransform();
  Vec3 normal = t.Forward();
  float denom = Vec3::Dot(ray.direction, normal);
  // A ray almost parallel to the plane has no usable intersection, and the division below would
  // blow up.
  if (std::fabs(denom) < 1e-6f) return -1;
  float distance = Vec3::Dot(t.Position() - ray.origin, normal) / denom;
  // The plane lies behind the ray's origin.
  if (distance < 0) return -1;
  Vec3 local = t.InverseTransformPoint(ray.GetPoint(distance));
  return FindLinkAtLocalPoint(local.x, local.y);
}

}  // namespace mr
