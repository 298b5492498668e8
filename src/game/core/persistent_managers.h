// Builds the managers that live for the whole run: the game manager (with the games-service
// manager on the same object), the level configuration manager, the ad manager and the
// attribution manager. The first scene ("Main") calls this before building anything else;
// when the scene is loaded again the new copies remove themselves.
#pragma once

#include <memory>
#include <string>

namespace mr {

class AdManager;
class AttributionManager;
class GameManager;
class GameServiceManager;
class LevelConfigManager;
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
};

struct PersistentManagers {
  GameManager* gameManager = nullptr;
  GameServiceManager* gameServiceManager = nullptr;
  LevelConfigManager* levelConfigManager = nullptr;
  AdManager* adManager = nullptr;
  AttributionManager* attributionManager = nullptr;
};

/// Creates the manager objects in the scene being built. Their lifecycle calls follow the
/// scene's: the tables load and the settings are read on creation, the services start and
/// level 1 is built when the scene first activates.
PersistentManagers CreatePersistentManagers(const PersistentManagerOptions& options = {});

}  // namespace mr
