// Helpers shared by the game's test programs: a temporary folder that removes itself, file
// writing, and a headless engine with the persistent managers of the first scene, a save
// folder of its own and the shipped data folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/settings_store.h"
#include "game/core/persistent_managers.h"

namespace mr::test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirage-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("cannot create a temporary folder");
    path = made;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return (std::filesystem::path(path) / name).string(); }
  /// Writes text to a file in the folder and returns its path.
  std::string Write(const std::string& name, const std::string& text) const {
    std::string file = File(name);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    return file;
  }

  std::string path;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Points the data folder somewhere for the life of the object.
class DataRoot {
 public:
  explicit DataRoot(const std::string& root) : saved(DataFolder::Root()) { DataFolder::SetRoot(root); }
  ~DataRoot() { DataFolder::SetRoot(saved); }

 private:
  std::string saved;
};

/// A headless engine whose "Main" scene holds the persistent managers, with the engine's
/// settings store opened in a save folder of its own.
class GameHarness {
 public:
  static constexpr float FRAME = 1.0f / 60.0f;

  explicit GameHarness(const std::string& saveDir, PersistentManagerOptions options = {},
                       std::function<void(PersistentManagers&)> configure = nullptr)
      : data(MIRAGE_DATA_DIR) {
    SettingsStore::Main().Open(saveDir + "/settings.db");
    engine = std::make_unique<Engine>();
    engine->RegisterScene("Main", [options, configure, this](Scene&) {
      managers = CreatePersistentManagers(options);
      if (configure) configure(managers);
    });
  }
  ~GameHarness() {
    engine.reset();
    Log::SetDebugEnabled(false);
  }

  /// Loads "Main" and runs its first frame (creation, then first activation).
  void Start() {
    engine->LoadScene("Main");
    engine->RunFrame(FRAME);
  }
  void RunSeconds(float seconds) {
    int frames = static_cast<int>(seconds / FRAME + 0.5f);
    for (int i = 0; i < frames; ++i) engine->RunFrame(FRAME);
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine->RunFrame(FRAME);
  }

  DataRoot data;
  std::unique_ptr<Engine> engine;
  PersistentManagers managers;
};

}  // namespace mr::test
