/*
 * Builds two small scenes that load each other in turn. Each build places a stats object, a few
 * circling objects and a director, whose routine spawns markers and then asks the engine for the
 * other scene. The totals live in one object that outlasts the loads and is reached through a
 * static pointer; the director adds to them and has them republished to the engine's summary after
 * each change.
 */
#include "game/content/demo_scene.h"

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace mr {
namespace {

/// Circles its object around the origin.
class Orbiter : public Behaviour {
 public:
  float radius = 3;
  float degreesPerSecond = 90;
  float angle = 0;
  void Update() override {
    angle += degreesPerSecond * Time::DeltaTime();
    GetTransform().SetPosition(Quat::Euler(0, angle, 0) * Vec3(0, 0, radius));
    // The angle plus 90 degrees is the tangent of the circle, so with a positive speed the object
    // faces the way it travels.
    GetTransform().SetRotation(Quat::Euler(0, angle + 90, 0));
  }
};

/// Survives scene loads and counts what the demo did, for the summary line.
class DemoStats : public Behaviour {
 public:
  static inline DemoStats* instance = nullptr;
  int loads = 0;
  int spawned = 0;
  void Awake() override {
    // Every scene build makes its own stats object. A later one finds the pointer taken and
    // destroys itself, so the first keeps the running totals.
    if (instance) {
      Destroy(GetGameObject());
      return;
    }
    instance = this;
    DontDestroyOnLoad(GetGameObject());
  }
  void OnDestroy() override {
    // A duplicate is destroyed too, and without this test it would clear the pointer to the
    // survivor.
    if (instance == this) instance = nullptr;
  }
  void Report() {
    Engine::Current().SetSummaryValue("demo_loads", std::to_string(loads));
    Engine::Current().SetSummaryValue("demo_spawned", std::to_string(spawned));
  }
};

Prefab MakeMarkerPrefab() {
  return Prefab("Marker", [] {
    GameObject* marker = GameObject::Create("Marker");
    // The director counts the markers by this tag.
    marker->SetTag("Item");
    auto* orbit = marker->AddComponent<Orbiter>();
    orbit->radius = Random::Range(1.0f, 5.0f);
    orbit->degreesPerSecond = Random::Range(-180.0f, 180.0f);
    return marker;
  });
}

/// Spawns a marker every second, and after four seconds changes to the other demo scene.
class DemoDirector : public Behaviour {
 public:
  std::string nextScene;
  Prefab markerPrefab;
  void Start() override {
    if (DemoStats::instance) {
      ++DemoStats::instance->loads;
      DemoStats::instance->Report();
    }
    StartRoutine(Run());
  }

 private:
  Routine Run() {
    // Markers appear about 1, 2, 3 and 4 seconds in; the scene change follows the fourth directly.
    for (int i = 0; i < 4; ++i) {
      co_await WaitSeconds{1.0f};
      Instantiate(markerPrefab);
      if (DemoStats::instance) {
        ++DemoStats::instance->spawned;
        DemoStats::instance->Report();
      }
    }
    Log::Info("demo: " + std::to_string(GameObject::FindGameObjectsWithTag("Item").size()) +
              " markers circling; changing to " + nextScene);
    Engine::Current().LoadScene(nextScene);
  }
};

void BuildDemo(Scene&, const std::string& next, int orbiters) {
  GameObject* stats = GameObject::Create("DemoStats");
  stats->AddComponent<DemoStats>();
  for (int i = 0; i < orbiters; ++i) {
    GameObject* o = GameObject::Create("Orbiter" + std::to_string(i));
    auto* orbit = o->AddComponent<Orbiter>();
    // With three orbiters this gives radii 2, 3 and 4 at 45, 90 and 135 degrees per second.
    orbit->radius = 2.0f + static_cast<float>(i);
    orbit->degreesPerSecond = 45.0f * static_cast<float>(i + 1);
  }
  GameObject* director = GameObject::Create("Director");
  auto* d = director->AddComponent<DemoDirector>();
  d->nextScene = next;
  d->markerPrefab = MakeMarkerPrefab();
}

}  // namespace

void RegisterDemoScenes(Engine& engine) {
  engine.RegisterScene("Demo", [](Scene& s) { BuildDemo(s, "Demo2", 3); });
  engine.RegisterScene("Demo2", [](Scene& s) { BuildDemo(s, "Demo", 5); });
}

}  // namespace mr
