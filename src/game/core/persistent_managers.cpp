/*
 * Builds the game objects that carry the long-lived managers and fills the managers' fields from
 * one set of options. CreatePersistentManagers opens a held build, adds and configures the
 * managers one after another, and closes the build at the end, so that their lifecycle calls find
 * complete fields. CreateSoundManager follows the same pattern for sound and serves as the last
 * step of the larger build.
 */
#include "game/core/persistent_managers.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/core/game_manager.h"
#include "game/core/scene_loader_async.h"
#include "game/core/sound_manager.h"
#include "game/level_data/level_config_manager.h"
#include "game/services/ad_manager.h"
#include "game/services/attribution_manager.h"
#include "game/services/game_service_manager.h"
#include "game/services/service_settings.h"
#include "game/ui/localization_manager.h"

namespace mr {

SoundManager* CreateSoundManager() {
  Engine& engine = Engine::Current();
  // Holds the lifecycle calls until both sources and the click sound are set. Begin and End must
  // stay paired: under CreatePersistentManagers this is an inner build that ends before the outer
  // one.
  engine.BeginHeldBuild();
  GameObject* object = GameObject::Create("SoundManager");
  auto* manager = object->AddComponent<SoundManager>();
  // Music and effects get separate sources on child objects, so that looping and the volume of 0.8
  // apply to the music alone.
  GameObject* music = GameObject::Create("BackgroundMusic", &object->transform);
  auto* bgm = music->AddComponent<AudioSource>();
  bgm->SetLoop(true);
  bgm->SetVolume(0.8f);
  manager->bgmSource = bgm;
  GameObject* effects = GameObject::Create("SoundEffects", &object->transform);
  manager->sfxSource = effects->AddComponent<AudioSource>();
  manager->buttonClickSFX = SoundLibrary::Get("click");
  engine.EndHeldBuild();
  return manager;
}

PersistentManagers CreatePersistentManagers(const PersistentManagerOptions& options) {
  std::shared_ptr<const ServiceSettings> settings = options.serviceSettings;
  // Loaded at most once and then shared: the games-service, ad and attribution managers hold the
  // same settings object. Settings passed in the options replace the load.
  if (!settings) settings = std::make_shared<ServiceSettings>(ServiceSettings::Load());

  // Hold the lifecycle calls until every field is set, also when called outside a scene build.
  Engine& engine = Engine::Current();
  engine.BeginHeldBuild();
  PersistentManagers managers;
  // The level tables first: the game manager builds level 1 from them when it first activates.
  GameObject* levelData = GameObject::Create("LevelConfigManager");
  managers.levelConfigManager = levelData->AddComponent<LevelConfigManager>();

  GameObject* game = GameObject::Create("GameManager");
  managers.gameManager = game->AddComponent<GameManager>();
  managers.gameManager->DEBUG = options.debug;
  managers.gameManager->TEST_MODE = options.testMode;
  // On the game manager's object, so that it survives every scene load with it.
  managers.gameServiceManager = game->AddComponent<GameServiceManager>();
  managers.gameServiceManager->serviceSettings = settings;
  managers.gameServiceManager->leaderboardDatabasePath = options.leaderboardDatabasePath;

  GameObject* ads = GameObject::Create("AdManager");
  managers.adManager = ads->AddComponent<AdManager>();
  managers.adManager->serviceSettings = settings;
  // Comes from the same option as the game manager's TEST_MODE, so the two agree at creation.
  managers.adManager->testMode = options.testMode;

  GameObject* attribution = GameObject::Create("AttributionManager");
  managers.attributionManager = attribution->AddComponent<AttributionManager>();
  managers.attributionManager->serviceSettings = settings;

  GameObject* texts = GameObject::Create("LocalizationManager");
  managers.localizationManager = texts->AddComponent<LocalizationManager>();
  managers.localizationManager->language = options.language;

  GameObject* loader = GameObject::Create("SceneLoaderAsync");
  managers.sceneLoader = loader->AddComponent<SceneLoaderAsync>();
  managers.sceneLoader->sceneLoadInterval = options.sceneLoadInterval;

  managers.soundManager = CreateSoundManager();
  // Must come after the last field is set; ending the hold earlier would let managers start half
  // configured.
  engine.EndHeldBuild();
  return managers;
}

}  // namespace mr
