/*
 * Draws the UI icons from flat shapes and hands them out as shared meshes. Mesh turns the icon,
 * colour and slash into a cache key; on a miss it runs that icon's drawing function on a fresh
 * UiShapes, adds the slash if asked, and builds the result. The drawing functions work round the
 * origin with y up, and they depend on call order, since a later shape covers an earlier one.
 * Those without a colour parameter use the fixed gold colours.
 */
#include "game/content/art/ui_icons.h"

#include <cmath>
#include <cstdio>

#include "game/content/art/ui_shapes.h"
#include "game/content/art/ui_style.h"

namespace mr {
namespace {

const Color GOLD_LIGHT = Color::FromHex(0xFFE69A);

// The gold disc sits 0.015 above the dark one's centre, so the rim is thicker below (0.095) than
// above (0.065), like a shaded edge. The light arc from 105 to 195 degrees is a glint at the upper
// left.
void Coin(UiShapes& s) {
  s.Disc({}, 0.46f, UiStyle::GOLD_DEEP, 32);
  s.Disc({0.0f, 0.015f, 0}, 0.38f, UiStyle::GOLD, 32);
  s.Arc({0.0f, 0.015f, 0}, 0.31f, 0.26f, 105, 195, GOLD_LIGHT, 24);
  s.RoundedRect({0.0f, 0.015f, 0}, {0.1f, 0.36f, 0}, 0.05f, UiStyle::GOLD_DEEP);
}

void GoldBar(UiShapes& s) {
  s.Polygon({{-0.46f, -0.26f, 0}, {0.46f, -0.26f, 0}, {0.3f, 0.1f, 0}, {-0.3f, 0.1f, 0}}, UiStyle::GOLD);
  s.Polygon({{-0.3f, 0.1f, 0}, {0.3f, 0.1f, 0}, {0.2f, 0.26f, 0}, {-0.2f, 0.26f, 0}}, GOLD_LIGHT);
  // A dark strip 0.04 wide along the slanted right edge gives the bar its depth.
  s.Polygon({{0.46f, -0.26f, 0}, {0.3f, 0.1f, 0}, {0.34f, 0.1f, 0}, {0.5f, -0.26f, 0}}, UiStyle::GOLD_DEEP);
  s.Segment({-0.3f, -0.16f, 0}, {-0.16f, 0.02f, 0}, 0.05f, GOLD_LIGHT);
}

void Key(UiShapes& s) {
  s.Arc({-0.22f, 0, 0}, 0.26f, 0.12f, 0, 360, UiStyle::GOLD, 28);
  // The shaft starts at x = -0.1, exactly where the ring's hole ends (-0.22 + 0.12), so it joins
  // the ring without showing in the hole. Both teeth start at y = -0.03, inside the shaft, which
  // leaves no seam.
  s.Rect({0.17f, 0, 0}, {0.54f, 0.13f, 0}, UiStyle::GOLD);
  s.Rect({0.3f, -0.11f, 0}, {0.07f, 0.16f, 0}, UiStyle::GOLD);
  s.Rect({0.41f, -0.1f, 0}, {0.07f, 0.14f, 0}, UiStyle::GOLD);
  s.Arc({-0.22f, 0, 0}, 0.22f, 0.17f, 100, 170, GOLD_LIGHT, 12);
}

void Music(UiShapes& s, const Color& c) {
  s.Ellipse({-0.2f, -0.27f, 0}, 0.15f, 0.11f, c);
  s.Ellipse({0.24f, -0.19f, 0}, 0.15f, 0.11f, c);
  // The stems end flush with the right side of their note heads (x = -0.05 and 0.39), and their
  // tops (y = 0.31 and 0.39) are the upper corners of the slanted beam.
  s.Rect({-0.085f, 0.02f, 0}, {0.07f, 0.58f, 0}, c);
  s.Rect({0.355f, 0.1f, 0}, {0.07f, 0.58f, 0}, c);
  s.Polygon({{-0.12f, 0.31f, 0}, {0.39f, 0.39f, 0}, {0.39f, 0.25f, 0}, {-0.12f, 0.17f, 0}}, c);
}

void Sound(UiShapes& s, const Color& c) {
  s.Rect({-0.3f, 0, 0}, {0.16f, 0.26f, 0}, c);
  // Overlaps the box behind it by 0.02, so the two read as one piece. The waves below are centred
  // on the middle of its wide end.
  s.Polygon({{-0.24f, 0.13f, 0}, {0.0f, 0.33f, 0}, {0.0f, -0.33f, 0}, {-0.24f, -0.13f, 0}}, c);
  s.Arc({0.0f, 0, 0}, 0.22f, 0.15f, -50, 50, c, 16);
  s.Arc({0.0f, 0, 0}, 0.4f, 0.33f, -50, 50, c, 20);
}

void Pause(UiShapes& s, const Color& c) {
  s.RoundedRect({-0.15f, 0, 0}, {0.17f, 0.62f, 0}, 0.05f, c);
  s.RoundedRect({0.15f, 0, 0}, {0.17f, 0.62f, 0}, 0.05f, c);
}

// The corners average to x = -0.013, so the triangle looks centred although it reaches further
// right than left.
void Play(UiShapes& s, const Color& c) { s.Triangle({-0.2f, 0.34f, 0}, {-0.2f, -0.34f, 0}, {0.36f, 0, 0}, c); }

void Home(UiShapes& s, const Color& c) {
  s.Polygon({{-0.44f, 0.02f, 0}, {0, 0.42f, 0}, {0.44f, 0.02f, 0}}, c);
  // The body round a door left open.
  s.Rect({-0.19f, -0.2f, 0}, {0.2f, 0.44f, 0}, c);
  s.Rect({0.19f, -0.2f, 0}, {0.2f, 0.44f, 0}, c);
  // Closes the top of the 0.18 wide door gap and meets the roof's lower edge at y = 0.02.
  s.Rect({0, 0.0f, 0}, {0.18f, 0.04f, 0}, c);
  s.Rect({0.24f, 0.3f, 0}, {0.09f, 0.16f, 0}, c);
}

void Replay(UiShapes& s, const Color& c) {
  // Sweeps 280 degrees, leaving an 80 degree gap on the right.
  s.Arc({}, 0.36f, 0.23f, 70, 350, c, 32);
  // The arrow head at the arc's upper end, pointing the way it turns.
  float a = 70 * PI / 180;
  // 0.295 is the middle of the band between radii 0.23 and 0.36.
  Vec3 mid{0.295f * std::cos(a), 0.295f * std::sin(a), 0};
  Vec3 out{std::cos(a), std::sin(a), 0};
  Vec3 along{std::sin(a), -std::cos(a), 0};
  s.Triangle(mid + out * 0.17f, mid - out * 0.17f, mid - along * 0.2f, c);
}

void Trophy(UiShapes& s) {
  // The handles are drawn before the cup, so the cup lies over them where they overlap.
  s.Arc({-0.28f, 0.2f, 0}, 0.17f, 0.1f, 90, 270, UiStyle::GOLD_DEEP, 16);
  s.Arc({0.28f, 0.2f, 0}, 0.17f, 0.1f, -90, 90, UiStyle::GOLD_DEEP, 16);
  s.Polygon(
      {{-0.3f, 0.4f, 0}, {0.3f, 0.4f, 0}, {0.24f, 0.06f, 0}, {0.1f, -0.06f, 0}, {-0.1f, -0.06f, 0}, {-0.24f, 0.06f, 0}},
      UiStyle::GOLD);
  s.Rect({0, -0.16f, 0}, {0.1f, 0.22f, 0}, UiStyle::GOLD);
  s.RoundedRect({0, -0.34f, 0}, {0.46f, 0.14f, 0}, 0.04f, UiStyle::GOLD_DEEP);
  s.Rect({-0.13f, 0.24f, 0}, {0.05f, 0.2f, 0}, GOLD_LIGHT);
}

void Close(UiShapes& s, const Color& c) {
  s.Segment({-0.3f, -0.3f, 0}, {0.3f, 0.3f, 0}, 0.13f, c);
  s.Segment({-0.3f, 0.3f, 0}, {0.3f, -0.3f, 0}, 0.13f, c);
}

void Check(UiShapes& s, const Color& c) {
  s.Segment({-0.34f, 0.02f, 0}, {-0.08f, -0.26f, 0}, 0.14f, c);
  // Starts 0.05 left of where the short stroke ends: segments have square ends, and the overlap
  // fills the corner.
  s.Segment({-0.13f, -0.26f, 0}, {0.36f, 0.3f, 0}, 0.14f, c);
}

/// A cog of eight teeth round a hole.
void Gear(UiShapes& s, const Color& c) {
  for (int i = 0; i < 8; ++i) {
    float degrees = 45.0f * static_cast<float>(i);
    float a = degrees * PI / 180;
    // Turning the tooth by its own angle points its length outwards. It spans radii 0.245 to
    // 0.415, and the ring drawn next, with radius 0.35, covers its root.
    s.Rect({0.33f * std::cos(a), 0.33f * std::sin(a), 0}, {0.17f, 0.15f, 0}, c, degrees);
  }
  s.Arc({}, 0.35f, 0.13f, 0, 360, c, 32);
}

/// A lower-case i in a ring.
void Info(UiShapes& s, const Color& c) {
  s.Arc({}, 0.44f, 0.36f, 0, 360, c, 36);
  s.Disc({0, 0.18f, 0}, 0.065f, c, 16);
  s.RoundedRect({0, -0.08f, 0}, {0.12f, 0.3f, 0}, 0.03f, c);
}

/// A question mark: a hook over a dot.
void Help(UiShapes& s, const Color& c) {
  s.Arc({0, 0.13f, 0}, 0.22f, 0.1f, -60, 200, c, 24);
  // The hook's lower end: the stem starts at the band's middle radius, (0.22 + 0.1) / 2 = 0.16,
  // and is as thick as the band, 0.12, so the stroke runs on evenly.
  float a = -60 * PI / 180;
  Vec3 end{0.16f * std::cos(a), 0.13f + 0.16f * std::sin(a), 0};
  s.Segment(end, {0, -0.12f, 0}, 0.12f, c);
  s.Disc({0, -0.3f, 0}, 0.07f, c, 16);
}

}  // namespace

// Kept in step with the enum by hand: a new icon needs an entry here, a larger count here and in
// the header, and a case in both Name and Mesh.
const UiIcon UiIcons::ALL[15] = {UiIcon::Coin,  UiIcon::GoldBar, UiIcon::Key,  UiIcon::Music,  UiIcon::Sound,
                                 UiIcon::Pause, UiIcon::Play,    UiIcon::Home, UiIcon::Replay, UiIcon::Trophy,
                                 UiIcon::Close, UiIcon::Check,   UiIcon::Gear, UiIcon::Info,   UiIcon::Help};

const char* UiIcons::Name(UiIcon icon) {
  switch (icon) {
    case UiIcon::Coin:
      return "Coin";
    case UiIcon::GoldBar:
      return "GoldBar";
    case UiIcon::Key:
      return "Key";
    case UiIcon::Music:
      return "Music";
    case UiIcon::Sound:
      return "Sound";
    case UiIcon::Pause:
      return "Pause";
    case UiIcon::Play:
      return "Play";
    case UiIcon::Home:
      return "Home";
    case UiIcon::Replay:
      return "Replay";
    case UiIcon::Trophy:
      return "Trophy";
    case UiIcon::Close:
      return "Close";
    case UiIcon::Check:
      return "Check";
    case UiIcon::Gear:
      return "Gear";
    case UiIcon::Info:
      return "Info";
    case UiIcon::Help:
      return "Help";
  }
  // Reached for a value without a case above. Name is part of the cache key, so icons that fell
  // through to here would share one mesh per colour.
  return "Icon";
}

MeshPtr UiIcons::Mesh(UiIcon icon, const Color& color, bool crossed) {
  char hex[16];
  // Each channel from 0 to 1 becomes two hex digits, cut down rather than rounded: 0.5 gives 127,
  // "7f". Opaque white music with a slash has the key "icon:Music:ffffffff:x". Colours that differ
  // by less than one step can share a mesh.
  std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x", static_cast<int>(color.r * 255), static_cast<int>(color.g * 255),
                static_cast<int>(color.b * 255), static_cast<int>(color.a * 255));
  std::string key = std::string("icon:") + Name(icon) + ":" + hex + (crossed ? ":x" : "");
  return UiShapes::Cached(key, [=] {
    UiShapes s;
    switch (icon) {
      case UiIcon::Coin:
        Coin(s);
        break;
      case UiIcon::GoldBar:
        GoldBar(s);
        break;
      case UiIcon::Key:
        Key(s);
        break;
      case UiIcon::Music:
        Music(s, color);
        break;
      case UiIcon::Sound:
        Sound(s, color);
        break;
      case UiIcon::Pause:
        Pause(s, color);
        break;
      case UiIcon::Play:
        Play(s, color);
        break;
      case UiIcon::Home:
        Home(s, color);
        break;
      case UiIcon::Replay:
        Replay(s, color);
        break;
      case UiIcon::Trophy:
        Trophy(s);
        break;
      case UiIcon::Close:
        Close(s, color);
        break;
      case UiIcon::Check:
        Check(s, color);
        break;
      case UiIcon::Gear:
        Gear(s, color);
        break;
      case UiIcon::Info:
        Info(s, color);
        break;
      case UiIcon::Help:
        Help(s, color);
        break;
    }
    // Drawn last so that it lies over the icon; its colour does not follow the one asked for.
    if (crossed) s.Segment({-0.42f, 0.42f, 0}, {0.42f, -0.42f, 0}, 0.11f, UiStyle::DANGER);
    return s.Build(std::string("Icon") + Name(icon));
  });
}

}  // namespace mr
