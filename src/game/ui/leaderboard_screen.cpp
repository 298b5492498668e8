/*
 * Fills a fixed set of row views with one leaderboard page at a time and switches pages through
 * tabs. Awake wires the buttons and saves the label colours, Open takes over the pages and shows
 * the panel, and ShowPage redraws everything that depends on the page. The close button and the
 * back key only raise Closed; the panel stays up until the owner calls Close.
 */
#include "game/ui/leaderboard_screen.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/render/text_label.h"
#include "game/ui/back_key.h"
#include "game/ui/button.h"
#include "game/ui/localization_manager.h"
#include "game/ui/radio_button.h"

namespace mr::ui {
namespace {

// Replaces the first {0} only, so "{0} best scores" with 7 becomes "7 best scores". A text without
// the mark comes back unchanged.
std::string WithNumber(std::string text, size_t number) {
  size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(number));
  return text;
}

}  // namespace

void LeaderboardScreen::Awake() {
  if (GameObject* p = panel.Get()) p->SetActive(false);
  // The colours must be saved before ShowPage first runs, because it recolours the labels of the
  // player's best row.
  for (LeaderboardRowView& view : rowViews) {
    const Ref<TextLabel>* labels[4] = {&view.rank, &view.player, &view.score, &view.date};
    for (int i = 0; i < 4; ++i) {
      if (TextLabel* l = labels[i]->Get()) view.colors[i] = l->GetColor();
    }
  }
  // The callbacks hold a Ref and ask it at each press, instead of capturing this, so they can do
  // nothing when the screen is gone.
  Ref<LeaderboardScreen> self(this);
  if (Button* close = closeButton.Get()) {
    close->callback = [self] {
      if (LeaderboardScreen* screen = self.Get(); screen && screen->open) screen->Closed.Invoke();
    };
  }
  for (size_t i = 0; i < tabs.size(); ++i) {
    if (RadioButton* tab = tabs[i].Get()) {
      tab->radioCallBack = [self, i](const std::string&) {
        if (LeaderboardScreen* screen = self.Get()) screen->ShowPage(i);
      };
    }
  }
}

// Covers a screen destroyed while still open, which would otherwise stay entered with BackKey.
void LeaderboardScreen::OnDestroy() { BackKey::Leave(this); }

void LeaderboardScreen::Update() {
  // The open test comes first so that a closed screen never asks for the key.
  if (open && BackKey::Take(this)) Closed.Invoke();
}

void LeaderboardScreen::Open(std::vector<LeaderboardPage> shownPages, size_t index) {
  pages = std::move(shownPages);
  open = true;
  for (const auto& [label, key] : localizedLabels) {
    if (TextLabel* l = label.Get()) l->SetText(LocalizationManager::TextOr(key, l->Text()));
  }
  if (GameObject* p = panel.Get()) p->SetActive(true);
  BackKey::Enter(this, BackKey::SCREEN);
  bool several = pages.size() > 1;
  if (GameObject* bar = tabBar.Get()) bar->SetActive(several);
  for (size_t i = 0; i < tabs.size(); ++i) {
    RadioButton* tab = tabs[i].Get();
    if (!tab) continue;
    // With three pages and five tabs, tabs 0 to 2 show; with a single page none do.
    tab->GetGameObject()->SetActive(several && i < pages.size());
  }
  // An index out of range falls back to page 0. With no pages at all, ShowPage(0) draws the empty
  // state.
  ShowPage(index < pages.size() ? index : 0);
}

// Redraws title, subtitle, tabs and rows from pages[index]. An index past the end is allowed: page
// is then null, the count is 0 and every row is hidden.
void LeaderboardScreen::ShowPage(size_t index) {
  current = index;
  const LeaderboardPage* page = index < pages.size() ? &pages[index] : nullptr;
  for (size_t i = 0; i < tabs.size(); ++i) {
    if (RadioButton* tab = tabs[i].Get(); tab && tab->isSelected != (i == index)) tab->SetSelected(false, i == index);
  }
  if (TextLabel* t = titleText.Get()) t->SetText(page ? page->title : "Leaderboard");
  size_t count = page ? page->rows.size() : 0;
  if (TextLabel* e = emptyText.Get()) {
    e->GetGameObject()->SetActive(count == 0);
    e->SetText(LocalizationManager::TextOr("leaderboard.empty", EMPTY_TEXT));
  }
  if (TextLabel* s = subtitleText.Get()) {
    std::string line;
    if (count == 1) line = LocalizationManager::TextOr("leaderboard.oneScore", "1 score");
    if (count > 1) line = WithNumber(LocalizationManager::TextOr("leaderboard.scores", "{0} best scores"), count);
    // Searches all rows of the page, including those beyond the last row view, so the player's
    // best is named even when its row has no view. Seven rows with the best at rank 3 read "7 best
    // scores", a dot, then "your best: #3".
    for (const LeaderboardRow& row : page ? page->rows : std::vector<LeaderboardRow>{}) {
      if (!row.isPlayerBest) continue;
      line += "  \xC2\xB7  " + WithNumber(LocalizationManager::TextOr("leaderboard.yourBest", "your best: #{0}"),
                                          static_cast<size_t>(row.rank));
    }
    s->SetText(line);
  }
  for (size_t i = 0; i < rowViews.size(); ++i) {
    const LeaderboardRowView& view = rowViews[i];
    GameObject* row = view.row.Get();
    if (!row) continue;
    bool used = i < count;
    row->SetActive(used);
    if (!used) continue;
    // page cannot be null here: a null page gives a count of 0, so no row is used.
    const LeaderboardRow& entry = page->rows[i];
    if (TextLabel* l = view.rank.Get()) l->SetText(std::to_string(entry.rank));
    if (TextLabel* l = view.player.Get()) l->SetText(entry.player);
    if (TextLabel* l = view.score.Get()) l->SetText(Format::N0(static_cast<double>(entry.score)));
    if (TextLabel* l = view.date.Get()) l->SetText(entry.date);
    if (GameObject* h = view.highlight.Get()) h->SetActive(entry.isPlayerBest);
    const Ref<TextLabel>* labels[4] = {&view.rank, &view.player, &view.score, &view.date};
    for (int k = 0; k < 4; ++k) {
      // The views are reused across pages, so an ordinary row must get its saved colours back
      // after having shown the player's best.
      if (TextLabel* l = labels[k]->Get()) l->SetColor(entry.isPlayerBest ? bestTextColor : view.colors[k]);
    }
  }
}

// Does nothing when already closed, and does not raise Closed, so the owner may call it from its
// Closed handler. The pages are kept until the next Open.
void LeaderboardScreen::Close() {
  if (!open) return;
  open = false;
  if (GameObject* p = panel.Get()) p->SetActive(false);
  BackKey::Leave(this);
}

}  // namespace mr::ui
