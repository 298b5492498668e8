#include "level_sample.h"

#include <chrono>
#include <sstream>

#include "engine/app/engine_systems.h"
#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "engine/platform/launch_options.h"
#include "engine/platform/settings_store.h"
#include "game/cars/player_car_controller.h"
#include "game/content/scenes/scene_registry.h"
#include "game/level_data/level_config.h"
#include "game/level_play/desert_scene_manager.h"
#include "game/map/turn_zone_controller.h"
#include "game/ui/back_key.h"
#include "game/ui/screen_insets.h"
#include "game/ui/toast.h"

namespace mr::sim {
namespace {

/// The headless runtime's frame.
constexpr float FRAME = 1.0f / 60.0f;
/// Game seconds allowed on top of the play cap for the scene's build, its fade-in and the start
/// countdown (and, with the continue, the ad and the countdown again).
constexpr float START_ALLOWANCE_SECONDS = 30;
/// What the headless runtime's window would be.
constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 720;

const char* OUTCOME_NAMES[] = {"completed", "caught", "timeout", "failed"};

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string LowerDifficulty(GameDifficulty difficulty) {
  std::string name = GameDifficultyName(difficulty);
  for (char& c : name) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name;
}

/// What a new process of the game starts with, as far as a level can tell.
void ResetProcessState(const SampleSpec& entry) {
  LaunchOptions::Clear();
  LaunchOptions::Set("difficulty", LowerDifficulty(entry.difficulty));
  LaunchOptions::Set("level", std::to_string(entry.level));
  LaunchOptions::Set("autoplay", "1");
  Log::SetDebugEnabled(false);
  Application::SetHeadless(true);
  Device::SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
  SettingsStore& settings = SettingsStore::Main();
  settings.DeleteAll();
  settings.Save();
  TurnZoneController::turnZoneShowUpCount = 0;
  ui::BackKey::Reset();
  ui::Toast::ClearQueue();
  ui::ScreenInsets::SetBottom(0);
  Random::Seed(entry.seed);
}

/// Watches the level frame by frame and writes down how the sample goes.
class SampleWatch {
 public:
  SampleWatch(const SamplerOptions& options, SampleResult& result) : options(options), result(result) {}

  /// After each frame; true when the sample is over.
  bool Done(Engine& engine) {
    if (!level) level = FindObjectOfType<DesertSceneManager>();
    DesertSceneManager* scene = level.Get();
    LevelConfig* config = scene ? scene->levelConfig.get() : nullptr;
    if (!config || !scene->playerCar) return TimedOutUnstarted(engine);
    return caughtAt < 0 ? FirstAttempt(engine, *scene, *config) : AfterContinue(engine, *scene, *config);
  }

 private:
  bool FirstAttempt(Engine& engine, DesertSceneManager& scene, LevelConfig& config) {
    if (config.levelCompleted) {
      result.outcome = SampleOutcome::Completed;
      result.endSeconds = config.GetPerformance().playingTime;
      Record(scene, config);
      return true;
    }
    if (scene.IsPlayerCaught()) {
      result.outcome = SampleOutcome::Caught;
      result.caughtSeconds = config.GetPlayingTime();
      result.catcherNo = scene.lastCatch.policeCarNo;
      result.catcherType = scene.lastCatch.chasingType;
      Record(scene, config);
      caughtAt = engine.UnscaledTime();
      return !options.playContinue;
    }
    if (scene.IsLevelRunning() && config.GetPlayingTime() >= options.capPlaySeconds) {
      result.outcome = SampleOutcome::TimedOut;
      Record(scene, config);
      return true;
    }
    return TimedOutUnstarted(engine);
  }

  bool AfterContinue(Engine& engine, DesertSceneManager& scene, LevelConfig& config) {
    if (config.levelCompleted) {
      result.afterContinue = SampleOutcome::Completed;
      return true;
    }
    // The continue puts the car back on a start point: a catch after that is the second.
    if (!scene.IsPlayerCaught()) restarted = true;
    if (restarted && scene.IsPlayerCaught()) {
      result.afterContinue = SampleOutcome::Caught;
      return true;
    }
    if (engine.UnscaledTime() - caughtAt >= options.capPlaySeconds + START_ALLOWANCE_SECONDS) {
      result.afterContinue = SampleOutcome::TimedOut;
      return true;
    }
    return false;
  }

  /// A level that never gets going (a broken scene) ends the sample as failed.
  bool TimedOutUnstarted(Engine& engine) {
    if (engine.UnscaledTime() < options.capPlaySeconds + START_ALLOWANCE_SECONDS) return false;
    result.outcome = SampleOutcome::Failed;
    if (result.firstError.empty()) result.firstError = "the level did not start or did not end in time";
    return true;
  }

  void Record(DesertSceneManager& scene, LevelConfig& config) {
    const LevelPerformance& performance = config.GetPerformance();
    result.score = performance.score;
    result.turns = performance.turnQualities;
    result.keySeconds = scene.keyPlaySeconds;
  }

  const SamplerOptions& options;
  SampleResult& result;
  Ref<DesertSceneManager> level;
  /// Unscaled seconds of the first catch (below 0: none yet).
  double caughtAt = -1;
  bool restarted = false;
};

}  // namespace

const char* OutcomeName(SampleOutcome outcome) { return OUTCOME_NAMES[static_cast<int>(outcome)]; }

bool TryParseOutcome(const std::string& name, SampleOutcome* outcome) {
  for (int i = 0; i < 4; ++i) {
    if (name == OUTCOME_NAMES[i]) {
      *outcome = static_cast<SampleOutcome>(i);
      return true;
    }
  }
  return false;
}

std::string FormatResult(const SampleResult& r) {
  std::string line = std::string(OutcomeName(r.outcome)) + " " + Format::F(r.keySeconds, 3) + " " +
                     Format::F(r.endSeconds, 3) + " " + Format::F(r.caughtSeconds, 3) + " " + std::to_string(r.score);
  for (int count : r.turns) {
    line += " " + std::to_string(count);
  }
  line += " " + std::to_string(r.catcherNo) + " " + std::to_string(static_cast<int>(r.catcherType)) + " " +
          OutcomeName(r.afterContinue) + " " + std::to_string(r.errors) + " " + Format::F(r.gameSeconds, 3) + " " +
          Format::F(r.wallSeconds, 4);
  // The message goes last, on the rest of the line.
  std::string message = r.firstError;
  for (char& c : message) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line + " " + message;
}

bool ParseResult(const std::string& line, SampleResult* r) {
  std::istringstream in(line);
  std::string outcome, afterContinue;
  int catcherType = 0;
  in >> outcome >> r->keySeconds >> r->endSeconds >> r->caughtSeconds >> r->score;
  for (int& count : r->turns) {
    in >> count;
  }
  in >> r->catcherNo >> catcherType >> afterContinue >> r->errors >> r->gameSeconds >> r->wallSeconds;
  if (!in || !TryParseOutcome(outcome, &r->outcome) || !TryParseOutcome(afterContinue, &r->afterContinue)) {
    return false;
  }
  r->catcherType = static_cast<ChasingType>(catcherType);
  std::getline(in >> std::ws, r->firstError);
  return true;
}

LevelSampler::LevelSampler(const SamplerOptions& options) : options(options) {
  // The level saves the coin purse at every coin: on disk that is most of a worker's writes.
  SettingsStore::Main().Open(":memory:");
}

SampleResult LevelSampler::Run(const SampleSpec& entry) {
  double wallStart = WallSeconds();
  SampleResult result;
  ResetProcessState(entry);
  LogCapture log(LogLevel::Error);
  try {
    Engine engine;
    InstallEngineSystems(engine);
    RegisterGameScenes(engine);
    engine.LoadScene("Desert");
    SampleWatch watch(options, result);
    do {
      engine.RunFrame(FRAME);
    } while (!watch.Done(engine));
    result.gameSeconds = engine.GameTime();
    engine.NotifyQuit();
  } catch (const std::exception& e) {
    result.outcome = SampleOutcome::Failed;
    Log::Error(std::string("mirage-sim: ") + e.what());
  }
  result.errors = static_cast<int>(log.Count(LogLevel::Error));
  if (!log.Lines().empty()) result.firstError = log.Lines().front().text;
  result.wallSeconds = WallSeconds() - wallStart;
  return result;
}

}  // namespace mr::sim
