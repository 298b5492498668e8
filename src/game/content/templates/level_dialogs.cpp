/*
 * Builds the pause, fail and next level cards and the confirm box of a level. Each card is first
 * written down as data, a ResultsCard, and ResultsDialog turns it into a dialog of the wanted
 * class, laying it out from the top edge down with a running y. Clicks on its row and corner
 * buttons come back to the dialog as a result string. What only one card has, such as the switches
 * or the ad sign, is hung on afterwards, and the wiring runs last over the complete dialogs.
 */
#include "game/content/templates/level_dialogs.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/render/layers.h"
#include "engine/render/text_label.h"
#include "game/content/art/ui_shapes.h"
#include "game/content/art/ui_style.h"
#include "game/content/scenes/localized_label.h"
#include "game/content/scenes/screen_ui.h"
#include "game/content/templates/ui_dialogs.h"
#include "game/content/templates/ui_widgets.h"
#include "game/level_play/fail_dialog_box.h"
#include "game/ui/button.h"
#include "game/ui/dialog_box.h"
#include "game/ui/dialog_box_initializer.h"
#include "game/ui/localization_manager.h"
#include "game/ui/screen_layout.h"
#include "game/ui/toggle_button.h"
#include "game/ui/utility.h"

namespace mr {
namespace {

constexpr float CARD_WIDTH = 8.4f;
constexpr float ROW_HEIGHT = 0.58f;
constexpr float BUTTON_GAP = 0.3f;

/// Keeps the active buttons of a row centred on it: a button switched off (the fail card's
/// "Continue" once the run's continue is used) leaves no gap.
class CentredRow : public Behaviour {
 public:
  // items and widths run in parallel: widths[i] belongs to items[i], so both must be filled
  // together.
  std::vector<Ref<GameObject>> items;
  std::vector<float> widths;
  float gap = BUTTON_GAP;

  void Start() override { Arrange(); }
  // Compares the pattern each frame and moves the buttons only when one was switched on or off,
  // whoever did it.
  void LateUpdate() override {
    if (ActivePattern() != arranged) Arrange();
  }

 private:
  // Bit i is set while item i exists and is itself switched on, so a row has room for 32 buttons.
  // With three buttons and the middle one off the pattern is binary 101.
  unsigned ActivePattern() const {
    unsigned bits = 0;
    for (size_t i = 0; i < items.size() && i < 32; ++i) {
      if (items[i] && items[i]->ActiveSelf()) bits |= 1u << i;
    }
    return bits;
  }
  void Arrange() {
    arranged = ActivePattern();
    float total = 0;
    int shown = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      if (arranged & (1u << i)) {
        total += widths[i];
        ++shown;
      }
    }
    // There is one gap fewer than there are buttons; the test keeps an empty row from getting a
    // negative width.
    total += gap * static_cast<float>(shown > 0 ? shown - 1 : 0);
    float x = -total / 2;
    for (size_t i = 0; i < items.size(); ++i) {
      if (!(arranged & (1u << i))) continue;
      Vec3 p = items[i]->transform.LocalPosition();
      // x is the left edge of the next button, while positions are centres. Widths 3 and 2 with a
      // gap of 0.3 make 5.3, so x starts at -2.65 and the centres fall at -1.15 and 1.65. With the
      // second button off, the first goes to 0.
      items[i]->transform.SetLocalPosition({x + widths[i] / 2, p.y, p.z});
      x += widths[i] + gap;
    }
  }
  unsigned arranged = ~0u;
};

// The cards below fill this by position in brace lists, so the order of the fields matters; a new
// one belongs at the end with a default.
struct CardButton {
  /// The object's name, the button's name and the result it gives.
  std::string result;
  // Read only for a button with a caption; an iconOnly button leaves it unused.
  std::string textKey;
  ButtonLook look;
  UiIcon icon;
  /// Only an icon, round.
  bool iconOnly = false;
  /// -1 the card's top left corner, +1 its top right corner, 0 the row along the bottom.
  int corner = 0;
};

/// Which lines a results card has.
struct ResultsCard {
  std::string name;
  std::string titleKey;
  bool nextLevelRow = false;
  std::vector<CardButton> buttons;
};

/// Where a corner button of a card of w x h stands: inside its top left (-1) or right (+1) corner.
Vec3 CornerPlace(float w, float h, int corner, int fromCorner = 0) {
  // Half a button plus a margin, so the button's outer edge is 0.3 inside the card's side and its
  // top edge 0.35 below the card's top.
  const float inset = UiStyle::ICON_BUTTON / 2 + 0.3f;
  // Worked out for the right side, then mirrored by the sign of corner; fromCorner steps inwards
  // by one button and a 0.2 space.
  float x =
      (w / 2 - inset - static_cast<float>(fromCorner) * (UiStyle::ICON_BUTTON + 0.2f)) * static_cast<float>(corner);
  return {x, h / 2 - inset - 0.05f, 0};
}

struct BuiltCard {
  ui::DialogBox* dialog = nullptr;
  Transform* body = nullptr;
  float width = 0, height = 0;
  // In the order of the card's list, corner buttons included, so callers can pick one by its index
  // there.
  std::vector<ui::Button*> buttons;
};

/// The dialog's screen, card and clips around a box made by make.
template <class Box>
BuiltCard ResultsDialog(const ScreenUi& base, const ResultsCard& card) {
  // Score, level and coins, and on request the next level.
  const int rows = card.nextLevelRow ? 4 : 3;
  const float w = CARD_WIDTH;
  // The terms follow the card from top to bottom: margin, title, space, chip, space, record band,
  // space, rows, space, buttons, margin. Three rows give 5.55 plus the button height, four give
  // 6.13 plus it. The steps of y below use the same numbers, so a change here needs its match
  // there.
  const float h = 0.4f + 0.55f + 0.2f + 0.5f + 0.3f + 0.86f + 0.2f + static_cast<float>(rows) * ROW_HEIGHT + 0.35f +
                  UiStyle::BUTTON_HEIGHT + 0.45f;
  CardDialog built = BeginCardDialog<Box>(base, card.name, w, h);
  ui::DialogBox* dialog = built.dialog;
  GameObject* screen = built.ui.Screen();
  // Fail and NextLevel keep the back key; Pause and Confirm close on it.
  dialog->closeOnBackKey = card.name == "Pause";
  Transform* b = built.body;
  const float left = -w / 2 + 0.6f, right = w / 2 - 0.6f;

  // y is the centre of the part being placed. Each step adds half of the part above, the space,
  // and half of the part below, so the title's centre is 0.68 under the card's top edge and the
  // chip's 1.41.
  float y = h / 2 - 0.4f - 0.28f;
  CreateLocalizedText(b, "Title", card.titleKey, UiStyle::HEADING, UiStyle::TEXT_DARK, TextAnchor::MiddleCenter,
                      {0, y, 0});
  y -= 0.28f + 0.2f + 0.25f;
  // The difficulty in a teal chip under the title.
  TextLabel* difficulty =
      CreateText(b, "DifficultyText", "", UiStyle::CAPTION, UiStyle::TEXT_LIGHT, TextAnchor::MiddleCenter, {0, y, 0});
  // A child of the label, so it moves with it; the larger z puts it behind the letters, as with
  // the record band.
  UiPart("DifficultyChip", &difficulty->GetTransform(), UiShapes::Panel(2.2f, 0.46f, 0.23f),
         UiShapes::Tinted("DifficultyChip", UiStyle::TEAL), {0, 0.01f, 0.02f});
  y -= 0.25f + 0.3f + 0.43f;
  // The record on a band of its own: a trophy, "New Best Record" or "Best Record", the number.
  UiPart("RecordBand", b, UiShapes::Panel(w - 0.8f, 0.86f, 0.24f), UiShapes::Tinted("RecordBand", UiStyle::SAND_DEEP),
         {0, y, 0.03f});
  CreateIcon(b, "RecordIcon", UiIcon::Trophy, UiStyle::GOLD, 0.56f, {left + 0.2f, y, 0.01f});
  TextLabel* recordCaption = CreateText(b, "RecordCaption", "", UiStyle::LABEL, UiStyle::TEXT_SOFT,
                                        TextAnchor::MiddleLeft, {left + 0.66f, y, 0});
  TextLabel* record =
      CreateText(b, "RecordText", "", UiStyle::HEADING, UiStyle::ACCENT_DEEP, TextAnchor::MiddleRight, {right, y, 0});
  y -= 0.43f + 0.2f + ROW_HEIGHT / 2;

  // Puts a caption at the left and an empty value label at the right, then moves y down to the
  // next row. The calls therefore set the order on the card.
  auto row = [&](const std::string& name, const std::string& key) {
    CreateLocalizedText(b, name + "Caption", key, UiStyle::BODY, UiStyle::TEXT_SOFT, TextAnchor::MiddleLeft,
                        {left, y, 0});
    TextLabel* value =
        CreateText(b, name + "Text", "", UiStyle::BODY, UiStyle::TEXT_DARK, TextAnchor::MiddleRight, {right, y, 0});
    y -= ROW_HEIGHT;
    return value;
  };
  TextLabel* score = row("Score", "dialog.score");
  // Kept before row() moves y on, so that the bonus can share the level's line; coinsY does the
  // same for the coin icon.
  float levelY = y;
  TextLabel* level = row("Level", "dialog.level");
  // Ends 0.85 short of the right edge, which leaves that much room for the level number.
  TextLabel* bonus = CreateText(b, "BonusText", "", UiStyle::CAPTION, UiStyle::ACCENT_DEEP, TextAnchor::MiddleRight,
                                {right - 0.85f, levelY, 0});
  float coinsY = y;
  TextLabel* coins = row("Coins", "dialog.coins");
  CreateIcon(b, "CoinsIcon", UiIcon::Coin, UiStyle::GOLD, 0.42f, {right - 1.6f, coinsY, 0.01f});
  TextLabel* next = card.nextLevelRow ? row("NextLevel", "dialog.nextLevel") : nullptr;

  auto* initializer = screen->AddComponent<ui::DialogBoxInitializer>();
  // The labels go in as a plain list, so their order matters. The optional next level label takes
  // index 5, which moves the difficulty from 5 to 6 and the record caption from 6 to 7.
  std::vector<TextLabel*> labels{record, score, level, coins, bonus};
  if (next) labels.push_back(next);
  labels.push_back(difficulty);
  labels.push_back(recordCaption);
  for (TextLabel* label : labels)
    initializer->dialogTextContents.emplace_back(label);
  dialog->contentsInitializer = initializer;

  // The buttons along the bottom, centred on whatever of them shows.
  GameObject* buttonRow = GameObject::Create("Buttons", b);
  buttonRow->SetLayer(Layers::UI);
  buttonRow->transform.SetLocalPosition({0, -h / 2 + 0.45f + UiStyle::BUTTON_HEIGHT / 2, 0});
  auto* centred = buttonRow->AddComponent<CentredRow>();
  std::vector<ui::Button*> buttons;
  // The callbacks hold this reference and test it, so a click after the dialog is gone does
  // nothing.
  Ref<ui::DialogBox> target(dialog);
  for (const CardButton& c : card.buttons) {
    Transform* parent = c.corner == 0 ? &buttonRow->transform : b;
    ui::Button* button = nullptr;
    if (c.iconOnly) {
      button = CreateIconButton(parent, c.result, c.icon, c.look);
    } else {
      button = CreateButton(parent, {c.result, LocalizedTextNow(c.textKey), c.look, true, c.icon});
    }
    button->buttonName = c.result;
    // A copy for the callback, because the card description is gone once the dialogs are built.
    std::string result = c.result;
    button->callback = [target, result] {
      if (ui::DialogBox* d = target.Get()) d->ButtonClicked(result);
    };
    buttons.push_back(button);
    if (c.corner != 0) {
      // Corner buttons have a fixed place and stay out of the row, so they do not count in its
      // centring.
      button->GetTransform().SetLocalPosition(CornerPlace(w, h, c.corner));
      continue;
    }
    centred->items.emplace_back(button->GetGameObject());
    // Measured from the finished button, since the width depends on which kind of button was made.
    centred->widths.push_back(ui::Utility::GetRealSize(*button->GetGameObject()).size.x);
  }
  // Comes after all the shared parts are on the card.
  FinishCardDialog(built);
  BuiltCard result;
  result.buttons = buttons;
  result.dialog = dialog;
  result.body = b;
  result.width = w;
  result.height = h;
  return result;
}

/// The small "AD" sign at a button's top right corner.
GameObject* AdSign(ui::Button& button) {
  // The sign is placed from the button's measured size. Its pill is 0.74 by 0.4 and its centre
  // lies 0.15 inside the right edge and 0.05 under the top, so it sticks out by 0.22 at the side
  // and 0.15 above.
  Bounds size = ui::Utility::GetRealSize(*button.GetGameObject());
  GameObject* sign = GameObject::Create("AdSign", &button.GetTransform());
  sign->SetLayer(Layers::UI);
  sign->transform.SetLocalPosition({size.size.x / 2 - 0.15f, size.size.y / 2 - 0.05f, -0.05f});
  UiPart("AdSignPill", &sign->transform, UiShapes::Panel(0.74f, 0.4f, 0.2f),
         UiShapes::Tinted("AdSignPill", UiStyle::GOLD), {0, 0, 0.02f});
  CreateLocalizedText(&sign->transform, "AdSignText", "dialog.adSign", UiStyle::CAPTION * 0.8f, UiStyle::TEXT_DARK,
                      TextAnchor::MiddleCenter, {});
  return sign;
}

}  // namespace

LevelDialogs CreateLevelDialogs(const ScreenUi& ui, const UiWiring& wiring) {
  LevelDialogs dialogs;

  // Home is an icon without a corner here, so it stands in the bottom row and leaves both top
  // corners to the switches.
  ResultsCard pause{"Pause",
                    "dialog.pause.title",
                    false,
                    {{"Home", "dialog.home", ButtonLook::Secondary, UiIcon::Home, true},
                     {"Replay", "dialog.replay", ButtonLook::Secondary, UiIcon::Replay},
                     {"Play", "dialog.play", ButtonLook::Primary, UiIcon::Play}}};
  BuiltCard pauseCard = ResultsDialog<ui::DialogBox>(ui, pause);
  dialogs.pause = pauseCard.dialog;
  // The switches in the card's top corners.
  dialogs.sound = CreateIconToggle(pauseCard.body, "Sound", UiIcon::Sound);
  dialogs.sound->GetTransform().SetLocalPosition(CornerPlace(pauseCard.width, pauseCard.height, -1));
  dialogs.music = CreateIconToggle(pauseCard.body, "Music", UiIcon::Music);
  dialogs.music->GetTransform().SetLocalPosition(CornerPlace(pauseCard.width, pauseCard.height, 1));
  // Added after the card: lifted into the dialogs' draw band by themselves.
  SetDrawBand(dialogs.sound->GetGameObject(), DrawBand::Dialog);
  SetDrawBand(dialogs.music->GetGameObject(), DrawBand::Dialog);

  ResultsCard fail{"Fail",
                   "dialog.fail.title",
                   false,
                   {{"Home", "dialog.home", ButtonLook::Secondary, UiIcon::Home, true, -1},
                    {"LeaderBoard", "dialog.leaderboard", ButtonLook::Secondary, UiIcon::Trophy, true, 1},
                    {"Replay", "dialog.replay", ButtonLook::Secondary, UiIcon::Replay},
                    {"Continue", "dialog.continue", ButtonLook::Primary, UiIcon::Play}}};
  BuiltCard failCard = ResultsDialog<FailDialogBox>(ui, fail);
  // The cast holds because the line above asked for a FailDialogBox.
  auto* failBox = static_cast<FailDialogBox*>(failCard.dialog);
  // Index 3 is "Continue" in the list above; reordering that list means changing the index here
  // and for the ad sign.
  failBox->continueButton = failCard.buttons[3]->GetGameObject();
  failBox->adSign = AdSign(*failCard.buttons[3]);
  // The sign joined the button after the card was finished, so it has to be lifted on its own, as
  // the pause switches are.
  SetDrawBand(failBox->adSign.Get(), DrawBand::Dialog);
  dialogs.fail = failBox;

  ResultsCard next{"NextLevel",
                   "dialog.nextLevel.title",
                   true,
                   {{"NextLevel", "dialog.nextLevel", ButtonLook::Primary, UiIcon::Play}}};
  dialogs.nextLevel = ResultsDialog<ui::DialogBox>(ui, next).dialog;

  dialogs.confirm = CreateConfirmDialog(ui);

  // The fail box is cast to the base class because the braced list needs a single pointer type.
  for (ui::DialogBox* dialog :
       {dialogs.pause, dialogs.confirm, static_cast<ui::DialogBox*>(dialogs.fail), dialogs.nextLevel}) {
    wiring.Wire(dialog->GetGameObject());
  }
  return dialogs;
}

}  // namespace mr
