// The faces of the platform services in the game's style: the full-screen ad card, the ad
// banner at the bottom edge and the leaderboard screen, each on a screen of its own over the
// scene's UI. The scene builds them once and hands them to the ad manager and the games
// service, which show them.
#pragma once

#include "game/content/templates/ui_widgets.h"

namespace mr {

class ScreenUi;
namespace ui {
class AdBanner;
class AdCard;
class LeaderboardScreen;
}  // namespace ui

struct ServiceScreens {
  ui::AdCard* adCard = nullptr;
  ui::AdBanner* banner = nullptr;
  ui::LeaderboardScreen* leaderboard = nullptr;
};

/// Builds the three faces over ui, wires their buttons, and gives them to the ad manager and the
/// games service when those exist.
ServiceScreens CreateServiceScreens(const ScreenUi& ui, const UiWiring& wiring);

}  // namespace mr
