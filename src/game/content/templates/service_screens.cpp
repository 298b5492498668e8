/*
 * Builds the faces of the ad and leaderboard services: an ad card, a banner and a leaderboard,
 * each on an overlay of its own above the given screen. Each builder puts its component on the
 * overlay's screen object, fills it with references to the drawn parts and leaves the content
 * object beneath it inactive. CreateServiceScreens makes them inside a held build, wires them and
 * adds ServiceFaces, whose Awake passes them to AdManager and GameServiceManager. Parts are
 * stacked by z, the smaller the nearer.
 */
#include "game/content/templates/service_screens.h"

#include <cctype>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/art/ui_shapes.h"
#include "game/content/art/ui_style.h"
#include "game/content/scenes/screen_ui.h"
#include "game/content/templates/ui_dialogs.h"
#include "game/services/ad_manager.h"
#include "game/services/game_service_manager.h"
#include "game/ui/ad_banner.h"
#include "game/ui/ad_card.h"
#include "game/ui/button.h"
#include "game/ui/layout_manager.h"
#include "game/ui/layout_object.h"
#include "game/ui/leaderboard_screen.h"
#include "game/ui/linear_layout.h"
#include "game/ui/localization_manager.h"
#include "game/ui/radio_button.h"
#include "game/ui/screen_layout.h"
#include "game/ui/screen_layout_host.h"

namespace mr {
namespace {

using O = ScreenUi::Orientation;
using V = ScreenUi::Vertical;
using H = ScreenUi::Horizontal;

// An empty object on the UI layer, used to move or switch a group of parts as one.
GameObject* Holder(const std::string& name, Transform* parent) {
  GameObject* o = GameObject::Create(name, parent);
  o->SetLayer(Layers::UI);
  return o;
}

/// The advertisement itself: a desert sunset for a tyre maker, the kind of ad the game would run.
void DrawCreative(Transform* parent, float w, float h) {
  // The picture is cached under a key without a size, so it suits a single frame size; a second
  // size would need a key of its own. Later shapes are meant to cover earlier ones, which makes
  // the order of the calls matter: sky, sun, dunes, tyre.
  MeshPtr art = UiShapes::Cached("adCreative", [w, h] {
    UiShapes s;
    s.RoundedRect({}, {w, h, 0}, 0.22f, Color::FromHex(0x2B2F55));
    // Reaches from the bottom edge up to 0.34 h, leaving a band of the darker sky above it.
    s.RoundedRect({0, -h * 0.08f, 0}, {w, h * 0.84f, 0}, 0.22f, Color::FromHex(0x4A3C6B));
    // A wide disc and a smaller, paler one on the same centre: the sun inside its glow.
    s.Disc({w * 0.3f, h * 0.02f, 0}, h * 0.26f, Color::FromHex(0xFF9A3C), 36);
    s.Disc({w * 0.3f, h * 0.02f, 0}, h * 0.2f, Color::FromHex(0xFFC46B), 36);
    // The dunes stop 0.2 and 0.15 above the lower edge, because their square corners would stick
    // out of the frame's rounded ones. The rounded strip drawn after them fills the gap.
    s.Polygon({{-w / 2, -h / 2 + 0.2f, 0},
               {-w / 2, -h * 0.1f, 0},
               {-w * 0.1f, h * 0.02f, 0},
               {w * 0.2f, -h * 0.2f, 0},
               {w * 0.2f, -h / 2 + 0.2f, 0}},
              Color::FromHex(0xD9A566));
    s.Polygon({{-w * 0.2f, -h / 2 + 0.15f, 0},
               {w * 0.05f, -h * 0.22f, 0},
               {w * 0.5f, -h * 0.05f, 0},
               {w * 0.5f, -h / 2 + 0.15f, 0}},
              Color::FromHex(0xC48A4E));
    s.RoundedRect({0, -h / 2 + 0.1f, 0}, {w, 0.2f, 0}, 0.1f, Color::FromHex(0xC48A4E));
    // A tyre rolling over the dunes.
    Vec3 c{-w * 0.05f, -h * 0.2f, 0};
    s.Disc(c, h * 0.2f, Color::FromHex(0x1C1C22), 32);
    s.Arc(c, h * 0.2f, h * 0.15f, 0, 360, Color::FromHex(0x3A3A44), 32);
    s.Disc(c, h * 0.08f, Color::FromHex(0xB8BCC8), 20);
    // Eight tread marks, 45 degrees apart, across the tyre's outer band. For i = 2 the direction
    // is straight up, and the mark runs from 0.15 h to 0.2 h above the hub.
    for (int i = 0; i < 8; ++i) {
      float a = static_cast<float>(i) * 45.0f * DEG_TO_RAD;
      Vec3 d{std::cos(a), std::sin(a), 0};
      s.Segment(c + d * (h * 0.15f), c + d * (h * 0.2f), 0.05f, Color::FromHex(0x55555F));
    }
    return s.Build("AdCreative");
  });
  UiPart("Creative", parent, art, UiShapes::Material(), {0, 0, 0.02f});
}

ui::AdCard* CreateAdCard(const ScreenUi& base) {
  ScreenUi ui = base.Overlay("AdCardScreen", 0.4f);
  ui.Layout()->respectScreenInsets = false;
  // The component goes on the screen object and the visible parts go under content. Hiding content
  // therefore leaves the component itself active and able to show the card again.
  auto* card = ui.Screen()->AddComponent<ui::AdCard>();
  card->uiCamera = ui.UiCamera();
  GameObject* content = ui.Object("AdCardContent");
  card->card = content;
  GameObject* shade = CreateShade(&content->transform, "Backdrop", UiStyle::CARD_BACKDROP);

  const float w = 8.8f, h = 7.9f, pad = UiStyle::PADDING;
  GameObject* box = Holder("AdBox", &content->transform);
  CreatePanel(&box->transform, "AdCardFace", {w, h, 0}, UiStyle::SAND, UiStyle::PANEL_RADIUS, true);
  // The centre line of the heading, shared by the badge on the left and the headline in the
  // middle. What follows is placed downwards from it.
  float y = h / 2 - pad - 0.32f;
  GameObject* badge = Holder("AdBadge", &box->transform);
  badge->transform.SetLocalPosition({-w / 2 + pad + 0.42f, y, 0});
  UiPart("AdBadgeFace", &badge->transform, UiShapes::Panel(0.84f, 0.46f, 0.12f),
         UiShapes::Tinted("AdBadge", UiStyle::GOLD), {0, 0, 0.03f});
  CreateText(&badge->transform, "AdBadgeText", "AD", UiStyle::CAPTION, UiStyle::TEXT_DARK);
  card->headlineText = CreateText(&box->transform, "AdHeadline", "Rewarded video", UiStyle::HEADING, UiStyle::TEXT_DARK,
                                  TextAnchor::MiddleCenter, {0, y, 0});

  // The picture is as wide as the card without its padding. Its top edge lies 0.4 below the
  // heading's centre line, and the track, clock and reward shade take their measures from it.
  const float videoW = w - 2 * pad, videoH = 3.7f;
  float videoY = y - 0.4f - videoH / 2;
  GameObject* video = Holder("AdVideo", &box->transform);
  video->transform.SetLocalPosition({0, videoY, 0});
  DrawCreative(&video->transform, videoW, videoH);
  CreateText(&video->transform, "AdBrand", "SANDSTORM TYRES", UiStyle::HEADING, UiStyle::TEXT_LIGHT,
             TextAnchor::MiddleLeft, {-videoW / 2 + 0.4f, videoH * 0.3f, 0});
  CreateText(&video->transform, "AdTagline", "Grip for every dune", UiStyle::CAPTION, UiStyle::GOLD,
             TextAnchor::MiddleLeft, {-videoW / 2 + 0.42f, videoH * 0.3f - 0.5f, 0});
  // The countdown in the video's corner.
  GameObject* clock = Holder("AdCountdown", &video->transform);
  // The centre is 0.6 in from the right and lower edges; with a face of radius 0.42, that leaves
  // 0.18 free.
  clock->transform.SetLocalPosition({videoW / 2 - 0.6f, -videoH / 2 + 0.6f, 0});
  UiPart("AdCountdownFace", &clock->transform,
         UiShapes::Cached("countdownFace",
                          [] {
                            return UiShapes()
                                .Disc({}, 0.42f, UiStyle::INK, 32)
                                .Arc({}, 0.42f, 0.35f, 0, 360, UiStyle::GOLD, 32)
                                .Build("CountdownFace");
                          }),
         UiShapes::Material(), {0, 0, 0.01f});
  card->countdownText = CreateText(&clock->transform, "AdCountdownText", "5", UiStyle::HEADING, UiStyle::TEXT_LIGHT);
  // The holder, not the face, is handed over, so disc and number can be switched together.
  card->countdownBadge = clock;
  // What the end of a rewarded video says, over the picture.
  GameObject* reward = Holder("AdRewardBadge", &video->transform);
  // As large as the picture and nearer than the clock's face at 0.01, so it darkens both. The disc
  // at 0 and the check mark at -0.01 lie in front of it.
  UiPart("AdRewardShade", &reward->transform, UiShapes::Panel(videoW, videoH, 0.22f),
         UiShapes::Tinted("AdRewardShade", Color::FromHex(0x0A0C14, 0.8f)), {0, 0, 0.005f});
  UiPart("AdRewardDisc", &reward->transform,
         UiShapes::Cached("rewardDisc", [] { return UiShapes().Disc({}, 0.5f, UiStyle::SUCCESS, 36).Build("Disc"); }),
         UiShapes::Material(), {0, 0.45f, 0}, {1.4f, 1.4f, 1});
  CreateIcon(&reward->transform, "AdRewardCheck", UiIcon::Check, UiStyle::TEXT_LIGHT, 0.9f, {0, 0.45f, -0.01f});
  CreateText(&reward->transform, "AdRewardText", "Reward earned", UiStyle::HEADING, UiStyle::TEXT_LIGHT,
             TextAnchor::MiddleCenter, {0, -0.75f, -0.01f});
  card->rewardBadge = reward;

  // Centre of the progress track, 0.35 below the picture. The status line follows another 0.5
  // down.
  float barY = videoY - videoH / 2 - 0.35f;
  UiPart("AdProgressTrack", &box->transform, UiShapes::Panel(videoW, 0.16f, 0.08f),
         UiShapes::Tinted("AdProgressTrack", UiStyle::SAND_DEEP), {0, barY, 0.02f});
  // Unlike the track, the fill is a unit mesh stretched by its scale, so its length is set by the
  // scale's x alone. It is built at full length.
  GameObject* fill = UiPart("AdProgressFill", &box->transform, UiShapes::UnitPanel(0.08f, videoW, 0.16f),
                            UiShapes::Tinted("AdProgressFill", UiStyle::ACCENT), {0, barY, 0.01f}, {videoW, 0.16f, 1});
  // The same 0.08 as in the mesh and the track; change the three together, or the ends of fill and
  // track no longer match.
  fill->AddComponent<RoundedPanel>()->radius = 0.08f;
  card->progressFill = fill;
  // The scale that stands for a full bar, given to the component so that it needn't know the
  // layout.
  card->progressWidth = videoW;
  card->statusText = CreateText(&box->transform, "AdStatus", "", UiStyle::BODY, UiStyle::TEXT_SOFT,
                                TextAnchor::MiddleCenter, {0, barY - 0.5f, 0});
  ButtonSpec close{"AdCloseButton", "Skip", ButtonLook::Primary, false, UiIcon::Close, 3.2f};
  ui::Button* button = CreateButton(&box->transform, close);
  button->GetTransform().SetLocalPosition({0, -h / 2 + pad + UiStyle::BUTTON_HEIGHT / 2, 0});
  card->closeButton = button;
  // Depends on CreateButton naming its text object "Label". The chain is followed without a check,
  // so a change of that name has to be made here too.
  card->closeText = button->GetGameObject()->transform.Find("Label")->GetGameObject()->GetComponent<TextLabel>();
  CentreOverShade(ui, box, shade);
  // Hidden once the parts are built and centred; from here on, showing the card means activating
  // this object.
  content->SetActive(false);
  // The three overlays take different bands: Card here, Banner for the strip and Screen for the
  // leaderboard.
  SetDrawBand(ui.Screen(), DrawBand::Card);
  return card;
}

ui::AdBanner* CreateBanner(const ScreenUi& base) {
  ScreenUi ui = base.Overlay("BannerScreen", 0.05f);
  ui.Layout()->respectScreenInsets = false;
  auto* banner = ui.Screen()->AddComponent<ui::AdBanner>();
  banner->uiCamera = ui.UiCamera();
  banner->host = ui.Host();
  GameObject* strip = ui.Object("AdBannerStrip");
  const float w = 7.2f, h = 0.86f;
  // Covers the whole strip, so the badge, the text and the "Get" mark need no colliders of their
  // own.
  strip->AddComponent<BoxCollider>()->SetSize({w, h, 0.1f});
  UiPart("BannerFace", &strip->transform, UiShapes::Panel(w, h, 0.16f), UiShapes::Tinted("BannerFace", UiStyle::SAND),
         {0, 0, 0.03f});
  // A thin gold line just inside the upper edge, from 0.03 to 0.09 below it.
  UiPart("BannerEdge", &strip->transform, UiShapes::Panel(w, 0.06f, 0.03f),
         UiShapes::Tinted("BannerEdge", UiStyle::GOLD), {0, h / 2 - 0.06f, 0.02f});
  GameObject* badge = Holder("BannerBadge", &strip->transform);
  badge->transform.SetLocalPosition({-w / 2 + 0.42f, 0, 0});
  UiPart("BannerBadgeFace", &badge->transform, UiShapes::Panel(0.58f, 0.34f, 0.08f),
         UiShapes::Tinted("AdBadge", UiStyle::GOLD), {0, 0, 0.02f});
  CreateText(&badge->transform, "BannerBadgeText", "AD", UiStyle::CAPTION * 0.8f, UiStyle::TEXT_DARK);
  CreateText(&strip->transform, "BannerText", "Sandstorm Tyres \xC2\xB7 dune grip", UiStyle::CAPTION,
             UiStyle::TEXT_DARK, TextAnchor::MiddleLeft, {-w / 2 + 0.85f, 0, 0});
  GameObject* action = Holder("BannerAction", &strip->transform);
  action->transform.SetLocalPosition({w / 2 - 0.75f, 0, 0});
  UiPart("BannerActionFace", &action->transform, UiShapes::Panel(1.2f, 0.5f, 0.25f),
         UiShapes::Tinted("BannerAction", UiStyle::TEAL), {0, 0, 0.02f});
  CreateText(&action->transform, "BannerActionText", "Get", UiStyle::CAPTION, UiStyle::TEXT_LIGHT);
  banner->banner = strip;
  // There is one strip but a row for each orientation, so the same object is placed in both
  // layouts.
  for (O o : {O::Landscape, O::Portrait}) {
    // No edge gap: the banner sits on the screen's bottom edge.
    ui::LinearLayout* row = ui.Group(o, V::bottom, H::center);
    row->layoutMargin = {};
    ui.Place(row, strip, 1, 0);
  }
  strip->SetActive(false);
  SetDrawBand(ui.Screen(), DrawBand::Banner);
  return banner;
}

ui::LeaderboardScreen* CreateLeaderboardScreen(const ScreenUi& base) {
  ScreenUi ui = base.Overlay("LeaderboardScreen", 0.3f);
  ui.Layout()->respectScreenInsets = false;
  auto* screen = ui.Screen()->AddComponent<ui::LeaderboardScreen>();
  GameObject* content = ui.Object("LeaderboardContent");
  screen->panel = content;
  GameObject* shade = CreateShade(&content->transform, "Backdrop", UiStyle::CARD_BACKDROP);

  const float w = 9.2f, pad = UiStyle::PADDING, rowH = 0.5f;
  const int rows = 10;
  // Follows the stack below: title 0.8, gap 0.25, tabs at 0.8 of the button height, gap 0.3,
  // header 0.42, ten rows of 0.5, and 0.1 that is split above and below the rows. Whoever changes
  // a step of y has to change this sum.
  const float h = 2 * pad + 0.8f + 0.25f + UiStyle::BUTTON_HEIGHT * 0.8f + 0.3f + 0.42f + rowH * rows + 0.1f;
  GameObject* board = Holder("LeaderboardBoard", &content->transform);
  CreatePanel(&board->transform, "LeaderboardFace", {w, h, 0}, UiStyle::INK, UiStyle::PANEL_RADIUS, true);
  // y holds the centre of the current line; each step adds half of the line above, the gap and
  // half of the line below.
  float y = h / 2 - pad - 0.4f;
  CreateIcon(&board->transform, "LeaderboardTrophy", UiIcon::Trophy, UiStyle::GOLD, 0.8f, {-w / 2 + pad + 0.4f, y, 0});
  screen->titleText = CreateText(&board->transform, "LeaderboardTitle", "Leaderboard", UiStyle::HEADING,
                                 UiStyle::TEXT_LIGHT, TextAnchor::MiddleLeft, {-w / 2 + pad + 1.0f, y + 0.12f, 0});
  screen->subtitleText = CreateText(&board->transform, "LeaderboardSubtitle", "", UiStyle::CAPTION, UiStyle::TEXT_MUTED,
                                    TextAnchor::MiddleLeft, {-w / 2 + pad + 1.0f, y - 0.3f, 0});
  ui::Button* close = CreateIconButton(&board->transform, "LeaderboardCloseButton", UiIcon::Close);
  close->GetTransform().SetLocalPosition({w / 2 - pad - 0.45f, y, 0});
  close->GetTransform().SetLocalScale({0.82f, 0.82f, 1});
  screen->closeButton = close;
  y -= 0.4f + 0.25f + UiStyle::BUTTON_HEIGHT * 0.4f;

  // Filled by CreateChoiceBar, then copied into the screen's own list. The localised labels
  // further down use it again.
  std::vector<ui::RadioButton*> tabs;
  CreateChoiceBar(&board->transform, "LeaderboardTabs", {"Easy", "Normal", "Hard", "Extreme"}, &tabs, "Board");
  // Looked up by the name given one line above, so the two strings must stay equal.
  GameObject* bar = board->transform.Find("LeaderboardTabs")->GetGameObject();
  bar->transform.SetLocalPosition({0, y, 0});
  // Shrinks the bar to 0.8, which is why its height enters the layout as 0.8 of BUTTON_HEIGHT, 0.4
  // on either side of its centre.
  bar->transform.SetLocalScale({0.8f, 0.8f, 1});
  screen->tabBar = bar;
  for (ui::RadioButton* tab : tabs) {
    screen->tabs.emplace_back(tab);
  }
  y -= UiStyle::BUTTON_HEIGHT * 0.4f + 0.3f + 0.21f;

  // Column positions shared by the header and the rows. They line up because the rows are centred
  // on x = 0 like the board. Scores end at 1.75 and dates begin at 2.2, so 0.45 stays free between
  // them.
  const float rankX = -w / 2 + pad + 0.35f, playerX = -w / 2 + pad + 0.9f, scoreX = 1.75f, dateX = 2.2f;
  const Color head = UiStyle::TEXT_MUTED;
  CreateText(&board->transform, "HeaderRank", "#", UiStyle::CAPTION, head, TextAnchor::MiddleCenter, {rankX, y, 0});
  TextLabel* playerHead = CreateText(&board->transform, "HeaderPlayer", "Player", UiStyle::CAPTION, head,
                                     TextAnchor::MiddleLeft, {playerX, y, 0});
  TextLabel* scoreHead = CreateText(&board->transform, "HeaderScore", "Score", UiStyle::CAPTION, head,
                                    TextAnchor::MiddleRight, {scoreX, y, 0});
  TextLabel* dateHead = CreateText(&board->transform, "HeaderDate", "Date", UiStyle::CAPTION, head,
                                   TextAnchor::MiddleLeft, {dateX, y, 0});
  // This assignment replaces the whole list, so it has to stand before the loop that appends the
  // tabs' labels.
  screen->localizedLabels = {
      {playerHead, "leaderboard.player"}, {scoreHead, "leaderboard.score"}, {dateHead, "leaderboard.date"}};
  for (ui::RadioButton* tab : tabs) {
    std::string key = LocalizationManager::KeyOf("difficulty.", tab->buttonName);
    // A tab may carry more than one label; each of them gets the tab's key, so they change
    // language together.
    for (TextLabel* label : tab->GetGameObject()->GetComponentsInChildren<TextLabel>(true)) {
      screen->localizedLabels.emplace_back(label, key);
    }
  }
  y -= 0.21f + 0.05f + rowH / 2;
  // Upper edge of the first row, kept now because the loop moves y down to the end of the list.
  const float listTop = y + rowH / 2;
  // One mesh serves both the stripes and the highlight. It is 0.04 lower than a row, which leaves
  // a thin gap between neighbours.
  MeshPtr band = UiShapes::Panel(w - 2 * pad + 0.2f, rowH - 0.04f, 0.12f);
  for (int i = 0; i < rows; ++i) {
    ui::LeaderboardRowView view;
    GameObject* row = Holder("LeaderboardRow" + std::to_string(i + 1), &board->transform);
    row->transform.SetLocalPosition({0, y, 0});
    // Stripes the first, third, fifth, seventh and ninth rows.
    if (i % 2 == 0) {
      UiPart("Band", &row->transform, band, UiShapes::Tinted("RowBand", UiStyle::INK_RAISED), {0, 0, 0.03f});
    }
    // Made for each row, in front of the stripe and behind the texts, so any row can be marked as
    // the best one.
    GameObject* highlight = UiPart("Best", &row->transform, band,
                                   UiShapes::Tinted("RowBest", UiStyle::GOLD.WithAlpha(0.9f)), {0, 0, 0.02f});
    Color text = UiStyle::TEXT_LIGHT;
    view.row = row;
    view.highlight = highlight;
    // The texts start empty; the row views give the screen what it needs to fill them in.
    view.rank =
        CreateText(&row->transform, "Rank", "", UiStyle::LABEL, UiStyle::GOLD, TextAnchor::MiddleCenter, {rankX, 0, 0});
    view.player =
        CreateText(&row->transform, "Player", "", UiStyle::LABEL, text, TextAnchor::MiddleLeft, {playerX, 0, 0});
    view.score =
        CreateText(&row->transform, "Score", "", UiStyle::LABEL, text, TextAnchor::MiddleRight, {scoreX, 0, 0});
    view.date = CreateText(&row->transform, "Date", "", UiStyle::CAPTION, UiStyle::TEXT_MUTED, TextAnchor::MiddleLeft,
                           {dateX, 0, 0});
    // The view is copied here, so its fields must be set before this line; later changes to the
    // local one wouldn't reach the screen.
    screen->rowViews.push_back(view);
    y -= rowH;
  }
  // Centred on the area of the rows: half of ten rows of 0.5 puts it 2.5 below listTop.
  TextLabel* empty = CreateText(&board->transform, "LeaderboardEmpty", ui::LeaderboardScreen::EMPTY_TEXT, UiStyle::BODY,
                                UiStyle::TEXT_MUTED, TextAnchor::MiddleCenter, {0, listTop - rowH * rows / 2, 0});
  empty->SetWrapWidth(w - 2 * pad - 1);
  empty->SetAlignment(TextAlignment::Center);
  screen->emptyText = empty;
  // The rows' usual light text would be hard to read on the gold highlight, so the marked row gets
  // a dark colour.
  screen->bestTextColor = UiStyle::TEXT_DARK;
  CentreOverShade(ui, board, shade);
  content->SetActive(false);
  SetDrawBand(ui.Screen(), DrawBand::Screen);
  return screen;
}

/// Hands the faces to the services once the scene's objects (the first scene's managers among
/// them) have been created.
class ServiceFaces : public Behaviour {
 public:
  Ref<ui::AdCard> adCard;
  Ref<ui::AdBanner> banner;
  Ref<ui::LeaderboardScreen> leaderboard;

  void Awake() override {
    // Without an ad manager the card and the banner are simply not handed over; the leaderboard
    // below is handled separately.
    if (AdManager* ads = AdManager::instance) {
      ads->SetAdCard(adCard.Get());
      ads->SetBanner(banner.Get());
    }
    // The game manager finds its games service only when it first activates; the service is
    // already there.
    if (auto* service = FindObjectOfType<GameServiceManager>()) service->SetLeaderboardScreen(leaderboard.Get());
  }
};

}  // namespace

ServiceScreens CreateServiceScreens(const ScreenUi& ui, const UiWiring& wiring) {
  // The faces wake once every field is set, also when made outside a scene's build.
  Engine& engine = Engine::Current();
  // Must be paired with EndHeldBuild below. An early return between the two would leave the build
  // held.
  engine.BeginHeldBuild();
  ServiceScreens screens;
  screens.banner = CreateBanner(ui);
  screens.leaderboard = CreateLeaderboardScreen(ui);
  screens.adCard = CreateAdCard(ui);
  // The casts give the three different component types one common type, which the braced list
  // needs.
  for (Component* c : {static_cast<Component*>(screens.banner), static_cast<Component*>(screens.leaderboard),
                       static_cast<Component*>(screens.adCard)}) {
    wiring.Wire(c->GetGameObject());
  }
  // Sits on the ad card's screen object, which stays active while the card's content is hidden. On
  // the content object it would not wake until an ad was shown.
  auto* faces = screens.adCard->GetGameObject()->AddComponent<ServiceFaces>();
  faces->adCard = screens.adCard;
  faces->banner = screens.banner;
  faces->leaderboard = screens.leaderboard;
  // Ends the hold only after the three fields above are set, since ServiceFaces reads them in
  // Awake and would otherwise pass on empty references.
  engine.EndHeldBuild();
  return screens;
}

}  // namespace mr
