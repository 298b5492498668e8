/*
 * Taps the menu's start button once the menu has been visible for LOOK_SECONDS and no dialog is
 * open. The MenuShown event sets the time that Update measures from.
 */
#include "game/core/main_menu_auto_player.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/core/main_scene_manager.h"
#include "game/ui/button.h"
#include "game/ui/dialog_box_manager.h"

namespace mr {

void MainMenuAutoPlayer::Start() {
  if (!menu) menu = GetGameObject()->GetComponent<MainSceneManager>();
  if (MainSceneManager* m = menu.Get()) {
    m->MenuShown.Subscribe(this, [this] { shownAt = Time::GameTime(); });
  }
}

void MainMenuAutoPlayer::Update() {
  MainSceneManager* m = menu.Get();
  ui::Button* start = startButton.Get();
  // shownAt stays -1 until MenuShown is raised, and a non-empty LeavingFor keeps the tap from
  // being repeated.
  if (!m || !start || shownAt < 0 || !m->LeavingFor().empty()) return;
  if (Time::GameTime() - shownAt < LOOK_SECONDS) return;
  if (ui::DialogBoxManager* dialogs = m->dialogManager.Get(); dialogs && dialogs->IsShowing()) return;
  start->OnTap();
}

}  // namespace mr
