// A text label: a line or block of text drawn on a plane at its object (in the object's x-y
// plane, facing -z like a UI quad). The font size is the em height in the object's local units.
// The laid-out text is measured from the font's own metrics, so RenderedWidth/Height are the
// same headless and in a window. Layout happens lazily and again whenever text or settings change.
//
// Markup: <link="id">text</link> (also <link=id>) marks a tappable link; <color=#RRGGBB> or
// <color=#RRGGBBAA> ... </color> colours a span. Other text, including unknown tags, is shown as
// written. Newlines ("\n") break lines; with a wrap width, lines also break at spaces.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/bounds.h"
#include "engine/render/color.h"

namespace mr {

class Camera;
class Font;

enum class TextAlignment { Left, Center, Right };
/// Which point of the text block sits at the object's origin.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// One placed character, in the label's local units (y up, x to the right of the origin).
struct TextGlyph {
  uint32_t codepoint = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  /// The span's colour (white outside <color> tags); drawn multiplied by the label's colour.
  Color color;
  int link = -1;  // index into Links(), or -1
};

/// A link of the text: its id (the address in the markup), its visible text and the local
/// rectangles (x, y of the lower-left corner, width, height) it covers, one per line.
struct TextLink {
  std::string id;
  std::string text;
  struct Box {
    float x, y, width, height;
  };
  std::vector<Box> boxes;
};

class TextLabel : public Component {
 public:
  TextLabel();
  ~TextLabel() override;

  const std::string& Text() const { return text; }
  void SetText(std::string value);
  float FontSize() const { return fontSize; }
  void SetFontSize(float value);
  Color GetColor() const { return color; }
  void SetColor(const Color& value) { color = value; }
  TextAlignment Alignment() const { return alignment; }
  void SetAlignment(TextAlignment value);
  TextAnchor Anchor() const { return anchor; }
  void SetAnchor(TextAnchor value);
  /// Multiplies the distance between lines (1 = the font's own).
  float LineSpacing() const { return lineSpacing; }
  void SetLineSpacing(float value);
  /// Breaks lines at spaces to stay within this width (local units); 0 = no wrapping.
  float WrapWidth() const { return wrapWidth; }
  void SetWrapWidth(float value);
  /// Draw order among transparent things in the same queue (higher = on top).
  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int value) { sortingOrder = value; }
  /// Render queue of the text (transparent by default).
  int RenderQueueValue() const { return renderQueue; }
  void SetRenderQueueValue(int value) { renderQueue = value; }

  /// Lays the text out now (it is also laid out on demand).
  void ForceLayout() const;
  /// Width of the widest line and height of all lines, in local units (before the object's scale).
  float RenderedWidth() const;
  float RenderedHeight() const;
  /// The block's rectangle in local units (its centre relative to the origin, depth 0).
  Bounds LocalBounds() const;
  /// World-space bounds of the block.
  Bounds WorldBounds() const;
  size_t LineCount() const;
  /// The visible characters (markup removed), in order.
  const std::vector<TextGlyph>& Glyphs() const;
  /// The text without markup.
  std::string PlainText() const;
  const std::vector<TextLink>& Links() const;

  /// Index of the link under a local point (x-y plane), or -1.
  int FindLinkAtLocalPoint(float x, float y) const;
  /// Index of the link under a screen point as seen through the camera, or -1 (also when the
  /// label is not drawn by that camera).
  int FindLinkAtScreenPoint(const Vec3& screenPoint, const Camera& camera) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  friend class RenderRegistry;
  void Layout() const;
  void Dirty() { layoutValid = false; }

  std::string text;
  float fontSize = 1;
  Color color = Color::White();
  TextAlignment alignment = TextAlignment::Left;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  float lineSpacing = 1;
  float wrapWidth = 0;
  int sortingOrder = 0;
  int renderQueue = 3000;
  long registryIndex = -1;

  mutable bool layoutValid = false;
  mutable std::vector<TextGlyph> glyphs;
  mutable std::vector<TextLink> links;
  mutable float width = 0, height = 0;
  mutable size_t lines = 0;
  mutable float originX = 0, originY = 0;  // offset of the block's top-left corner from the origin
};

}  // namespace mr
