// Cost of one physics step of a full level: a 40 x 40 map of 2-unit cells, every cell a box
// collider (road triggers on a grid of streets, solid blocks between them, walls around), and five
// cars driving the streets, entering and leaving road triggers and stopping at blocks.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"

namespace mr {
namespace {

constexpr int MAP_SIZE = 40;
constexpr float CELL_UNIT = 2.0f;
constexpr int CAR_COUNT = 5;

bool IsStreet(int x, int y) { return x % 4 == 2 || y % 4 == 2; }

/// Drives along a street and turns back before the walls, as a car on a straight road does.
class Shuttle : public Behaviour {
 public:
  Vec3 velocity;
  float low = 0, high = 0;
  int contacts = 0;
  void FixedUpdate() override {
    Transform& t = GetTransform();
    Vec3 p = t.Position() + velocity * Time::DeltaTime();
    float along = velocity.x != 0 ? p.x : p.z;
    if (along < low || along > high) velocity = -velocity;
    t.SetPosition(p);
  }
  void OnTriggerEnter(Collider&) override { ++contacts; }
  void OnCollisionEnter(const Collision&) override { ++contacts; }
};

/// An item on the road that spins about the up axis, as coins and gold bars do.
class Spinner : public Behaviour {
 public:
  void Update() override { GetTransform().Rotate(Vec3(0, 180 * Time::DeltaTime(), 0)); }
};

struct Level {
  Engine engine;
  PhysicsWorld* world = engine.AddSystem(std::make_unique<PhysicsWorld>());
  std::vector<Shuttle*> cars;
  std::vector<Spinner*> items;

  explicit Level(int warmUpSteps = 10, int itemCount = 0) {
    GameObject* map = GameObject::Create("Map");
    for (int y = 0; y < MAP_SIZE; ++y) {
      for (int x = 0; x < MAP_SIZE; ++x) {
        bool border = x == 0 || y == 0 || x == MAP_SIZE - 1 || y == MAP_SIZE - 1;
        GameObject* cell = GameObject::Create("Cell", &map->transform);
        cell->transform.SetLocalPosition({x * CELL_UNIT, 0, y * CELL_UNIT});
        GameObject* block = GameObject::Create("Block", &cell->transform);
        block->SetTag(border ? "Wall" : IsStreet(x, y) ? "Road" : "Block");
        auto* box = block->AddComponent<BoxCollider>();
        box->SetSize({CELL_UNIT, 1, CELL_UNIT});
        box->SetTrigger(!border && IsStreet(x, y));
      }
    }
    for (int i = 0; i < itemCount; ++i) {
      int street = 2 + 4 * (i % 9);
      int along = 1 + (i * 7) % (MAP_SIZE - 2);
      GameObject* item = GameObject::Create("Item");
      item->SetTag("Item");
      item->transform.SetPosition({street * CELL_UNIT, 0.5f, along * CELL_UNIT});
      auto* box = item->AddComponent<BoxCollider>();
      box->SetSize({0.6f, 0.6f, 0.2f});
      box->SetTrigger(true);
      items.push_back(item->AddComponent<Spinner>());
    }
    for (int i = 0; i < CAR_COUNT; ++i) {
      bool alongZ = i % 2 == 0;
      int street = 2 + 4 * (i + 1);
      GameObject* car = GameObject::Create("Car" + std::to_string(i));
      float start = (3 + 5 * i) * CELL_UNIT;
      car->transform.SetPosition(alongZ ? Vec3(street * CELL_UNIT, 0.5f, start)
                                        : Vec3(start, 0.5f, street * CELL_UNIT));
      car->transform.SetRotation(Quat::Euler(0, alongZ ? 0.0f : 90.0f, 0));
      car->AddComponent<BoxCollider>()->SetSize({1, 1, 2});
      car->AddComponent<PhysicsBody>();
      auto* shuttle = car->AddComponent<Shuttle>();
      float speed = 8.0f + 3.0f * i;  // up to 20 units per second
      shuttle->velocity = alongZ ? Vec3(0, 0, speed) : Vec3(speed, 0, 0);
      shuttle->low = 2 * CELL_UNIT;
      shuttle->high = (MAP_SIZE - 3) * CELL_UNIT;
      cars.push_back(shuttle);
    }
    // The first steps build the Box2D side of the map; the benchmark measures the steps after.
    for (int i = 0; i < warmUpSteps; ++i) engine.RunFrame(engine.FixedDeltaTime());
  }
};

/// The contacts system's share of a step: syncing colliders and bodies, the Box2D step, the
/// write-back and the delivery of contacts.
void BM_PhysicsStep(benchmark::State& state) {
  Level level;
  const float dt = level.engine.FixedDeltaTime();
  for (auto _ : state) {
    for (Shuttle* car : level.cars) car->FixedUpdate();
    level.world->FixedStep(dt);
  }
  int contacts = 0;
  for (Shuttle* car : level.cars) contacts += car->contacts;
  state.counters["colliders"] = static_cast<double>(level.world->ColliderCount());
  state.counters["contacts/step"] = benchmark::Counter(contacts, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

/// The same with 60 items spinning on the streets: moving scenery is kept in step every frame.
void BM_PhysicsStepWithSpinningItems(benchmark::State& state) {
  Level level(10, 60);
  const float dt = level.engine.FixedDeltaTime();
  for (auto _ : state) {
    for (Shuttle* car : level.cars) car->FixedUpdate();
    for (Spinner* item : level.items) item->Update();
    level.world->FixedStep(dt);
  }
}
BENCHMARK(BM_PhysicsStepWithSpinningItems)->Unit(benchmark::kMicrosecond);

/// A whole frame of the same level with one physics step in it (engine overhead included).
void BM_FrameWithPhysicsStep(benchmark::State& state) {
  Level level;
  const float dt = level.engine.FixedDeltaTime();
  for (auto _ : state) level.engine.RunFrame(dt);
}
BENCHMARK(BM_FrameWithPhysicsStep)->Unit(benchmark::kMicrosecond);

/// Building the Box2D side of a freshly generated map (the first step after the generator ran).
void BM_FirstStepOfANewMap(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<Level>(0);
    state.ResumeTiming();
    level->world->FixedStep(level->engine.FixedDeltaTime());
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstStepOfANewMap)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace mr
