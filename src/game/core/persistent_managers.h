// Builds the managers that live for the whole run: the game manager (with the games-service
// manager on the same object), the level configuration manager, the ad manager, the attribution
// manager, the localization manager, the scene loader and the sound manager. The first scene
// calls this before building anything else; when the scene is loaded again the new copies
// remove themselves.
#pragma once

#include <memory>
#include <string>

namespace mr {

class AdManager;
class AttributionManager;
class GameManager;
class GameServiceManager;
class LevelConfigManager;
class LocalizationManager;
class SceneLoaderAsync;
class SoundManager;
struct ServiceSettings;

struct PersistentManagerOptions {
  /// Diagnostic log lines (GameManager.DEBUG).
  bool debug = false;
  /// Test ads (GameManager.TEST_MODE).
  bool testMode = false;
  /// Keys and ids of the platform services; read from the data folder when none.
  std::shared_ptr<const ServiceSettings> serviceSettings;
  /// The local games service's database; empty is "leaderboards.db" beside the settings store,
  /// ":memory:" keeps the boards for this run only.
  std::string leaderboardDatabasePath;
  /// "en" or "ko" for the texts; empty takes the device's language.
  std::string language;
  /// Seconds the loading screen waits before the next scene starts loading.
  float sceneLoadInterval = 0.2f;
};

struct PersistentManagers {
  GameManager* gameManager = nullptr;
  GameServiceManager* gameServiceManager = nullptr;
  LevelConfigManager* levelConfigManager = nullptr;
  AdManager* adManager = nullptr;
  AttributionManager* attributionManager = nullptr;
  LocalizationManager* localizationManager = nullptr;
  SceneLoaderAsync* sceneLoader = nullptr;
  SoundManager* soundManager = nullptr;
};

/// Creates the manager objects in the scene being built. Their lifecycle calls follow the
/// scene's: the tables load and the settings are read on creation, the services start and
/// level 1 is built when the scene first activates.
PersistentManagers CreatePersistentManagers(const PersistentManagerOptions& options = {});

/// The sound manager alone, with its music and effect sources and the button click (scenes
/// that play sound without the rest of the managers: the developer scenes).
SoundManager* CreateSoundManager();

}  // namespace mr
