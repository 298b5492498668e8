// The leaderboard screen: one page per leaderboard (one per difficulty), each a list of ranks,
// scores and dates with the player's best highlighted, or a line saying the board is empty.
// With several pages it shows tabs to switch between them. The games service opens it with the
// pages it read; its close button and the back key raise Closed, and the service closes it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

namespace mr {
class GameObject;
class TextLabel;
}  // namespace mr

namespace mr::ui {

class Button;
class RadioButton;

struct LeaderboardRow {
  int rank = 0;
  std::string player;
  int64_t score = 0;
  /// As shown, e.g. "2024-05-03".
  std::string date;
  bool isPlayerBest = false;
};

struct LeaderboardPage {
  std::string id;
  std::string title;
  std::vector<LeaderboardRow> rows;
};

/// The labels and highlight of one row of the list.
struct LeaderboardRowView {
  Ref<GameObject> row;
  Ref<TextLabel> rank;
  Ref<TextLabel> player;
  Ref<TextLabel> score;
  Ref<TextLabel> date;
  /// Shown behind the player's best.
  Ref<GameObject> highlight;
  /// The labels' colours as built, in the order rank, player, score, date.
  Color colors[4];
};

class LeaderboardScreen : public Behaviour {
 public:
  static constexpr const char* EMPTY_TEXT = "No scores yet. Finish a run to set the first one.";

  /// What shows while the screen is open (a child of this object, which stays active).
  Ref<GameObject> panel;
  Ref<TextLabel> titleText;
  /// "Rank 3 of 7" style line under the title.
  Ref<TextLabel> subtitleText;
  Ref<TextLabel> emptyText;
  std::vector<LeaderboardRowView> rowViews;
  /// Fixed labels (headers, tabs) and the keys of their words, looked up each time the screen
  /// opens; a label keeps its own words where there is no table.
  std::vector<std::pair<Ref<TextLabel>, std::string>> localizedLabels;
  /// The texts of the highlighted row.
  Color bestTextColor = Color::Black();
  /// One tab per page slot, in page order; hidden when only one page is shown.
  std::vector<Ref<RadioButton>> tabs;
  Ref<GameObject> tabBar;
  Ref<Button> closeButton;
  /// Raised by the close button and the back key.
  Event<> Closed;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Shows the pages, at page `index`.
  void Open(std::vector<LeaderboardPage> shownPages, size_t index);
  void ShowPage(size_t index);
  void Close();
  bool IsOpen() const { return open; }
  size_t CurrentPage() const { return current; }
  const std::vector<LeaderboardPage>& Pages() const { return pages; }

 private:
  std::vector<LeaderboardPage> pages;
  size_t current = 0;
  bool open = false;
};

}  // namespace mr::ui
