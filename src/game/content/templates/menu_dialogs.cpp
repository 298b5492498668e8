/*
 * Builds the main menu's dialogs and hands back pointers to the controls the scene needs later.
 * CreateMenuDialogs runs BuildConfig and BuildInformation, takes the confirm dialog from
 * CreateConfirmDialog, then wires the three. Both builders open a card with BeginCardDialog, hang
 * their parts on its body, call FinishCardDialog and store the dialog in the shared MenuDialogs.
 * Positions are measured from the card's centre, with card heights summed from the same spacings
 * that the layout then walks through, so a changed spacing usually has to be changed in both
 * places. A smaller z lies nearer the viewer.
 */
#include "game/content/templates/menu_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/layers.h"
#include "engine/render/text_label.h"
#include "game/content/art/ui_shapes.h"
#include "game/content/art/ui_style.h"
#include "game/content/scenes/localized_label.h"
#include "game/content/scenes/screen_ui.h"
#include "game/content/templates/ui_dialogs.h"
#include "game/content/templates/ui_widgets.h"
#include "game/ui/button.h"
#include "game/ui/dialog_box.h"
#include "game/ui/open_hyper_links.h"
#include "game/ui/radio_button.h"
#include "game/ui/toggle_button.h"
#include "game/ui/utility.h"

namespace mr {
namespace {

constexpr float CONFIG_WIDTH = 8.6f;
constexpr float INFO_WIDTH = 10.6f;
// Height of one settings row. It counts three times in the card's height and is the step from one
// row to the next.
constexpr float ROW = 1.35f;
constexpr float LICENCE_ROW = 0.86f;

/// A card of pages of which one shows: the first each time the card comes up.
class PagedCard : public Behaviour {
 public:
  // A page's index is its place in this list, and the page-turning buttons refer to pages by that
  // index.
  std::vector<Ref<GameObject>> pages;
  void OnEnable() override { ShowPage(0); }
  // Activates the page at index and deactivates the others. An index past the end hides them all,
  // and an empty list leaves nothing to do.
  void ShowPage(size_t index) {
    for (size_t i = 0; i < pages.size(); ++i) {
      if (GameObject* page = pages[i].Get()) page->SetActive(i == index);
    }
  }
};

/// A button that answers the dialog with result ("OK" closes it as the positive answer).
ui::Button* AnswerButton(Transform* parent, ui::DialogBox* dialog, const std::string& name, const std::string& text,
                         ButtonLook look, const std::string& result) {
  ui::Button* button = CreateButton(parent, {name, text, look});
  // The result doubles as the button's name; the object itself keeps the separate name passed in.
  button->buttonName = result;
  Ref<ui::DialogBox> target(dialog);
  // Holds the dialog through a Ref and looks it up at each press, so a press that finds no dialog
  // does nothing. OK takes the positive path; other results are passed on by name.
  button->callback = [target, result] {
    ui::DialogBox* d = target.Get();
    if (!d) return;
    if (result == ui::DialogBox::OK) {
      d->PositiveButtonClicked();
    } else {
      d->ButtonClicked(result);
    }
  };
  return button;
}

// Six upper-case hex digits for a colour tag, without alpha. Adding 0.5 before the cast rounds to
// the nearest step: 0.5 * 255 + 0.5 = 128, written "80". Components must lie in 0 to 1: the buffer
// has room for six digits and the terminator, with one byte to spare.
std::string HexOf(const Color& c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                static_cast<int>(c.b * 255 + 0.5f));
  return hex;
}

// The width as built, label included, which is why buttons are placed after they are created.
float WidthOf(const ui::Button& button) { return ui::Utility::GetRealSize(*button.GetGameObject()).size.x; }

/// The settings: a row each for the music and the sound switch and one for the language.
void BuildConfig(const ScreenUi& base, MenuDialogs& dialogs) {
  // From the top: 0.45 margin, 0.75 title, three rows, 0.3 gap, the button, 0.5 margin. The fixed
  // part comes to 6.05 plus the button's height. A fourth setting needs the factor 3 raised.
  const float w = CONFIG_WIDTH, h = 0.45f + 0.75f + 3 * ROW + 0.3f + UiStyle::BUTTON_HEIGHT + 0.5f;
  CardDialog built = BeginCardDialog<ui::DialogBox>(base, "Config", w, h);
  Transform* b = built.body;
  const float left = -w / 2 + 0.6f, right = w / 2 - 0.6f;
  // y is the cursor of the layout. The lambdas below capture it by reference, so the order of
  // their calls is the order of the rows from top to bottom.
  float y = h / 2 - 0.45f - 0.3f;
  CreateLocalizedText(b, "Title", "menu.config", UiStyle::HEADING, UiStyle::TEXT_DARK, TextAnchor::MiddleCenter,
                      {0, y, 0});
  // From the title's centre to the first row's centre, 0.45 + 0.675 = 1.125 down. That row then
  // begins 1.2 below the card's edge, as the height reckons.
  y -= 0.45f + ROW / 2;

  // Draws the left part of a row at the current y without moving the cursor. With icon false,
  // which is ignored and the words start at the left margin; otherwise they move 0.65 to the right
  // to clear the icon.
  auto caption = [&](const std::string& name, const std::string& key, bool icon, UiIcon which) {
    UiPart(name + "Band", b, UiShapes::Panel(w - 0.8f, ROW - 0.2f, 0.24f),
           UiShapes::Tinted("SettingsBand", UiStyle::SAND_DEEP), {0, y, 0.03f});
    float x = left;
    if (icon) {
      CreateIcon(b, name + "Icon", which, UiStyle::TEXT_SOFT, 0.5f, {x + 0.2f, y, 0.01f});
      x += 0.65f;
    }
    CreateLocalizedText(b, name + "Caption", key, UiStyle::BODY, UiStyle::TEXT_DARK, TextAnchor::MiddleLeft, {x, y, 0});
  };
  // Builds a whole switch row and then steps the cursor down. The object is called "Config" plus
  // name, while buttonName is the bare name, so "ConfigMusic" answers as "Music".
  auto toggle = [&](const std::string& name, const std::string& key, UiIcon icon) {
    caption(name, key, true, icon);
    ui::ToggleButton* t = CreateIconToggle(b, "Config" + name, icon);
    t->buttonName = name;
    // In front of the row's band.
    t->GetTransform().SetLocalPosition({right - UiStyle::ICON_BUTTON / 2, y, -0.05f});
    y -= ROW;
    return t;
  };
  dialogs.music = toggle("Music", "menu.music", UiIcon::Music);
  dialogs.sound = toggle("Sound", "menu.sound", UiIcon::Sound);

  // The last row, so the cursor stays here for the choice bar. The icon argument is a filler,
  // since icon is false.
  caption("Language", "menu.language", false, UiIcon::Info);
  // Each language is named in its own words.
  const std::vector<std::string> names{"English", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"};
  float segment = ChoiceWidth(names);
  ui::RadioButtonGroup* bar = CreateChoiceBar(b, "LanguageChoice", names, &dialogs.languageButtons, "", segment);
  // The bar is placed by its centre, so its full width is needed to end it at the right margin.
  // Two segments of 1.5 make 3.2, which puts the centre 1.6 left of that margin.
  float barWidth = segment * static_cast<float>(names.size()) + 0.2f;
  bar->GetTransform().SetLocalPosition({right - barWidth / 2, y, -0.05f});
  // Parallel to names: index 0 is English and index 1 Korean. The loop reads both arrays by button
  // index, so a further language needs an entry in each of the three lists.
  const char* codes[] = {"en", "ko"};
  const char* objectNames[] = {"English", "Korean"};
  for (size_t i = 0; i < dialogs.languageButtons.size(); ++i) {
    dialogs.languageButtons[i]->buttonName = codes[i];
    dialogs.languageButtons[i]->GetGameObject()->SetName(objectNames[i]);
  }
  dialogs.language = bar;

  ui::Button* ok = AnswerButton(b, built.dialog, "ConfigOKButton", LocalizedTextNow("common.ok"), ButtonLook::Primary,
                                ui::DialogBox::OK);
  ok->GetTransform().SetLocalPosition({0, -h / 2 + 0.5f + UiStyle::BUTTON_HEIGHT / 2, 0});
  FinishCardDialog(built);
  dialogs.config = built.dialog;
}

/// What the game is, with the privacy link and the credits; the libraries and fonts on page two.
void BuildInformation(const ScreenUi& base, MenuDialogs& dialogs) {
  const std::vector<ShippedWork>& works = ShippedWorks();
  // Two works share a row, rounded up: 12 works take 6 rows, 13 take 7. The card grows with the
  // list, by 0.86 a row.
  const int licenceRows = static_cast<int>((works.size() + 1) / 2);
  const float w = INFO_WIDTH;
  const float h =
      0.45f + 0.75f + 0.5f + static_cast<float>(licenceRows) * LICENCE_ROW + 0.3f + UiStyle::BUTTON_HEIGHT + 0.5f;
  CardDialog built = BeginCardDialog<ui::DialogBox>(base, "Information", w, h);
  Transform* b = built.body;
  auto* paged = b->GetGameObject()->AddComponent<PagedCard>();
  const float top = h / 2 - 0.45f - 0.3f;
  const float buttonsY = -h / 2 + 0.5f + UiStyle::BUTTON_HEIGHT / 2;

  // Adds a page with its title and returns its transform for the contents. The order of calls
  // fixes the index: the about page is 0, the licences page 1.
  auto page = [&](const std::string& name, const std::string& titleKey) {
    GameObject* p = GameObject::Create(name, b);
    p->SetLayer(Layers::UI);
    CreateLocalizedText(&p->transform, "Title", titleKey, UiStyle::HEADING, UiStyle::TEXT_DARK,
                        TextAnchor::MiddleCenter, {0, top, 0});
    paged->pages.emplace_back(p);
    return &p->transform;
  };
  Ref<PagedCard> pages(paged);
  // Makes a button on one page that shows page to; the index must match the order in which page
  // was called.
  auto turner = [&](Transform* on, const std::string& name, const std::string& key, size_t to) {
    ui::Button* turn = CreateButton(on, {name, LocalizedTextNow(key), ButtonLook::Secondary});
    turn->callback = [pages, to] {
      if (PagedCard* card = pages.Get()) card->ShowPage(to);
    };
    return turn;
  };

  // Page one: the game's name, what it is with the privacy link (tappable), the credits.
  Transform* about = page("AboutPage", "menu.information");
  CreateLocalizedText(about, "AboutName", "app.title", UiStyle::TITLE, UiStyle::ACCENT_DEEP, TextAnchor::MiddleCenter,
                      {0, top - 1.3f, 0});
  // Its words in the text's own colour, so that the link keeps the colour the table gives it (a
  // label's colour tints every span).
  TextLabel* text =
      CreateText(about, "AboutText",
                 "<color=#" + HexOf(UiStyle::TEXT_DARK) + ">" + LocalizedTextNow("menu.information.text") + "</color>",
                 UiStyle::BODY, Color::White(), TextAnchor::UpperCenter, {0, top - 2.05f, 0});
  text->SetAlignment(TextAlignment::Center);
  text->SetWrapWidth(w - 1.2f);
  auto* links = text->GetGameObject()->AddComponent<OpenHyperLinks>();
  links->textLabel = text;
  // The text hangs down from its origin, so the tap box is centred half its height below it and
  // covers 0 to -1.9. Its width is the wrap width; text running to more lines than this would
  // reach past the box.
  auto* tapArea = text->GetGameObject()->AddComponent<BoxCollider>();
  tapArea->SetSize({w - 1.2f, 1.9f, 0.1f});
  tapArea->SetCenter({0, -0.95f, 0});
  UiPart("CreditsBand", about, UiShapes::Panel(w - 0.8f, 1.5f, 0.24f),
         UiShapes::Tinted("CreditsBand", UiStyle::SAND_DEEP), {0, buttonsY + 1.55f, 0.03f});
  TextLabel* credits = CreateLocalizedText(about, "Credits", "menu.credits", UiStyle::CAPTION * 1.1f,
                                           UiStyle::TEXT_SOFT, TextAnchor::MiddleCenter, {0, buttonsY + 1.55f, 0});
  credits->SetAlignment(TextAlignment::Center);
  credits->SetWrapWidth(w - 1.4f);

  // Page two: every library and font in two columns: its name and licence, the holder under them.
  Transform* licences = page("LicencesPage", "menu.licences");
  const float column = (w - 1.2f) / 2, gutter = 0.3f;
  float y0 = top - 0.75f;
  for (size_t i = 0; i < works.size(); ++i) {
    // Even entries go left, odd ones right, two to a row. Entry 5 falls in the right column of the
    // third row: x = -5.3 + 0.6 + 4.7 = 0, y = y0 - 1.72.
    float x = -w / 2 + 0.6f + static_cast<float>(i % 2) * column;
    float y = y0 - static_cast<float>(i / 2) * LICENCE_ROW;
    const ShippedWork& work = works[i];
    // A prefix for object names, "Work0", "Work1" and so on; inside the loop it hides the base
    // parameter.
    std::string base = "Work" + std::to_string(i);
    CreateText(licences, base + "Name", work.name, UiStyle::LABEL * 0.9f, UiStyle::TEXT_DARK, TextAnchor::MiddleLeft,
               {x, y + 0.14f, 0});
    // Right-aligned so that it ends a gutter short of the next column, on the line of the name.
    CreateText(licences, base + "Licence", work.licence, UiStyle::CAPTION * 0.85f, UiStyle::ACCENT_DEEP,
               TextAnchor::MiddleRight, {x + column - gutter, y + 0.13f, 0});
    // Made a std::string first because holder is a char pointer, and two pointers can't be joined
    // with +.
    CreateText(licences, base + "Holder", std::string("\xC2\xA9 ") + work.holder, UiStyle::CAPTION * 0.85f,
               UiStyle::TEXT_SOFT, TextAnchor::MiddleLeft, {x, y - 0.2f, 0});
  }

  // Along the bottom: the page turner of each page and "OK".
  ui::Button* ok = AnswerButton(b, built.dialog, "InformationOKButton", LocalizedTextNow("common.ok"),
                                ButtonLook::Primary, ui::DialogBox::OK);
  ui::Button* toLicences = turner(about, "InformationLicences", "menu.licences", 1);
  ui::Button* toAbout = turner(licences, "InformationAbout", "menu.about", 0);
  const float gap = 0.3f;
  for (ui::Button* turn : {toLicences, toAbout}) {
    // Centres turner and "OK" as a pair. With widths 3 and 2 the total is 5.3: the turner is
    // centred at -1.15, "OK" at 1.65, and 0.3 stays free between them.
    float total = WidthOf(*turn) + gap + WidthOf(*ok);
    turn->GetTransform().SetLocalPosition({-total / 2 + WidthOf(*turn) / 2, buttonsY, 0});
    ok->GetTransform().SetLocalPosition({total / 2 - WidthOf(*ok) / 2, buttonsY, 0});
  }
  // The pages joined the list after the component was added, so an OnEnable at that moment would
  // have found none to switch. This call makes sure one page shows.
  paged->ShowPage(0);
  FinishCardDialog(built);
  dialogs.information = built.dialog;
}

}  // namespace

const std::vector<ShippedWork>& ShippedWorks() {
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid. The strings are literals, which the pointers may hold without owning. The order here is
  // the reading order in the dialog, left to right and then down.
  static const std::vector<ShippedWork> works = {
      {"SDL2", "zlib", "Sam Lantinga"},
      {"libepoxy", "MIT", "Intel, The Khronos Group"},
      {"GLM", "MIT", "G-Truc Creation"},
      {"Box2D", "MIT", "Erin Catto"},
      {"OpenAL Soft", "LGPL 2.1+", "Chris Robinson"},
      {"SQLite", "Public domain", "D. Richard Hipp"},
      {"nlohmann-json", "MIT", "Niels Lohmann"},
      {"stb", "MIT / public domain", "Sean Barrett"},
      {"CLI11", "BSD 3-Clause", "Henry Schreiner"},
      {"DejaVu Sans", "Bitstream Vera", "Bitstream, DejaVu"},
      {"Nanum Gothic", "SIL OFL 1.1", "NAVER Corp."},
      {"Emscripten", "MIT (browser)", "Emscripten authors"},
  };
  return works;
}

MenuDialogs CreateMenuDialogs(const ScreenUi& ui, const UiWiring& wiring) {
  MenuDialogs dialogs;
  BuildConfig(ui, dialogs);
  BuildInformation(ui, dialogs);
  dialogs.confirm = CreateConfirmDialog(ui);
  // Wiring comes last, when the buttons of each dialog already exist beneath it.
  for (ui::DialogBox* dialog : {dialogs.config, dialogs.information, dialogs.confirm}) {
    wiring.Wire(dialog->GetGameObject());
  }
  return dialogs;
}

}  // namespace mr
