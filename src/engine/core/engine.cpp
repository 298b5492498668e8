/*
 * Owns the scenes and their objects, calls the lifecycle hooks of components and runs the frame.
 * RefreshComponent is the hub: creation, enabling, activation and destruction change flags, then
 * let it bring Awake, OnEnable and OnDisable into line with them. Destruction has two phases,
 * marking first and deleting in ProcessEndOfFrame, so that callbacks can still reach a marked
 * object. Objects of a scene being built are held back, and SwitchToScene wakes them once the old
 * scene is unloaded. RunFrame changes scenes after the frame's callbacks, so loads requested
 * during a frame wait until then.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace mr {
namespace {
Engine* current = nullptr;
}

Engine::Engine(EngineOptions opts) : options(opts) {
  if (current) throw Error("only one engine can run at a time");
  current = this;
  activeScene = std::make_unique<Scene>("");
  persistentScene = std::make_unique<Scene>("DontDestroyOnLoad");
  wallStart = WallSeconds();
}

Engine::~Engine() {
  stagedScene.reset();  // never activated: its objects had no lifecycle calls
  stagedHeld.clear();
  heldObjects.clear();
  // The scenes are unloaded while the systems and the current pointer still exist, because
  // OnDisable and OnDestroy run here and may call Engine::Current().
  UnloadScene(*activeScene);
  UnloadScene(*persistentScene);
  activeScene.reset();
  persistentScene.reset();
  systems.clear();
  current = nullptr;
}

Engine& Engine::Current() {
  if (!current) throw Error("no engine is running");
  return *current;
}

Engine* Engine::CurrentOrNull() { return current; }

float Engine::RealTimeSinceStartup() const {
  // With a fixed clock this is the sum of the frame deltas, so it does not move within a frame.
  if (options.fixedClock) return static_cast<float>(unscaledTime);
  return static_cast<float>(WallSeconds() - wallStart);
}

// Applies the same clamp and scale as RunFrame. With a maximum of 0.1 and a time scale of 0.5, a
// delta of 0.3 gives gameTime + 0.05.
float Engine::GameTimeAfter(float unscaledDelta) const {
  if (unscaledDelta < 0) unscaledDelta = 0;
  float delta = std::min(unscaledDelta, options.maximumDeltaTime) * timeScale;
  return static_cast<float>(gameTime + delta);
}

// Lifecycle ------------------------------------------------------------------------------

GameObject* Engine::NewObject(std::string name, Transform* parent) {
  auto* object = new GameObject();
  object->name = std::move(name);
  // A child joins its parent's scene; a root joins the scene being built, if there is one, or else
  // the active scene.
  Scene* target = parent ? parent->GetGameObject()->scene : (creationScene ? creationScene : activeScene.get());
  object->scene = target;
  // Taken before the append, so it is the object's own slot. MoveToScene and DestroyNow rely on
  // objects[sceneIndex] being the owning pointer.
  object->sceneIndex = target->objects.size();
  target->objects.emplace_back(object);
  // During a held build the object is only listed: RefreshComponent returns early for it, so its
  // components get no Awake until EndHeldBuild.
  if (heldBuildDepth > 0) {
    object->awaitingActivation = true;
    heldObjects.push_back(object);
  }
  if (parent) object->transform.SetParent(parent, false);
  return object;
}

void Engine::ComponentAttached(Component* component) { RefreshComponent(component); }

void Engine::BeginHeldBuild() { ++heldBuildDepth; }

void Engine::EndHeldBuild() {
  // Held builds nest; only the outermost end activates the objects.
  if (--heldBuildDepth > 0) return;
  std::vector<Ref<GameObject>> objects;
  objects.reserve(heldObjects.size());
  for (GameObject* o : heldObjects)
    objects.emplace_back(o);
  heldObjects.clear();
  // Every flag is cleared before the first Awake, so an Awake that enables or activates an object
  // later in the list takes effect at once.
  for (auto& ref : objects) {
    if (GameObject* o = ref.Get()) o->awaitingActivation = false;
  }
  // Awake and OnEnable object by object in creation order, as when a scene is loaded.
  for (auto& ref : objects) {
    GameObject* o = ref.Get();
    if (!o) continue;
    // Indexed, with the size read again each time, because an Awake may add components and move
    // the vector's storage.
    for (size_t i = 0; i < o->components.size(); ++i)
      RefreshComponent(o->components[i].get());
  }
}

// Refreshes the object's components before its children. The children are copied into Refs first,
// since a callback may reparent or remove some of them.
void Engine::RefreshActivation(GameObject* object) {
  if (object->awaitingActivation) return;
  for (size_t i = 0; i < object->components.size(); ++i)
    RefreshComponent(object->components[i].get());
  std::vector<Ref<GameObject>> children;
  for (Transform* c : object->transform.Children())
    children.emplace_back(c->GetGameObject());
  for (auto& child : children) {
    if (GameObject* c = child.Get()) RefreshActivation(c);
  }
}

// Compares what the flags ask for with what has already been called and makes up the difference,
// so a repeated call does nothing. Each flag is set before its callback, so a callback that leads
// back here does not run twice.
void Engine::RefreshComponent(Component* c) {
  GameObject* o = c->owner;
  if (o->awaitingActivation) return;
  Ref<Component> self(c);
  bool live = o->ActiveInHierarchy() && !o->pendingDestroy && !c->pendingDestroy;
  // Awake does not depend on the component's own enabled flag: a disabled component on an active
  // object gets Awake now and OnEnable when it is enabled.
  if (live && !c->awoken) {
    c->awoken = true;
    Guarded("Awake", c, [&] { c->Awake(); });
    if (!self) return;
  }
  // Worked out afresh, because Awake may have disabled the component, deactivated the object or
  // marked either for destruction.
  bool shouldRun = c->enabled && o->ActiveInHierarchy() && !o->pendingDestroy && !c->pendingDestroy;
  if (shouldRun && !c->enabledState) {
    c->enabledState = true;
    if (c->isBehaviour) {
      auto* b = static_cast<Behaviour*>(c);
      // Listed before OnEnable runs, so that an OnEnable that disables its own component finds the
      // entries to remove.
      AddUpdatable(b);
      // startQueued prevents a second entry when the behaviour is disabled and enabled again
      // before its Start.
      if (!c->started && !c->startQueued) {
        c->startQueued = true;
        startQueue.push_back(b);
      }
    }
    Guarded("OnEnable", c, [&] { c->OnEnable(); });
  } else if (!shouldRun && c->enabledState) {
    c->enabledState = false;
    if (c->isBehaviour) {
      RemoveUpdatable(static_cast<Behaviour*>(c));
      // Deactivating or destroying the object ends its routines; disabling the behaviour does not.
      if (!o->ActiveInHierarchy() || o->pendingDestroy || c->pendingDestroy) {
        routines.StopAll(static_cast<Behaviour*>(c));
      }
    }
    Guarded("OnDisable", c, [&] { c->OnDisable(); });
  }
}

void Engine::ProcessStarts() {
  if (startQueue.empty()) return;
  std::vector<Ref<Behaviour>> queue;
  // The queue is swapped out, so behaviours enabled by a Start go into the fresh queue and wait
  // for the next ProcessStarts.
  queue.swap(startQueue);
  for (auto& ref : queue) {
    Behaviour* b = ref.Get();
    if (!b) continue;
    // Cleared before the checks, so a behaviour skipped below as disabled can be queued again by
    // RefreshComponent.
    b->startQueued = false;
    if (b->started) continue;
    if (!b->enabledState) continue;  // queued again when enabled
    b->started = true;
    Guarded("Start", b, [&] { b->Start(); });
  }
}

// Adds the behaviour to the general list and to one list per callback it overrides. With Update
// and LateUpdate overridden the mask is 2 + 4 = 6, so it joins lists 1 and 2 and callbackIndex[0]
// stays -1.
void Engine::AddUpdatable(Behaviour* b) {
  b->updateIndex = static_cast<long>(updatables.size());
  updatables.push_back(b);
  for (int i = 0; i < FRAME_CALLBACKS; ++i) {
    if (!(b->frameCallbacks & (1u << i))) continue;
    b->callbackIndex[i] = static_cast<int32_t>(callbackLists[i].size());
    callbackLists[i].push_back(b);
  }
}

// Empties the slots instead of erasing them, so a pass over the lists keeps its place and other
// behaviours' indices stay right until CompactUpdatables.
void Engine::RemoveUpdatable(Behaviour* b) {
  if (b->updateIndex >= 0) updatables[static_cast<size_t>(b->updateIndex)] = nullptr;
  b->updateIndex = -1;
  for (int i = 0; i < FRAME_CALLBACKS; ++i) {
    if (b->callbackIndex[i] >= 0) callbackLists[i][static_cast<size_t>(b->callbackIndex[i])] = nullptr;
    b->callbackIndex[i] = -1;
  }
  updatablesRemoved = true;
}

void Engine::CompactUpdatables() {
  // Keeps the order: behaviours are called in the order they were enabled.
  size_t out = 0;
  // Moves the entries down over the gaps and renumbers them: [A, null, C] becomes [A, C], and C's
  // index goes from 2 to 1.
  for (size_t i = 0; i < updatables.size(); ++i) {
    if (!updatables[i]) continue;
    updatables[out] = updatables[i];
    updatables[out]->updateIndex = static_cast<long>(out);
    ++out;
  }
  updatables.resize(out);
  for (int c = 0; c < FRAME_CALLBACKS; ++c) {
    std::vector<Behaviour*>& list = callbackLists[c];
    out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      list[out] = list[i];
      list[out]->callbackIndex[c] = static_cast<int32_t>(out);
      ++out;
    }
    list.resize(out);
  }
}

template <class F>
void Engine::ForEachUpdatable(FrameCallback callback, F&& call) {
  const std::vector<Behaviour*>& list = callbackLists[static_cast<int>(callback)];
  // The count is fixed at the start, so behaviours enabled during the pass wait for the next one.
  // Access is by index because enabling one may reallocate the list.
  size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = list[i];
    if (!b || !b->started) continue;
    call(*b);
  }
}

// Marks the whole subtree before any OnDisable runs, so callbacks see every part of it as being
// destroyed. Only the top object is queued, as DestroyNow takes its children along.
void Engine::MarkForDestroy(GameObject* object) {
  if (object->pendingDestroy) return;
  std::function<void(GameObject*)> mark = [&](GameObject* o) {
    o->pendingDestroy = true;
    for (Transform* c : o->transform.Children())
      mark(c->GetGameObject());
  };
  mark(object);
  destroyQueue.push_back(object);
  if (!object->awaitingActivation) RefreshActivation(object);
}

void Engine::MarkForDestroy(Component* component) {
  if (component->pendingDestroy) return;
  component->pendingDestroy = true;
  componentDestroyQueue.push_back(component);
  RefreshComponent(component);
}

// Hands the owning pointers of the root and its descendants to the target scene. The slots left
// behind are null, so the sceneIndex of the objects that stay does not change.
void Engine::MoveToScene(GameObject* root, Scene* target) {
  if (root->scene == target) return;
  std::function<void(GameObject*)> move = [&](GameObject* o) {
    Scene* from = o->scene;
    if (from != target) {
      std::unique_ptr<GameObject> owned = std::move(from->objects[o->sceneIndex]);
      o->scene = target;
      o->sceneIndex = target->objects.size();
      target->objects.push_back(std::move(owned));
    }
    for (Transform* c : o->transform.Children())
      move(c->GetGameObject());
  };
  move(root);
}

void Engine::DestroyNow(GameObject* object) {
  // A copy, because each child's Detach changes its parent's list. Children go before their
  // parent, last one first.
  std::vector<Transform*> children = object->transform.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    DestroyNow((*it)->GetGameObject());
  // Components end in reverse order of adding. The test comes before the decrement, so the
  // unsigned index visits 1 and 0 for two components and stops without wrapping.
  for (size_t i = object->components.size(); i-- > 0;) {
    Component* c = object->components[i].get();
    if (c->enabledState) {
      c->enabledState = false;
      if (c->isBehaviour) RemoveUpdatable(static_cast<Behaviour*>(c));
      Guarded("OnDisable", c, [&] { c->OnDisable(); });
    }
    if (c->isBehaviour) routines.StopAll(static_cast<Behaviour*>(c));
    // OnDestroy pairs with Awake: a component that was not awoken gets neither.
    if (c->awoken) Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
  }
  // An object made and destroyed while its scene is still being built (a measuring probe, say)
  // is awaiting activation: it leaves the lists of objects whose activation is held back.
  if (object->awaitingActivation) {
    std::erase(stagedHeld, object);
    std::erase(heldObjects, object);
  }
  Scene* scene = object->scene;
  // Detached before deletion, so the parent's child list keeps no pointer to a deleted transform.
  object->transform.Detach();
  scene->objects[object->sceneIndex].reset();
  objectsRemoved = true;
}

void Engine::ProcessEndOfFrame() {
  // Repeats until both queues are empty, because an OnDestroy may mark more objects or components.
  while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
    std::vector<Ref<Component>> components;
    for (Component* c : componentDestroyQueue)
      components.emplace_back(c);
    componentDestroyQueue.clear();
    for (auto& ref : components) {
      Component* c = ref.Get();
      if (!c) continue;
      GameObject* o = c->owner;
      if (o->pendingDestroy) continue;  // goes with its object
      // An enabled component had its OnDisable when it was marked, so only its routines and
      // OnDestroy are left before the erase deletes it.
      if (c->isBehaviour) routines.StopAll(static_cast<Behaviour*>(c));
      if (c->awoken) Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
      auto& list = o->components;
      list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }), list.end());
    }
    std::vector<Ref<GameObject>> objects;
    for (GameObject* o : destroyQueue)
      objects.emplace_back(o);
    destroyQueue.clear();
    for (auto& ref : objects) {
      if (GameObject* o = ref.Get()) DestroyNow(o);
    }
  }
  // Compact the scene lists and the update lists, keeping their order, when anything left them.
  if (objectsRemoved) {
    objectsRemoved = false;
    for (Scene* scene : {activeScene.get(), persistentScene.get()}) {
      auto& list = scene->objects;
      size_t out = 0;
      for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        if (out != i) list[out] = std::move(list[i]);
        // Restores the rule that objects[sceneIndex] is the object itself after entries have moved
        // down.
        list[out]->sceneIndex = out;
        ++out;
      }
      list.resize(out);
    }
  }
  if (updatablesRemoved) {
    updatablesRemoved = false;
    CompactUpdatables();
  }
}

// Scenes ---------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { sceneBuilders[name] = std::move(builder); }

std::vector<std::string> Engine::SceneNames() const {
  std::vector<std::string> names;
  for (const auto& [name, builder] : sceneBuilders)
    names.push_back(name);
  return names;
}

// All roots are marked first, so OnDisable has run across the scene before the first OnDestroy.
// The flush also deletes whatever else was waiting in the queues.
void Engine::UnloadScene(Scene& scene) {
  for (GameObject* root : scene.RootObjects())
    MarkForDestroy(root);
  ProcessEndOfFrame();
}

void Engine::InSceneBuild(Scene& scene, std::vector<GameObject*>& held, const std::function<void()>& fn) {
  Scene* savedCreation = creationScene;
  int savedDepth = heldBuildDepth;
  std::vector<GameObject*> outer;
  // The two swaps set the caller's held list aside and continue this scene's own; the swaps at the
  // end return the enlarged list to held and restore the caller's.
  outer.swap(heldObjects);
  heldObjects.swap(held);
  creationScene = &scene;
  // At depth 1, a held build begun and ended inside fn only returns to 1, so nothing is activated
  // during construction.
  heldBuildDepth = 1;
  fn();
  creationScene = savedCreation;
  heldBuildDepth = savedDepth;
  held.swap(heldObjects);
  heldObjects.swap(outer);
}

std::unique_ptr<Scene> Engine::BuildScene(const std::string& name, std::vector<GameObject*>& held) {
  auto scene = std::make_unique<Scene>(name);
  // The name must be registered, since the lookup would insert an empty builder for an unknown
  // one; both load functions check it beforehand.
  InSceneBuild(*scene, held, [&] { Guarded("scene builder", nullptr, [&] { sceneBuilders[name](*scene); }); });
  return scene;
}

void Engine::RunBuildStep(Scene& scene, std::vector<GameObject*>& held) {
  Scene::BuildStep step = scene.TakeBuildStep();
  InSceneBuild(scene, held, [&] { Guarded("scene build step", nullptr, [&] { step.work(); }); });
  scene.FinishBuildStep(step);
}

// Runs part of the staged scene's build steps. A forced count of zero or more is followed exactly,
// unless the build finishes first; otherwise a time limit applies if one is set, or else a share
// of progress.
void Engine::RunBuildSlice(int forcedSteps) {
  Scene& scene = *stagedScene;
  int steps = 0;
  if (forcedSteps >= 0) {
    for (; steps < forcedSteps && !scene.BuildFinished(); ++steps)
      RunBuildStep(scene, stagedHeld);
  } else if (options.sceneBuildSliceSeconds > 0) {
    double start = WallSeconds();
    // The step runs before the clock is tested, so even a step longer than the limit makes
    // progress. The scene must have a step left on entry.
    do {
      RunBuildStep(scene, stagedHeld);
      ++steps;
    } while (!scene.BuildFinished() && WallSeconds() - start < options.sceneBuildSliceSeconds);
  } else {
    // With progress at 0.25 and a share of 0.5, steps run until 0.75. The steps == 0 test below
    // guarantees one step even when the share is tiny.
    float until = scene.BuildProgress() + options.sceneBuildSliceShare;
    while (!scene.BuildFinished() && (steps == 0 || scene.BuildProgress() < until)) {
      RunBuildStep(scene, stagedHeld);
      ++steps;
    }
  }
  lastSliceSteps = steps;
  if (Log::DebugEnabled()) {
    Log::Debug("building " + scene.Name() + ": " + std::to_string(steps) + " steps, " +
               std::to_string(static_cast<int>(scene.BuildProgress() * 100)) + "% done");
  }
}

bool Engine::PrepareStagedScene() {
  bool done = true;
  for (const auto& system : systems) {
    bool ready = true;
    Guarded("scene preparation", nullptr, [&] { ready = system->PrepareScene(*stagedScene); });
    // The call comes before the combination, so each system gets to prepare in every attempt, even
    // when an earlier one is not ready.
    done = done && ready;
  }
  return done;
}

void Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) throw Error("unknown scene: " + name);
  // During a frame only the name is kept, and a later request replaces it; RunFrame loads it once
  // the callbacks are over.
  if (inFrame) {
    pendingLoad = name;
    return;
  }
  pendingAsync.reset();
  stagedScene.reset();
  std::vector<GameObject*> held;
  std::unique_ptr<Scene> scene = BuildScene(name, held);
  while (!scene->BuildFinished())
    RunBuildStep(*scene, held);
  SwitchToScene(std::move(scene), held);
}

// Only records the request. RunFrame builds the scene over the following frames and reports
// through the returned operation.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
  if (!HasScene(name)) throw Error("unknown scene: " + name);
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  op->allowSceneActivation = true;
  pendingAsync = op;
  stagedScene.reset();
  return op;
}

void Engine::SwitchToScene(std::unique_ptr<Scene> scene, std::vector<GameObject*>& held) {
  // The old scene is unloaded while it is still the active one, so its last callbacks find it in
  // place.
  UnloadScene(*activeScene);
  activeScene = std::move(scene);
  sceneHistory.push_back(activeScene->Name());
  for (const auto& system : systems)
    system->SceneChanged();
  // Awake and OnEnable for the new scene's objects, now that every one of them exists.
  heldObjects.swap(held);
  held.clear();
  // Raises the depth so that EndHeldBuild brings it back to zero and activates the list; this
  // needs a depth of zero on entry.
  ++heldBuildDepth;
  EndHeldBuild();
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) {
  for (Scene* scene : {activeScene.get(), persistentScene.get()}) {
    // Objects the visitor creates lie beyond this count and are not visited. The second bound in
    // the loop covers a list that shrinks meanwhile.
    size_t count = scene->objects.size();
    for (size_t i = 0; i < count && i < scene->objects.size(); ++i) {
      GameObject* o = scene->objects[i].get();
      if (!o || o->pendingDestroy || o->awaitingActivation) continue;
      if (!includeInactive && !o->ActiveInHierarchy()) continue;
      visit(*o);
    }
  }
}

// Frame ----------------------------------------------------------------------------------

void Engine::RunFrame(float unscaledDelta) {
  // While this is set, LoadScene postpones its work, so the active scene is not replaced under a
  // running callback.
  inFrame = true;
  ++frameCount;
  if (unscaledDelta < 0) unscaledDelta = 0;
  unscaledDeltaTime = unscaledDelta;
  unscaledTime += unscaledDelta;
  deltaTime = std::min(unscaledDelta, options.maximumDeltaTime) * timeScale;
  gameTime += deltaTime;

  ProcessStarts();
  const double step = options.fixedDeltaTime;
  // Catches up with game time in whole steps. With a step of 0.02, a game time of 0.05 and
  // fixedTime at 0, it runs at 0.02 and 0.04 and leaves 0.01 for later frames. The small tolerance
  // keeps rounding in the summed deltas from delaying a step that is due.
  while (fixedTime + step <= gameTime + 1e-7) {
    fixedTime += step;
    inFixedStep = true;
    // Behaviours enabled by the previous step get their Start before this step's FixedUpdate.
    ProcessStarts();
    ForEachUpdatable(FrameCallback::FixedUpdate,
                     [&](Behaviour& b) { Guarded("FixedUpdate", &b, [&] { b.FixedUpdate(); }); });
    for (size_t i = 0; i < systems.size(); ++i) {
      Guarded("physics step", nullptr, [&] { systems[i]->FixedStep(options.fixedDeltaTime); });
    }
    inFixedStep = false;
  }
  for (size_t i = 0; i < systems.size(); ++i)
    Guarded("input", nullptr, [&] { systems[i]->BeforeUpdate(); });
  // Input handling may have enabled behaviours; starting them here lets them take part in this
  // frame's Update.
  ProcessStarts();
  ForEachUpdatable(FrameCallback::Update, [&](Behaviour& b) { Guarded("Update", &b, [&] { b.Update(); }); });
  routines.ResumeFrame();
  for (size_t i = 0; i < systems.size(); ++i)
    Guarded("animation", nullptr, [&] { systems[i]->AfterUpdate(); });
  ForEachUpdatable(FrameCallback::LateUpdate,
                   [&](Behaviour& b) { Guarded("LateUpdate", &b, [&] { b.LateUpdate(); }); });
  for (size_t i = 0; i < systems.size(); ++i)
    Guarded("render", nullptr, [&] { systems[i]->AfterLateUpdate(); });
  // Still counted as inside the frame, so a LoadScene called from OnDestroy is postponed to the
  // code below.
  ProcessEndOfFrame();
  inFrame = false;

  // Scene changes happen between frames.
  lastSliceSteps = 0;
  int forced = forcedSliceSteps;
  forcedSliceSteps = -1;  // a replayed slice belongs to this frame only
  int hold = forcedHold;
  forcedHold = -1;
  lastFrameHeld = false;
  // A direct load goes before an asynchronous one, and LoadScene drops the latter.
  if (!pendingLoad.empty()) {
    std::string name;
    name.swap(pendingLoad);
    LoadScene(name);
  } else if (pendingAsync) {
    if (!stagedScene) {
      // The first frame runs just the scene's builder; its build steps start with the next frame.
      stagedScene = BuildScene(pendingAsync->sceneName, stagedHeld);
      stagedPrepared = false;
    } else if (!stagedScene->BuildFinished()) {
      RunBuildSlice(forced);
    }
    // The engine holds a built scene back at 0.9 until its activation is allowed.
    pendingAsync->progress = 0.9f * stagedScene->BuildProgress();
    if (stagedScene->BuildFinished() && !stagedPrepared) {
      bool ready = PrepareStagedScene();
      // A negative hold leaves the decision to the systems, zero counts the scene as prepared and
      // a positive value holds it for this frame. The systems are asked in each case.
      stagedPrepared = hold < 0 ? ready : hold == 0;
      lastFrameHeld = !stagedPrepared;
    }
    if (stagedScene->BuildFinished() && stagedPrepared && pendingAsync->allowSceneActivation) {
      std::shared_ptr<AsyncOperation> op = pendingAsync;
      // Cleared before the switch, so a LoadSceneAsync made by an Awake in the new scene is kept
      // as the next request.
      pendingAsync.reset();
      SwitchToScene(std::move(stagedScene), stagedHeld);
      op->progress = 1.0f;
      op->isDone = true;
    }
  }
}

// Application ----------------------------------------------------------------------------

void Engine::BroadcastToBehaviours(const std::function<void(Behaviour&)>& call, const char* what) {
  // Taken from the general list, so behaviours without frame callbacks are reached too. The Refs
  // and the second check leave out those that an earlier callback deleted or disabled.
  std::vector<Ref<Behaviour>> targets;
  for (Behaviour* b : updatables) {
    if (b) targets.emplace_back(b);
  }
  for (auto& ref : targets) {
    if (Behaviour* b = ref.Get(); b && b->IsActiveAndEnabled()) Guarded(what, b, [&] { call(*b); });
  }
}

void Engine::NotifyFocus(bool hasFocus) {
  BroadcastToBehaviours([&](Behaviour& b) { b.OnApplicationFocus(hasFocus); }, "OnApplicationFocus");
}

void Engine::NotifyPause(bool paused) {
  BroadcastToBehaviours([&](Behaviour& b) { b.OnApplicationPause(paused); }, "OnApplicationPause");
}

void Engine::NotifyQuit() {
  BroadcastToBehaviours([](Behaviour& b) { b.OnApplicationQuit(); }, "OnApplicationQuit");
}

// Diagnostics ----------------------------------------------------------------------------

void Engine::SetSummaryValue(const std::string& key, const std::string& value) {
  // A known key is overwritten in place, so the summary keeps the order in which keys first
  // appeared.
  for (auto& [k, v] : summary) {
    if (k == key) {
      v = value;
      return;
    }
  }
  summary.emplace_back(key, value);
}

void Engine::Guard(const char* what, const Component* component, const std::function<void()>& fn) {
  Guarded(what, component, fn);
}

void Engine::ReportCallbackError(const char* what, const Component* component, const char* message) {
  ++callbackErrors;
  // Builds "Update of PoliceCarController on 'Car': message"; without a component it is just
  // "render: message".
  std::string where = what;
  if (component) where += " of " + component->TypeName() + " on '" + component->Name() + "'";
  Log::Error(where + ": " + message);
}

}  // namespace mr
