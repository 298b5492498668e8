// The one look of the game's screens: the palette, the type scale, the shapes and the states of
// every widget. Every screen and widget template takes its colours and sizes from here.
//
// Sizes are world units on the UI plane, whose shorter side spans 10 units however the screen
// is held, so a size is a share of the shorter side: body text (0.42) is about 2.6 mm high on a
// 5-inch phone and 30 pixels in a 1280 x 720 window; a button (1.1 high) is about 7 mm, a
// comfortable finger.
#pragma once

#include "engine/render/color.h"

namespace mr {

struct UiStyle {
  // Palette: night-blue panels and warm sand cards, a sunset accent, gold for treasure.
  static constexpr Color INK = Color::FromHex(0x1B2030, 0.94f);
  static constexpr Color INK_RAISED = Color::FromHex(0x2A3147);
  static constexpr Color INK_LINE = Color::FromHex(0x3A4360);
  static constexpr Color SAND = Color::FromHex(0xFFF4DE);
  static constexpr Color SAND_DEEP = Color::FromHex(0xF3DFBA);
  static constexpr Color TEXT_DARK = Color::FromHex(0x2B2118);
  static constexpr Color TEXT_SOFT = Color::FromHex(0x6E5B48);
  static constexpr Color TEXT_LIGHT = Color::FromHex(0xFFF6E6);
  static constexpr Color TEXT_MUTED = Color::FromHex(0xA3AAC2);
  static constexpr Color ACCENT = Color::FromHex(0xFF7A1A);
  static constexpr Color ACCENT_DEEP = Color::FromHex(0xC95200);
  static constexpr Color TEAL = Color::FromHex(0x1FA39A);
  static constexpr Color TEAL_DEEP = Color::FromHex(0x137068);
  static constexpr Color GOLD = Color::FromHex(0xFFC83D);
  static constexpr Color GOLD_DEEP = Color::FromHex(0xC98A12);
  static constexpr Color DANGER = Color::FromHex(0xE0483A);
  static constexpr Color SUCCESS = Color::FromHex(0x3DBE6B);
  static constexpr Color SHADOW = Color::FromHex(0x05060A, 0.35f);
  /// Over the game behind a dialog or a card.
  static constexpr Color BACKDROP = Color::FromHex(0x0A0C14, 0.55f);
  static constexpr Color CARD_BACKDROP = Color::FromHex(0x0A0C14, 0.72f);
  /// Laid over a button while it is held down.
  static constexpr Color PRESSED = Color::FromHex(0x000000, 0.22f);
  /// A disabled button's texts keep this share of their alpha (its face turns grey).
  static constexpr float DISABLED_TEXT_ALPHA = 0.45f;

  // Type scale.
  static constexpr float TITLE = 0.72f;
  static constexpr float HEADING = 0.52f;
  static constexpr float BODY = 0.42f;
  static constexpr float LABEL = 0.4f;
  static constexpr float CAPTION = 0.32f;

  // Shapes.
  static constexpr float PANEL_RADIUS = 0.34f;
  static constexpr float BUTTON_RADIUS = 0.28f;
  static constexpr float BUTTON_HEIGHT = 1.1f;
  static constexpr float ICON_BUTTON = 1.1f;
  /// Icons inside buttons, as a share of the button's height.
  static constexpr float ICON_SHARE = 0.58f;
  /// How far a panel's shadow falls below it.
  static constexpr float SHADOW_DROP = 0.08f;
  /// Room between a panel's edge and its contents.
  static constexpr float PADDING = 0.45f;

  // Motion (seconds).
  static constexpr float CLICK_SECONDS = 0.14f;
  static constexpr float SHOW_SECONDS = 0.24f;
  static constexpr float HIDE_SECONDS = 0.16f;
};

}  // namespace mr
