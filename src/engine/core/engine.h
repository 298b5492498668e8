// The engine context: one per run (and one per test). It owns the scenes, the clock, the
// routine scheduler and the pluggable systems (physics, animation, input, rendering, audio),
// and runs one frame at a time in a fixed order:
//   pending Starts, fixed steps (FixedUpdate, then each system's FixedStep), systems' BeforeUpdate
//   (input), Update, routines, systems' AfterUpdate (animation), LateUpdate, systems'
//   AfterLateUpdate (audio, rendering), end of frame (destruction, scene switches).
// Every callback into game code is guarded: an error is logged and the next callback runs.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/callback_watch.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace mr {

class Behaviour;
class Component;
class GameObject;
class Prefab;
class Transform;
struct Quat;
struct Vec3;

struct EngineOptions {
  /// Physics step length in game seconds.
  float fixedDeltaTime = 0.02f;
  /// Longest frame the clock accepts; slower frames are slowed down instead of jumping.
  float maximumDeltaTime = 1.0f / 3.0f;
  /// Real time follows the frame times given to RunFrame (headless, reproducible) instead of
  /// the wall clock.
  bool fixedClock = true;
  /// How much of a scene built in the background is built per frame: as many steps as fit in
  /// this many wall-clock seconds (at least one) ...
  float sceneBuildSliceSeconds = 0;
  /// ... or, with 0 seconds, steps until this share of the whole build is done: the same
  /// frames on every machine, as reproducible runs need.
  float sceneBuildSliceShare = 0.05f;
};

/// A service the engine calls at fixed moments of each frame.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// After every FixedUpdate pass, dt = the physics step.
  virtual void FixedStep(float /*dt*/) {}
  /// Before Update: deliver input.
  virtual void BeforeUpdate() {}
  /// After Update and routines: advance animations.
  virtual void AfterUpdate() {}
  /// After LateUpdate: audio, particles, rendering.
  virtual void AfterLateUpdate() {}
  /// After the objects of an unloaded scene have been destroyed.
  virtual void SceneChanged() {}
  /// Once a scene loaded in the background is built and before it is switched on (its objects
  /// not yet awake): work that would otherwise fall on the scene's first frame. Return false
  /// while some remains; the engine asks again between the next frames, and switches the
  /// scene on once every system has answered true.
  virtual bool PrepareScene(const Scene& /*scene*/) { return true; }
};

using SceneBuilder = std::function<void(Scene&)>;

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine of this run; throws when none exists.
  static Engine& Current();
  static Engine* CurrentOrNull();

  /// Runs one frame that lasted unscaledDelta real seconds.
  void RunFrame(float unscaledDelta);

  // Systems ------------------------------------------------------------------------------
  template <class S>
  S* AddSystem(std::unique_ptr<S> system) {
    S* raw = system.get();
    systems.push_back(std::move(system));
    return raw;
  }
  template <class S>
  S* GetSystem() const {
    for (const auto& s : systems) {
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    }
    return nullptr;
  }

  // Scenes -------------------------------------------------------------------------------
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return sceneBuilders.count(name) > 0; }
  std::vector<std::string> SceneNames() const;
  /// Replaces the active scene. Inside a frame the switch happens at the end of the frame.
  void LoadScene(const std::string& name);
  /// Builds the scene in the background and switches to it once activation is allowed: its
  /// builder runs at the end of this frame, its build steps a slice at the end of each frame
  /// after (see EngineOptions); the operation's progress follows the steps' weights. Throws
  /// for an unknown name.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  /// The scene whose builder or build step runs now, or nullptr.
  Scene* SceneBeingBuilt() const { return creationScene; }
  /// The next background slice runs exactly this many build steps (a replay of a recorded run).
  void SetNextBuildSlice(int steps) { forcedSliceSteps = steps; }
  /// Build steps the last frame ran for a background load (0 when none).
  int LastBuildSliceSteps() const { return lastSliceSteps; }
  /// For the next frame only, a replay of a recorded run: true holds a built background scene
  /// back whatever the systems answer, false switches it on (when allowed) without waiting for
  /// them, as the recorded run did.
  void SetNextPreparation(bool hold) { forcedHold = hold ? 1 : 0; }
  /// Whether the last frame kept a built background scene back while systems prepared for it.
  bool LastFrameHeldForPreparation() const { return lastFrameHeld; }
  /// Names of the scenes that became active, in order.
  const std::vector<std::string>& SceneHistory() const { return sceneHistory; }
  Scene& ActiveScene() { return *activeScene; }
  Scene& PersistentScene() { return *persistentScene; }
  /// Calls visit for every object of the active and persistent scenes, in creation order.
  void ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive = false);

  // Clock --------------------------------------------------------------------------------
  float GameTime() const { return static_cast<float>(inFixedStep ? fixedTime : gameTime); }
  float DeltaTime() const { return inFixedStep ? options.fixedDeltaTime : deltaTime; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime; }
  float FixedDeltaTime() const { return options.fixedDeltaTime; }
  void SetFixedDeltaTime(float dt) { options.fixedDeltaTime = dt; }
  float TimeScale() const { return timeScale; }
  void SetTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }
  float RealTimeSinceStartup() const;
  /// The game time the next frame will have if it lasts unscaledDelta real seconds.
  float GameTimeAfter(float unscaledDelta) const;
  /// Unscaled seconds since start-up, as of the start of this frame.
  float UnscaledTime() const { return static_cast<float>(unscaledTime); }
  long FrameCount() const { return frameCount; }
  bool InFixedStep() const { return inFixedStep; }
  bool UsesFixedClock() const { return options.fixedClock; }

  // Application --------------------------------------------------------------------------
  void RequestQuit() { quitRequested = true; }
  bool QuitRequested() const { return quitRequested; }
  void NotifyFocus(bool hasFocus);
  void NotifyPause(bool paused);
  void NotifyQuit();

  // Diagnostics --------------------------------------------------------------------------
  /// Callbacks abandoned because of an error.
  int CallbackErrors() const { return callbackErrors; }
  /// Extra key=value pairs for the end-of-run summary line, in insertion order.
  void SetSummaryValue(const std::string& key, const std::string& value);
  const std::vector<std::pair<std::string, std::string>>& SummaryValues() const { return summary; }

  /// Runs fn; an exception is logged with where it happened and counted, never propagated.
  void Guard(const char* what, const Component* component, const std::function<void()>& fn);
  template <class F>
  void Guarded(const char* what, const Component* component, F&& fn) {
    CallbackWatch::Scope running(what, component);
    try {
      fn();
    } catch (const std::exception& e) {
      ReportCallbackError(what, component, e.what());
    } catch (...) {
      ReportCallbackError(what, component, "unknown error");
    }
  }

  RoutineScheduler& Routines() { return routines; }

  /// Objects created between these two calls get their lifecycle calls only at the outer
  /// EndHeldBuild, after the builder has set all their fields (templates use this).
  void BeginHeldBuild();
  void EndHeldBuild();

 private:
  friend class GameObject;
  friend class Component;
  friend class Behaviour;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  friend void DontDestroyOnLoad(GameObject*);

  GameObject* NewObject(std::string name, Transform* parent);
  void ComponentAttached(Component* component);
  /// Brings the lifecycle state of the object and its descendants in line with their flags.
  void RefreshActivation(GameObject* object);
  void RefreshComponent(Component* component);
  void MarkForDestroy(GameObject* object);
  void MarkForDestroy(Component* component);
  void MoveToScene(GameObject* root, Scene* target);
  void ProcessStarts();
  void ProcessEndOfFrame();
  void DestroyNow(GameObject* object);
  void UnloadScene(Scene& scene);
  std::unique_ptr<Scene> BuildScene(const std::string& name, std::vector<GameObject*>& held);
  /// Runs fn with new objects going into scene, their lifecycle calls held back in held.
  void InSceneBuild(Scene& scene, std::vector<GameObject*>& held, const std::function<void()>& fn);
  void RunBuildStep(Scene& scene, std::vector<GameObject*>& held);
  /// One frame's share of the background build; forcedSteps >= 0 runs exactly that many.
  void RunBuildSlice(int forcedSteps);
  void SwitchToScene(std::unique_ptr<Scene> scene, std::vector<GameObject*>& held);
  void BroadcastToBehaviours(const std::function<void(Behaviour&)>& call, const char* what);
  void ReportCallbackError(const char* what, const Component* component, const char* message);
  template <class F>
  void ForEachUpdatable(FrameCallback callback, F&& call);
  void AddUpdatable(Behaviour* behaviour);
  void RemoveUpdatable(Behaviour* behaviour);
  void CompactUpdatables();

  EngineOptions options;
  std::vector<std::unique_ptr<EngineSystem>> systems;
  std::map<std::string, SceneBuilder> sceneBuilders;
  std::unique_ptr<Scene> activeScene;
  std::unique_ptr<Scene> persistentScene;
  std::unique_ptr<Scene> stagedScene;   // built in the background, awaiting activation
  std::vector<GameObject*> stagedHeld;  // its objects, awaiting their lifecycle calls
  bool stagedPrepared = false;          // every system has prepared for it
  /// Asks every system to prepare for the staged scene; true once all are ready.
  bool PrepareStagedScene();
  std::shared_ptr<AsyncOperation> pendingAsync;
  std::string pendingLoad;
  int forcedSliceSteps = -1;
  int lastSliceSteps = 0;
  int forcedHold = -1;  // -1: as the systems answer
  bool lastFrameHeld = false;
  std::vector<std::string> sceneHistory;
  Scene* creationScene = nullptr;  // where new objects go while a scene is being built
  int heldBuildDepth = 0;
  std::vector<GameObject*> heldObjects;  // created during a held build, awaiting activation
  std::vector<Behaviour*> updatables;    // enabled behaviours; nullptr marks a removed entry
  // The enabled behaviours whose classes override each frame callback, in the order of the
  // list above: a frame costs what the behaviours that do something cost, not all of them.
  std::vector<Behaviour*> callbackLists[FRAME_CALLBACKS];
  bool updatablesRemoved = false, objectsRemoved = false;
  std::vector<Ref<Behaviour>> startQueue;  // may outlive its entries: checked handles
  std::vector<GameObject*> destroyQueue;
  std::vector<Component*> componentDestroyQueue;
  RoutineScheduler routines;

  double gameTime = 0, fixedTime = 0, unscaledTime = 0;
  float deltaTime = 0, unscaledDeltaTime = 0;
  float timeScale = 1;
  double wallStart = 0;
  long frameCount = 0;
  bool inFrame = false, inFixedStep = false, quitRequested = false;
  int callbackErrors = 0;
  std::vector<std::pair<std::string, std::string>> summary;
};

}  // namespace mr
