/*
 * Fills a UiWiring with the input blocker present at the time of the call and with sound callbacks
 * that look up the sound manager at each use.
 */
#include "game/content/scenes/game_ui_wiring.h"

#include <memory>

#include "game/core/game_manager.h"
#include "game/core/sound_manager.h"
#include "game/ui/ui_sound.h"

namespace mr {

UiWiring GameUiWiring(GameManager* game) {
  UiWiring wiring;
  if (!game) game = GameManager::instance;
  if (game) wiring.inputBlocker = game->inputBlocker;
  auto sound = std::make_shared<ui::UiSound>();
  // Without a sound manager the switch reads as on, and the play callbacks do nothing.
  sound->soundEffectOn = [] { return !SoundManager::instance || SoundManager::instance->SoundEffectOn(); };
  sound->playSingle = [](const AudioClipPtr& clip) {
    if (SoundManager* manager = SoundManager::instance) manager->PlaySingle(clip);
  };
  sound->playButtonClick = [] {
    if (SoundManager* manager = SoundManager::instance) manager->PlayButtonClick();
  };
  wiring.uiSound = sound;
  return wiring;
}

}  // namespace mr
