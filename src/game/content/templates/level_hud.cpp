#include "game/content/templates/level_hud.h"

#include <algorithm>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"
#include "game/content/art/hud_meshes.h"
#include "game/content/art/ui_shapes.h"
#include "game/content/art/ui_style.h"
#include "game/content/scenes/localized_label.h"
#include "game/content/scenes/screen_ui.h"
#include "game/content/templates/turn_button_template.h"
#include "game/content/templates/ui_widgets.h"
#include "game/level_play/clock.h"
#include "game/level_play/level_countdown.h"
#include "game/ui/button.h"
#include "game/ui/layout_object.h"
#include "game/ui/layout_size_calculator.h"
#include "game/ui/linear_layout.h"
#include "game/ui/localization_manager.h"
#include "game/ui/turn_button.h"

namespace mr {
namespace {

using O = ScreenUi::Orientation;
using V = ScreenUi::Vertical;
using H = ScreenUi::Horizontal;

/// The mini map's frame before the layout sizes it for the map.
constexpr float MINI_MAP_HEIGHT = 2.6f;
constexpr float WHEEL_SCALE = 0.8f;
/// Held upright the two panels share a row under the buttons.
constexpr float PORTRAIT_PANEL_SCALE = 0.8f;
/// Pixels round the wheel held upright: its row stands as tall as the turn buttons beside it, so
/// the mini map above it clears them.
constexpr float UPRIGHT_WHEEL_GAP = 20;
/// Where the countdown stands: above the middle, clear of the car below it and, upright, of the
/// mini map above it.
constexpr Vec3 COUNTDOWN_WIDE{0, 2.5f, -0.2f};
constexpr Vec3 COUNTDOWN_UPRIGHT{0, 1.5f, -0.2f};

const Color PANEL = Color::FromHex(0x1B2030, 0.82f);

/// Keeps the mini map's share of the screen (set by the level for its map, as a share of the
/// screen's shorter side) from reaching the car: held wide it takes at most MAX_WIDE of the
/// screen's height, upright at most MAX_UPRIGHT of it (the largest maps on a 4:3 tablet held
/// upright would otherwise cover the car). The map's proportions are kept.
class MiniMapSizeCalculator : public ui::LayoutSizeCalculator {
 public:
  static constexpr float MAX_WIDE = 0.55f;
  static constexpr float MAX_UPRIGHT = 0.34f;

  ui::LayoutSize GetLayoutWidth(ui::LayoutItem&) override { return ui::LayoutSize::fixedPercent; }
  ui::LayoutSize GetLayoutHeight(ui::LayoutItem&) override { return ui::LayoutSize::fixedPercent; }
  ui::FixedPercentCriteria GetFixedPercentCriteria(ui::LayoutItem& item) override {
    return item.GetScreenOrientation() == ui::SCREEN_ORIENTATION::Landscape ? ui::FixedPercentCriteria::screenHeight
                                                                            : ui::FixedPercentCriteria::screenWidth;
  }
  float GetFixedWidth(ui::LayoutItem& item) override {
    Take(item);
    return wantedWidth * Scale(item);
  }
  float GetFixedHeight(ui::LayoutItem& item) override {
    Take(item);
    return wantedHeight * Scale(item);
  }

 private:
  /// A size set on the item since the last answer is the one wanted.
  void Take(ui::LayoutItem& item) {
    if (item.fixedWidth != givenWidth) wantedWidth = item.fixedWidth;
    if (item.fixedHeight != givenHeight) wantedHeight = item.fixedHeight;
    givenWidth = wantedWidth * Scale(item);
    givenHeight = wantedHeight * Scale(item);
  }
  float Scale(ui::LayoutItem& item) const {
    ui::Rect f = item.GetCameraFrustum();
    if (f.width <= 0 || f.height <= 0 || wantedHeight <= 0) return 1;
    bool wide = item.GetScreenOrientation() == ui::SCREEN_ORIENTATION::Landscape;
    // The most the height may take, as a share of the side the sizes refer to.
    float most = wide ? MAX_WIDE : MAX_UPRIGHT * f.height / f.width;
    return std::min(1.0f, most / wantedHeight);
  }
  float wantedWidth = 0.3f, wantedHeight = 0.3f;
  float givenWidth = -1, givenHeight = -1;
};

/// The level: the difficulty over "Level" and its number, the bonus in a gold chip at the right.
GameObject* LevelPanel(const ScreenUi& ui, LevelHud& hud) {
  GameObject* root = ui.Object("LevelPanel");
  const float w = 3.3f, h = 1.1f;
  CreatePanel(&root->transform, "HudPanel", {w, h, 0}, PANEL, UiStyle::PANEL_RADIUS, true);
  const float left = -w / 2 + 0.3f;
  hud.levelText = CreateText(&root->transform, "LevelText", "", UiStyle::CAPTION, UiStyle::GOLD, TextAnchor::MiddleLeft,
                             {left, 0.24f, 0});
  CreateLocalizedText(&root->transform, "LevelCaption", "level.level", UiStyle::CAPTION, UiStyle::TEXT_LIGHT,
                      TextAnchor::MiddleLeft, {left, -0.2f, 0});
  hud.levelNoText = CreateText(&root->transform, "LevelNoText", "1", UiStyle::HEADING, UiStyle::TEXT_LIGHT,
                               TextAnchor::MiddleLeft, {left + 1.05f, -0.18f, 0});
  // The chip hangs under its label, so that switching the label off hides both.
  hud.bonusRateText = CreateText(&root->transform, "BonusRateText", "", UiStyle::CAPTION, UiStyle::TEXT_DARK,
                                 TextAnchor::MiddleCenter, {w / 2 - 0.66f, -0.01f, 0});
  UiPart("BonusChip", &hud.bonusRateText->GetTransform(), UiShapes::Panel(1.0f, 0.52f, 0.26f),
         UiShapes::Tinted("BonusChip", UiStyle::GOLD), {0, 0.01f, 0.02f});
  return root;
}

/// The score large in the middle, "Score" over it, the clock and the play time under it, the best
/// record at the bottom.
GameObject* ScorePanel(const ScreenUi& ui, LevelHud& hud) {
  GameObject* root = ui.Object("ScorePanel");
  const float w = 3.6f, h = 2.1f;
  CreatePanel(&root->transform, "HudPanel", {w, h, 0}, PANEL, UiStyle::PANEL_RADIUS, true);
  CreateLocalizedText(&root->transform, "ScoreCaption", "level.score", UiStyle::CAPTION, UiStyle::TEXT_MUTED,
                      TextAnchor::MiddleCenter, {0, 0.74f, 0});
  hud.scoreText = CreateText(&root->transform, "ScoreText", "0", UiStyle::TITLE * 0.9f, UiStyle::TEXT_LIGHT,
                             TextAnchor::MiddleCenter, {0, 0.3f, 0});
  // The clock face with its hand, then the time.
  GameObject* face = UiPart("ClockFace", &root->transform, HudMeshes::ClockFace(), UiShapes::Material(),
                            {-0.98f, -0.26f, 0.02f}, {0.46f, 0.46f, 1});
  GameObject* hand =
      UiPart("ClockHand", &face->transform, HudMeshes::ClockHand(), UiShapes::Material(), {0, 0, -0.01f}, {1, 1, 1});
  auto* clock = face->AddComponent<Clock>();
  clock->clockHands = hand;
  hud.clock = clock;
  hud.timerText = CreateText(&root->transform, "TimerText", "00:00:00", UiStyle::BODY, UiStyle::TEXT_LIGHT,
                             TextAnchor::MiddleLeft, {-0.66f, -0.26f, 0});
  hud.bestRecordText = CreateText(&root->transform, "BestRecordText", "", UiStyle::CAPTION * 0.9f, UiStyle::GOLD,
                                  TextAnchor::MiddleCenter, {0, -0.74f, 0});
  return root;
}

/// The steering wheel the car turns with its steering.
GameObject* SteeringWheel(const ScreenUi& ui) {
  GameObject* wheel = ui.Object("SteeringWheel");
  auto* renderer = wheel->AddComponent<MeshRenderer>();
  renderer->SetMesh(HudMeshes::SteeringWheel());
  renderer->SetSharedMaterials({UiShapes::Tinted("SteeringWheelRim", Color::FromHex(0x2A2B30, 0.8f)),
                                UiShapes::Tinted("SteeringWheelHub", UiStyle::ACCENT)});
  return wheel;
}

/// "Ready" and "Go!" on a dark pill, popping in; placed by hand above the middle (it is never
/// part of a layout, so it covers nothing for the layout check).
LevelCountdown* Countdown(const ScreenUi& ui) {
  GameObject* root = ui.Object("Countdown");
  auto* countdown = root->AddComponent<LevelCountdown>();
  countdown->landscapePlace = COUNTDOWN_WIDE;
  countdown->portraitPlace = COUNTDOWN_UPRIGHT;
  GameObject* shown = GameObject::Create("CountdownText", &root->transform);
  shown->SetLayer(Layers::UI);
  TextLabel* text = CreateText(&shown->transform, "CountdownLabel", "", UiStyle::TITLE * 1.8f, UiStyle::TEXT_LIGHT);
  UiPart("CountdownPill", &shown->transform, UiShapes::Panel(5.4f, 2.0f, 1.0f),
         UiShapes::Tinted("CountdownPill", Color::FromHex(0x1B2030, 0.7f)), {0, 0, 0.05f});
  countdown->text = text;
  auto* animator = root->AddComponent<Animator>();
  animator->AddClip(AnimationClip("Pop", 0.35f)
                        .Child("CountdownText")
                        .Scale(Vec3(1.6f, 1.6f, 1), Vec3::One(), Ease::OutBack)
                        .Alpha(0, 1)
                        .IncludeChildren());
  countdown->animator = animator;
  countdown->shown = shown;
  return countdown;
}

}  // namespace

LevelHud CreateLevelHud(const ScreenUi& ui, const UiWiring& wiring) {
  LevelHud hud;
  GameObject* screen = ui.Screen();
  hud.pauseButton = CreateIconButton(&screen->transform, "Pause", UiIcon::Pause, ButtonLook::Secondary);
  hud.quitButton = CreateIconButton(&screen->transform, "Quit", UiIcon::Home, ButtonLook::Secondary);
  GameObject* levelPanel = LevelPanel(ui, hud);
  GameObject* scorePanel = ScorePanel(ui, hud);
  // Room for six digits: the purse's pill is sized for its widest count.
  hud.coinText = CreateCounter(&screen->transform, "CoinPurse", UiIcon::Coin, "888,888");
  hud.coinText->SetText("0");
  GameObject* purse = hud.coinText->GetTransform().Parent()->GetGameObject();
  purse->SetLayer(Layers::UI);
  hud.leftTurnButton = CreateTurnButton("LeftTurnButton", &screen->transform, true);
  hud.rightTurnButton = CreateTurnButton("RightTurnButton", &screen->transform, false);
  hud.steeringWheel = SteeringWheel(ui);
  hud.miniMap = MiniMapFrame::Create(ui, "MiniMap", MINI_MAP_HEIGHT);
  hud.countdown = Countdown(ui);
  GameObject* pause = hud.pauseButton->GetGameObject();
  GameObject* quit = hud.quitButton->GetGameObject();
  GameObject* miniMap = hud.miniMap->GetGameObject();

  auto placeMiniMap = [&](ui::LinearLayout* group, ui::FixedPercentCriteria shorterSide) {
    ui::LayoutObject* place = ui.Place(group, miniMap);
    // Sized as a share of the screen's shorter side, whichever way it is held.
    place->layoutWidth = ui::LayoutSize::fixedPercent;
    place->layoutHeight = ui::LayoutSize::fixedPercent;
    place->fixedPercentCriteria = shorterSide;
    place->fixedWidth = 0.3f;
    place->fixedHeight = 0.3f;
    place->sizeCalculator = place->GetGameObject()->AddComponent<MiniMapSizeCalculator>();
    hud.miniMapPlaces.push_back(place);
  };

  // Held wide: along the left of the top, the buttons and the purse over the level and the score;
  // the mini map at the top right; the turn buttons in the bottom corners, the wheel beside the
  // left one. The middle, where the road ahead is, stays clear.
  ui::LayoutManager* wideLeft = ui.Root(O::Landscape, V::top);
  ui::LinearLayout* wideButtons = ui.Row(wideLeft, H::left);
  ui.Place(wideButtons, pause);
  ui.Place(wideButtons, quit);
  ui.Place(wideButtons, purse, 1, 12);
  ui.Place(ui.Row(wideLeft, H::left), levelPanel);
  ui.Place(ui.Row(wideLeft, H::left), scorePanel);
  placeMiniMap(ui.Group(O::Landscape, V::top, H::right), ui::FixedPercentCriteria::screenHeight);
  ui::LinearLayout* lowerLeft = ui.Group(O::Landscape, V::bottom, H::left);
  ui.Place(lowerLeft, hud.leftTurnButton->GetGameObject());
  ui.Place(lowerLeft, hud.steeringWheel, WHEEL_SCALE, 24);
  ui.Place(ui.Group(O::Landscape, V::bottom, H::right), hud.rightTurnButton->GetGameObject());

  // Held upright: the buttons and the purse along the top edge, the level and the score side by
  // side under them; the mini map at the bottom, behind the car (the road ahead runs up the
  // middle or across the screen at the car), over the wheel between the turn buttons.
  ui::LayoutManager* tallLeft = ui.Root(O::Portrait, V::top);
  ui::LinearLayout* tallButtons = ui.Row(tallLeft, H::left);
  ui.Place(tallButtons, pause);
  ui.Place(tallButtons, quit);
  ui::LinearLayout* panels = ui.Row(tallLeft, H::left);
  ui.Place(panels, levelPanel, PORTRAIT_PANEL_SCALE);
  ui.Place(panels, scorePanel, PORTRAIT_PANEL_SCALE);
  ui.Place(ui.Group(O::Portrait, V::top, H::right), purse, 1, 12);
  ui::LayoutManager* tallBottom = ui.Root(O::Portrait, V::bottom);
  placeMiniMap(ui.Row(tallBottom, H::center), ui::FixedPercentCriteria::screenWidth);
  ui.Place(ui.Row(tallBottom, H::center), hud.steeringWheel, WHEEL_SCALE, UPRIGHT_WHEEL_GAP);
  ui.Place(ui.Group(O::Portrait, V::bottom, H::left), hud.leftTurnButton->GetGameObject());
  ui.Place(ui.Group(O::Portrait, V::bottom, H::right), hud.rightTurnButton->GetGameObject());

  wiring.Wire(screen);
  return hud;
}

}  // namespace mr
