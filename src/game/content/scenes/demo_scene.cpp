/*
 * Builds a small town as a running demo scene and drives it with a handful of behaviours.
 * BuildDemoCity lays out light, ground, blocks and cars, then the UI, and finally a director whose
 * routine spawns coins and may later load the next scene. The order matters, because later steps
 * take pointers that earlier ones return: the UI needs the mini-map camera, the blur needs the
 * main camera and the coin prefab needs the UI's coin label. Counters live in DemoStats, which
 * outlasts scene loads, so the other behaviours reach it through its static instance.
 */
#include "game/content/scenes/demo_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_event.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_library.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/text_label.h"
#include "game/content/art/police_light_bar.h"
#include "game/content/scenes/screen_ui.h"
#include "game/core/persistent_managers.h"
#include "game/core/sound_manager.h"
#include "game/ui/layout_manager.h"
#include "game/ui/screen_layout.h"

namespace mr {
namespace {

constexpr float CELL = 10.0f;          // distance between two road centres
constexpr float ROAD_WIDTH = 3.4f;     // asphalt across
constexpr float MINI_MAP_SIDE = 3.0f;  // in tenths of the screen's shorter side
constexpr size_t ICONS_PER_ROW = 20;

// Palette ------------------------------------------------------------------------------------
const Color SAND = Color::FromHex(0xDDBD85);
const Color ASPHALT = Color::FromHex(0x4A4A52);
const Color MARKING = Color::FromHex(0xF2F0E6);
const Color MINI_MAP_BACKGROUND = Color::FromHex(0x2B2F3A);
const Color MINI_MAP_LOT = Color::FromHex(0xB89A72);
const Color BUTTON = Color::FromHex(0x1FA39A);
const Color BUTTON_PRESSED = Color::FromHex(0xF2B632);

MaterialPtr Lit(const std::string& name, const Color& color) { return Material::Create(name, color); }
// Unlit, so mini-map shapes and UI keep the colour given here whatever the sun and the ambient
// light are, sunset included.
MaterialPtr Flat(const std::string& name, const Color& color) { return Material::Create(name, color, Shader::Unlit); }

// With a parent, position and scale are local to it and the new object copies the parent's layer
// as it is at that moment. Set the parent's layer before adding shapes, or set the child's own
// layer afterwards, as BuildCar does for its marker.
GameObject* Shape(const std::string& name, const MeshPtr& mesh, const MaterialPtr& material, const Vec3& position,
                  const Vec3& scale, Transform* parent = nullptr) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform.SetLocalPosition(position);
  o->transform.SetLocalScale(scale);
  o->AddComponent<MeshRenderer>()->Set(mesh, material);
  if (parent) o->SetLayer(parent->GetGameObject()->Layer());
  return o;
}

// Behaviours ---------------------------------------------------------------------------------

/// Circles its object around the town centre and spins it.
class Orbiter : public Behaviour {
 public:
  float radius = 3;
  float degreesPerSecond = 90;
  float height = 1.2f;
  float angle = 0;
  void Update() override {
    angle += degreesPerSecond * Time::DeltaTime();
    GetTransform().SetPosition(Quat::Euler(0, angle, 0) * Vec3(0, 0, radius) + Vec3(0, height, 0));
    GetTransform().SetRotation(Quat::Euler(0, angle * 3, 90));
  }
};

/// Drives its object round a loop of road corners at a steady speed, facing where it goes.
class LoopDriver : public Behaviour {
 public:
  // Taken in order, with the last corner joined back to the first. Update does nothing with fewer
  // than two; PointAhead needs at least one.
  std::vector<Vec3> corners;
  float speed = 9;
  /// Distance along the loop at the start.
  float along = 0;
  void Update() override {
    if (corners.size() < 2) return;
    // Grows without wrapping. PointAt folds it into a single lap, which is also why PointAhead may
    // simply add to it.
    along += speed * Time::DeltaTime();
    Vec3 heading;
    GetTransform().SetPosition(PointAt(along, &heading));
    GetTransform().SetRotation(Quat::LookRotation(heading));
  }
  /// The point on the loop this far ahead of the car.
  Vec3 PointAhead(float distance) const { return PointAt(along + distance, nullptr); }

 private:
  // Takes the distance modulo the loop's length, then subtracts whole sides until the rest falls
  // inside one. In a town of 11 cells the loop measures about 158.4, so a distance of 170 becomes
  // 11.6; that is less than the first side's 40 and gives a Lerp factor of 0.29. Heading may be
  // null when the caller wants the point alone.
  Vec3 PointAt(float distance, Vec3* heading) const {
    float length = 0;
    for (size_t i = 0; i < corners.size(); ++i)
      length += Vec3::Distance(corners[i], corners[(i + 1) % corners.size()]);
    float d = std::fmod(distance, length);
    for (size_t i = 0; i < corners.size(); ++i) {
      Vec3 a = corners[i], b = corners[(i + 1) % corners.size()];
      float segment = Vec3::Distance(a, b);
      if (d <= segment) {
        // A side has a single heading, so the car turns at once on passing a corner.
        if (heading) *heading = (b - a).Normalized();
        // Two equal corners in a row make a segment of length 0; the test avoids dividing zero by
        // zero there.
        return Vec3::Lerp(a, b, segment > 0 ? d / segment : 0);
      }
      d -= segment;
    }
    // Reached when no segment matched. Rounding can leave a tiny rest after the last side, and if
    // all corners coincide the length is 0, fmod gives NaN and each comparison fails. The car then
    // stands at the first corner.
    if (heading) *heading = Vec3::Forward();
    return corners.front();
  }
};

/// Follows the target from behind and above, looking at it (the level's chase view).
class ChaseCamera : public Behaviour {
 public:
  Transform* target = nullptr;
  float back = 18, up = 16;
  // Runs after the cars' Update, so the eye follows where the target is in this frame and not in
  // the last. With back 18 and up 16, looking at a point 4 ahead of the target, the view drops 16
  // over a run of 22, about 36 degrees below the horizon.
  void LateUpdate() override {
    if (!target) return;
    Vec3 forward = target->Forward();
    Vec3 eye = target->Position() - forward * back + Vec3(0, up, 0);
    GetTransform().SetPosition(eye);
    GetTransform().SetRotation(Quat::LookRotation((target->Position() + forward * 4 - eye).Normalized()));
  }
};

/// Survives scene loads and counts what the demo did, for the summary line.
class DemoStats : public Behaviour {
 public:
  static inline DemoStats* instance = nullptr;
  int loads = 0;
  int spawned = 0;
  int taps = 0;
  int collected = 0;
  void Awake() override {
    // Each demo scene builds a DemoStats of its own. From the second load on the survivor is
    // already registered, so the newcomer removes itself and the running totals are kept.
    if (instance) {
      Destroy(GetGameObject());
      return;
    }
    instance = this;
    DontDestroyOnLoad(GetGameObject());
  }
  void OnDestroy() override {
    // A rejected duplicate gets destroyed too, and must not clear the pointer to the survivor.
    if (instance == this) instance = nullptr;
  }
  // Overwrites the same four keys with the current totals. It is called after each change, so the
  // summary is up to date whenever the run stops.
  void Report() {
    Engine::Current().SetSummaryValue("demo_loads", std::to_string(loads));
    Engine::Current().SetSummaryValue("demo_spawned", std::to_string(spawned));
    Engine::Current().SetSummaryValue("demo_taps", std::to_string(taps));
    Engine::Current().SetSummaryValue("demo_coins", std::to_string(collected));
  }
};

/// The button: counts taps (also the Space key), pulses through its click clip, flashes and
/// clicks.
class TapCounter : public Behaviour, public AnimationEventReceiver {
 public:
  TextLabel* label = nullptr;
  // Game time at which the flash ends; -1 lies before the clock's start, so the button begins in
  // its normal colour.
  float flashUntil = -1;
  void OnTap() override { Count(); }
  bool OnAnimationEvent(const AnimationEvent& event) override {
    // The name must match the one given to OnEnd in BuildUi.
    if (event.function != "ButtonClickAnimationEnded") return false;
    Log::Info("demo: button click animation ended");
    return true;
  }
  void Update() override {
    if (Input::GetKeyDown(Key::Space)) Count();
    auto* renderer = GetGameObject()->GetComponent<MeshRenderer>();
    // The colour is worked out afresh each frame, so nothing has to switch it back, and a second
    // tap during the flash just moves the end.
    if (renderer) renderer->GetMaterial()->SetColor(Time::GameTime() < flashUntil ? BUTTON_PRESSED : BUTTON);
  }

 private:
  // Shared by OnTap and the Space key. The total comes from DemoStats and runs on through scene
  // changes: after 11 taps in one scene, the first tap in the next shows 12. Without a DemoStats
  // the label shows 0, while the flash, the pulse and the sound still happen.
  void Count() {
    int taps = 0;
    if (DemoStats::instance) {
      taps = ++DemoStats::instance->taps;
      DemoStats::instance->Report();
    }
    if (label) label->SetText("Taps: " + std::to_string(taps));
    flashUntil = Time::GameTime() + 0.25f;
    // The trigger has the name of the clip added in BuildUi. That clip lasts 0.25 seconds, the
    // same as the flash above, so change both together.
    if (auto* animator = GetGameObject()->GetComponent<Animator>()) animator->SetTrigger("ButtonClick");
    if (SoundManager* sounds = SoundManager::instance) sounds->PlayButtonClick();
    Log::Info("demo: button tapped (" + std::to_string(taps) + ")");
  }
};

/// Asks the sound manager for the demo's music when the scene starts.
class DemoMusic : public Behaviour {
 public:
  AudioClipPtr music;
  // BuildDemoCity assigns the clip only after AddComponent has returned, so it is read here and
  // not during construction.
  void Start() override {
    if (SoundManager* sounds = SoundManager::instance) sounds->PlayBackgroundMusic(music);
  }
};

/// Spins a coin in place; the player car collects it by driving through its trigger.
class DemoCoin : public Behaviour {
 public:
  TextLabel* label = nullptr;
  // A full turn takes two seconds. The axis is the world's vertical, independent of any tilt.
  void Update() override { GetTransform().Rotate(Vec3(0, 180 * Time::DeltaTime(), 0), Space::World); }
  void OnTriggerEnter(Collider& other) override {
    PhysicsBody* body = other.AttachedBody();
    // Counts only a collider attached to the body of an object tagged Player. The last test
    // ignores a further contact that arrives when the coin is already on its way out, which would
    // otherwise count it twice.
    if (!body || !body->GetGameObject()->CompareTag("Player") || GetGameObject()->IsBeingDestroyed()) return;
    int collected = 0;
    if (DemoStats::instance) {
      collected = ++DemoStats::instance->collected;
      DemoStats::instance->Report();
    }
    if (label) label->SetText("Coins " + std::to_string(collected));
    if (SoundManager* sounds = SoundManager::instance) sounds->PlaySingle(SoundLibrary::Get("coin"));
    Destroy(GetGameObject());
  }
};

// The prefab holds a recipe that builds a new coin on each run, with mesh and material shared
// between the coins. The label is captured as a plain pointer, so the prefab must not be used once
// that UI is gone; DemoDirector, which holds it, belongs to the same scene.
Prefab MakeCoinPrefab(MeshPtr mesh, MaterialPtr material, TextLabel* label) {
  return Prefab("Coin", [mesh, material, label] {
    GameObject* coin = GameObject::Create("Coin");
    // DemoDirector finds the coins left over by this tag.
    coin->SetTag("Item");
    GameObject* model = GameObject::Create("Model", &coin->transform);
    model->transform.SetLocalPosition(Vec3(0, 1.2f, 0));
    // Lays the cylinder's axis level, so the flat coin stands on its edge and spins as the root
    // turns about the vertical. The tilt sits on a child to keep the root, which carries the
    // trigger, upright.
    model->transform.SetLocalRotation(Quat::Euler(0, 0, 90));
    model->transform.SetLocalScale(Vec3(1.4f, 0.18f, 1.4f));
    model->AddComponent<MeshRenderer>()->Set(mesh, material);
    auto* trigger = coin->AddComponent<BoxCollider>();
    trigger->SetTrigger(true);
    trigger->SetTappable(false);
    trigger->SetSize(Vec3(1.6f, 2, 1.6f));
    auto* behaviour = coin->AddComponent<DemoCoin>();
    behaviour->label = label;
    return coin;
  });
}

/// In headless runs nobody clicks: taps the button now and then, as a player would.
class DemoScript : public Behaviour {
 public:
  void Start() override {
    if (Application::IsHeadless()) StartRoutine(Run());
  }

 private:
  Routine Run() {
    for (;;) {
      co_await WaitSeconds{2.5f};
      // The name has to match the object made in BuildUi. The tap enters at the input system
      // instead of calling TapCounter directly.
      if (InputSystem* input = InputSystem::Current()) input->InjectTapOn("TapButton");
    }
  }
};

/// Spawns a coin every second for a while, and changes scene when its time is up.
class DemoDirector : public Behaviour {
 public:
  std::string nextScene;
  // Whole time in the scene, the six seconds of coin spawning included.
  float sceneSeconds = 0;
  Prefab coinPrefab;
  Ref<GameObject> player;
  void Start() override {
    if (DemoStats::instance) {
      ++DemoStats::instance->loads;
      DemoStats::instance->Report();
    }
    StartRoutine(Run());
  }

 private:
  // Six rounds of one second come first, then what remains of sceneSeconds: 30 leaves a wait of
  // 24. A positive value of 6 or less leaves no wait, so the change comes after about six seconds
  // at the earliest.
  Routine Run() {
    for (int i = 0; i < 6; ++i) {
      co_await WaitSeconds{1.0f};
      // On the player's lane, a little ahead, so the car drives through it.
      if (auto* driver = player ? player->GetComponent<LoopDriver>() : nullptr) {
        // At the driver's default speed of 9 the car arrives in roughly 1.1 to 2.2 seconds.
        // PointAhead follows the loop, so near a corner the coin lands on the next side and not
        // straight ahead off the road.
        Instantiate(coinPrefab, driver->PointAhead(Random::Range(10.0f, 20.0f)), Quat::Identity());
      }
      if (DemoStats::instance) {
        ++DemoStats::instance->spawned;
        DemoStats::instance->Report();
      }
    }
    // A scene without a successor, such as DemoDialog, stops here and stays loaded.
    if (sceneSeconds <= 0 || nextScene.empty()) co_return;
    co_await WaitSeconds{std::max(sceneSeconds - 6.0f, 0.0f)};
    Log::Info("demo: " + std::to_string(GameObject::FindGameObjectsWithTag("Item").size()) +
              " coins left on the road; changing to " + nextScene);
    Engine::Current().LoadScene(nextScene);
  }
};

// Building the town --------------------------------------------------------------------------

struct Town {
  // Blocks along one side of the square town; there is one road line more than that in each
  // direction. With 11 cells the lines run from -55 to 55, centred on the origin.
  int cells = 12;
  float Extent() const { return cells * CELL; }
  /// Centre of road line i (0..cells), in x or z.
  float Road(int i) const { return (static_cast<float>(i) - cells * 0.5f) * CELL; }
};

void BuildGround(const Town& town) {
  float size = town.Extent() + 2 * CELL;
  Shape("Ground", MeshPrimitives::Plane(), Lit("Sand", SAND), Vec3(0, 0, 0), Vec3(size * 3, 1, size * 3));
  MeshPtr box = MeshPrimitives::Box();
  MaterialPtr asphalt = Lit("Asphalt", ASPHALT);
  MaterialPtr marking = Lit("Marking", MARKING);
  for (int i = 0; i <= town.cells; ++i) {
    float c = town.Road(i);
    // Roads overlap at the crossings and dashes lie on roads, so the four kinds of strip get
    // heights of 0.01, 0.012, 0.03 and 0.032; faces in the same plane would flicker. The extra
    // ROAD_WIDTH in length fills the outer corners of the grid.
    Shape("RoadX" + std::to_string(i), box, asphalt, Vec3(0, 0.01f, c),
          Vec3(town.Extent() + ROAD_WIDTH, 0.02f, ROAD_WIDTH));
    Shape("RoadZ" + std::to_string(i), box, asphalt, Vec3(c, 0.012f, 0),
          Vec3(ROAD_WIDTH, 0.02f, town.Extent() + ROAD_WIDTH));
    // Dashes between the crossings.
    for (int j = 0; j < town.cells; ++j) {
      // Halfway between two road lines, 5 units from each, so a dash 2.2 long stays clear of the
      // crossings, which reach 1.7 from their centre.
      float mid = town.Road(j) + CELL * 0.5f;
      Shape("Dash", box, marking, Vec3(mid, 0.03f, c), Vec3(2.2f, 0.02f, 0.18f));
      Shape("Dash", box, marking, Vec3(c, 0.032f, mid), Vec3(0.18f, 0.02f, 2.2f));
    }
  }
}

// Each block takes its random numbers in a fixed order: height, width, depth, wall, shape, top.
// Adding, removing or moving a draw changes what is built after it from the same random state.
void BuildBlocks(const Town& town, int count) {
  const std::vector<MaterialPtr> walls = {
      Lit("WallClay", Color::FromHex(0xC98E5A)), Lit("WallWhite", Color::FromHex(0xEDE3D0)),
      Lit("WallOchre", Color::FromHex(0xD9A441)), Lit("WallRose", Color::FromHex(0xC7766B)),
      Lit("WallTeal", Color::FromHex(0x5E9C97))};
  MaterialPtr roof = Lit("Roof", Color::FromHex(0x8C4A32));
  MaterialPtr tank = Lit("Tank", Color::FromHex(0x9AA3AD));
  MaterialPtr cactus = Lit("Cactus", Color::FromHex(0x4F8A3C));
  MeshPtr box = MeshPrimitives::Box(), bevel = MeshPrimitives::BevelledBox(0.08f), wedge = MeshPrimitives::Wedge();
  MeshPtr cylinder = MeshPrimitives::Cylinder(12);
  int cellCount = town.cells * town.cells;
  // Rounds up so that the cells can hold the whole count; the loops stop once it is reached. For
  // 360 blocks on 11 by 11 cells this is (360 + 120) / 121 = 3 in whole numbers, which leaves the
  // last cell empty.
  int perCell = std::max(1, (count + cellCount - 1) / cellCount);
  int made = 0;
  const float lot = CELL - ROAD_WIDTH - 1.0f;  // buildable width of a block
  for (int cz = 0; cz < town.cells && made < count; ++cz) {
    for (int cx = 0; cx < town.cells && made < count; ++cx) {
      Vec3 centre(town.Road(cx) + CELL * 0.5f, 0, town.Road(cz) + CELL * 0.5f);
      int here = std::min(perCell, count - made);
      // Side of the smallest square grid that holds this cell's blocks. Three blocks need a side
      // of 2, so a slot is 5.6 / 2 = 2.8 wide and the first column lies 1.4 left of the cell's
      // centre. Below, k % side picks the column and k / side the row.
      int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(here))));
      float slot = lot / static_cast<float>(side);
      for (int k = 0; k < here; ++k) {
        // A block alone in its cell is stretched, up to 9.1 high.
        float h = Random::Range(1.5f, 6.5f) * (side == 1 ? 1.4f : 1.0f);
        // At most 0.92 of the slot, so neighbours in a cell keep a gap.
        float w = slot * Random::Range(0.7f, 0.92f), d = slot * Random::Range(0.7f, 0.92f);
        Vec3 p = centre + Vec3((static_cast<float>(k % side) + 0.5f) * slot - lot * 0.5f, h * 0.5f,
                               (static_cast<float>(k / side) + 0.5f) * slot - lot * 0.5f);
        const MaterialPtr& wall = walls[static_cast<size_t>(Random::Range(0, static_cast<int>(walls.size())))];
        GameObject* b = Shape("Block", Random::Value() < 0.2f ? bevel : box, wall, p, Vec3(w, h, d));
        b->SetTag("Block");
        ++made;
        // A few get a sloping roof or a water tank.
        float r = Random::Value();
        if (r < 0.12f) {
          Shape("Roof", wedge, roof, p + Vec3(0, h * 0.5f + 0.5f, 0), Vec3(w, 1.0f, d));
        } else if (r < 0.2f) {
          Shape("Tank", cylinder, tank, p + Vec3(w * 0.2f, h * 0.5f + 0.6f, 0), Vec3(0.9f, 1.2f, 0.9f));
        }
      }
    }
  }
  // Cacti outside the town.
  for (int i = 0; i < 24; ++i) {
    // 24 steps of 15 degrees make the full circle. The jitter stays below the step, which keeps
    // neighbours about 5 degrees apart or more.
    float a = static_cast<float>(i) * 15.0f + Random::Range(0.0f, 10.0f);
    float radius = town.Extent() * 0.5f + Random::Range(6.0f, 30.0f);
    Vec3 p = Quat::Euler(0, a, 0) * Vec3(0, 0, radius);
    Shape("Cactus", cylinder, cactus, p + Vec3(0, 1.2f, 0), Vec3(0.6f, 2.4f, 0.6f));
  }
}

/// A car body of boxes, a wedge bonnet and four wheels, as one mesh of two materials.
MeshPtr CarMesh() {
  MeshBuilder builder;
  // The nose points along positive z, the direction LoopDriver turns towards its heading, and y =
  // 0 is the road surface.
  builder.Add(*MeshPrimitives::Box(), Mat4::TRS(Vec3(0, 0.55f, 0), Quat::Identity(), Vec3(1.8f, 0.6f, 3.8f)));
  builder.Add(*MeshPrimitives::BevelledBox(0.1f),
              Mat4::TRS(Vec3(0, 1.1f, -0.3f), Quat::Identity(), Vec3(1.5f, 0.55f, 1.9f)), Color(0.85f, 0.85f, 0.9f));
  builder.Add(*MeshPrimitives::Wedge(), Mat4::TRS(Vec3(0, 0.95f, 1.05f), Quat::Identity(), Vec3(1.5f, 0.25f, 0.5f)));
  for (float sx : {-0.85f, 0.85f}) {
    for (float sz : {-1.2f, 1.2f}) {
      // Turned by 90 degrees so that the axle lies along x. A diameter of 0.76 with the centre at
      // 0.38 sets the tyres on the road. The final 1 picks the second material, so BuildCar must
      // list Tyre after the paint.
      builder.Add(*MeshPrimitives::Cylinder(12),
                  Mat4::TRS(Vec3(sx, 0.38f, sz), Quat::Euler(0, 0, 90), Vec3(0.76f, 0.3f, 0.76f)), Color::White(), 1);
    }
  }
  return builder.Build("DemoCar");
}

GameObject* BuildCar(const std::string& name, const Color& paint, const std::vector<Vec3>& loop, float along) {
  MeshPtr mesh = CarMesh();
  GameObject* car = GameObject::Create(name);
  auto* renderer = car->AddComponent<MeshRenderer>();
  renderer->SetMesh(mesh);
  renderer->SetSharedMaterials({Lit(name + "Paint", paint), Lit("Tyre", Color::FromHex(0x222222))});
  auto* driver = car->AddComponent<LoopDriver>();
  driver->corners = loop;
  driver->along = along;
  // Puts the car on the loop now instead of in the first frame, because BuildCars aims the camera
  // at it straight away.
  driver->Update();
  // Seen from above on the mini-map only.
  GameObject* marker = Shape(name + "Marker", MeshPrimitives::Sphere(10), Flat(name + "Marker", paint), Vec3(0, 6, 0),
                             Vec3(3.5f, 0.5f, 3.5f), &car->transform);
  // Replaces the layer that Shape copied from the car. The main camera masks this layer out, so
  // the marker does not float above the car in the street view.
  marker->SetLayer(Layers::MINI_MAP);
  return car;
}

struct Cars {
  GameObject* camera;  // the main camera, which follows the player car
  GameObject* player;
};

Cars BuildCars(const Town& town) {
  // Road lines two either side of line cells / 2. The minimum of six cells in BuildDemoCity gives
  // 1 and 5, still inside the grid; 11 cells give 3 and 7.
  int a = town.cells / 2 - 2, b = town.cells / 2 + 2;
  float lane = 0.8f;
  std::vector<Vec3> loop = {Vec3(town.Road(a) + lane, 0, town.Road(a)), Vec3(town.Road(a) + lane, 0, town.Road(b)),
                            Vec3(town.Road(b), 0, town.Road(b) - lane), Vec3(town.Road(b), 0, town.Road(a) - lane)};
  // Both cars share the loop and the default speed. Starting at 40 against the police car's 22,
  // the player stays 18 units ahead along the road.
  GameObject* player = BuildCar("PlayerCar", Color::FromHex(0xE03C31), loop, 40.0f);
  player->SetTag("Player");
  // DemoCoin looks for this body together with the Player tag. The police car has neither, so it
  // passes through coins without collecting them.
  player->AddComponent<PhysicsBody>();
  auto* body = player->AddComponent<BoxCollider>();
  body->SetCenter(Vec3(0, 0.7f, 0));
  body->SetSize(Vec3(1.8f, 1.4f, 3.8f));
  body->SetTappable(false);
  auto* dust = player->AddComponent<ParticleSystem>();
  dust->emissionRate = 14;
  dust->startSize = 0.4f;
  dust->endSize = 1.1f;
  dust->lifetime = 1.0f;

  GameObject* police = BuildCar("PoliceCar", Color::FromHex(0x1D2A44), loop, 22.0f);
  police->SetTag("PoliceCar");
  auto* bar = police->AddComponent<PoliceLightBar>();
  MeshPtr box = MeshPrimitives::Box();
  // The lamps are children of the car and move with it. Each is 0.6 wide and centred 0.35 from the
  // middle, which leaves a gap of 0.1 between red and blue.
  bar->redLamps = {Shape("SirenRed", box, Lit("Siren", Color::Red()), Vec3(-0.35f, 1.45f, -0.3f),
                         Vec3(0.6f, 0.18f, 0.3f), &police->transform)
                       ->GetComponent<MeshRenderer>()};
  bar->blueLamps = {Shape("SirenBlue", box, Lit("Siren", Color::Blue()), Vec3(0.35f, 1.45f, -0.3f),
                          Vec3(0.6f, 0.18f, 0.3f), &police->transform)
                        ->GetComponent<MeshRenderer>()};

  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  auto* cam = camera->AddComponent<Camera>();
  cam->SetFieldOfView(55);
  cam->SetNearClipPlane(0.5f);
  cam->SetFarClipPlane(400);
  cam->SetCullingMask(Layers::EVERYTHING & ~Layers::Mask(Layers::UI) & ~Layers::Mask(Layers::MINI_MAP));
  cam->SetClearFlags(CameraClearFlags::Skybox);
  auto* chase = camera->AddComponent<ChaseCamera>();
  chase->target = &player->transform;
  // Gives the first frame a proper view. This works because BuildCar has already placed the player
  // car.
  chase->LateUpdate();
  return {camera, player};
}

/// The town as the mini map draws it: a lot per block between the roads, which stay the
/// background's colour; one instanced draw.
void BuildMiniMapPlan(const Town& town) {
  GameObject* plan = GameObject::Create("MiniMapPlan");
  plan->SetLayer(Layers::MINI_MAP);
  MeshPtr plane = MeshPrimitives::Plane();
  MaterialPtr lot = Flat("MiniMapLot", MINI_MAP_LOT);
  const float side = CELL - ROAD_WIDTH;
  for (int cz = 0; cz < town.cells; ++cz) {
    for (int cx = 0; cx < town.cells; ++cx) {
      // A height of 0.5 keeps the lots below the car markers at 6, so the camera looking down sees
      // the markers on top.
      Vec3 centre(town.Road(cx) + CELL * 0.5f, 0.5f, town.Road(cz) + CELL * 0.5f);
      Shape("Lot", plane, lot, centre, Vec3(side, 1, side), &plan->transform);
    }
  }
}

/// The sun, the sky and the mini-map camera (returned).
Camera* BuildLightAndMap(const Town& town, bool sunset) {
  GameObject* sun = GameObject::Create("Sun");
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  if (sunset) {
    sun->transform.SetRotation(Quat::Euler(22, -70, 0));
    light->color = Color::FromHex(0xFFB070);
    light->intensity = 0.95f;
    light->ambientColor = Color(0.42f, 0.36f, 0.42f);
  } else {
    sun->transform.SetRotation(Quat::Euler(52, -35, 0));
    light->color = Color::FromHex(0xFFF4E0);
    light->intensity = 0.85f;
    light->ambientColor = Color(0.46f, 0.44f, 0.42f);
  }
  RenderSettings& settings = RenderSettings::Current();
  // Going back to the defaults first keeps the fog and sky of a sunset scene from carrying over
  // into a midday one.
  settings = RenderSettings{};
  if (sunset) {
    settings.fogColor = Color::FromHex(0xE9A77C);
    settings.skyColor = Color::FromHex(0x5B5F97);
  }

  GameObject* map = GameObject::Create("MiniMap Camera");
  map->SetTag("MiniMapCamera");
  map->transform.SetPosition(Vec3(0, 100, 0));
  map->transform.SetRotation(Quat::Euler(90, 0, 0));
  auto* cam = map->AddComponent<Camera>();
  cam->SetOrthographic(true);
  // Half the visible height. For 11 cells this is 57, just enough for the outer roads, whose edges
  // reach 55 + 1.7 = 56.7.
  cam->SetOrthographicSize(town.Extent() * 0.5f + 2);
  cam->SetNearClipPlane(1);
  cam->SetFarClipPlane(200);
  cam->SetDepth(1);
  cam->SetClearFlags(CameraClearFlags::SolidColor);
  cam->SetBackgroundColor(MINI_MAP_BACKGROUND);
  // The mini map shows a flat plan of the town instead of the town itself: drawing every
  // building a second time would cost the software renderer more than the whole street view.
  cam->SetCullingMask(Layers::Mask(Layers::MINI_MAP));
  BuildMiniMapPlan(town);
  return cam;
}

TextLabel* Label(GameObject* parent, const std::string& text, float size, const Vec3& at, TextAnchor anchor,
                 const Color& color = Color::White()) {
  GameObject* o = GameObject::Create(parent->Name() + "Text", &parent->transform);
  o->SetLayer(Layers::UI);
  o->transform.SetLocalPosition(at);
  auto* label = o->AddComponent<TextLabel>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetAnchor(anchor);
  label->SetColor(color);
  return label;
}

struct UiParts {
  TextLabel* coins = nullptr;
};

/// The title at the top left, the coin count at the top, the mini map at the top right, the
/// arrows at the bottom left, the tap button at the bottom right and the dialog in the middle;
/// upright, the coin count goes under the title.
UiParts BuildUi(int uiObjects, bool dialog, Camera* miniMapCamera) {
  using O = ScreenUi::Orientation;
  using V = ScreenUi::Vertical;
  using H = ScreenUi::Horizontal;
  UiParts parts;
  ScreenUi ui("DemoScreen");
  int made = 0;

  MaterialPtr panel = Material::Create("Panel", Color(0.08f, 0.09f, 0.12f, 0.62f), Shader::Unlit);
  panel->SetBlendMode(BlendMode::Fade);
  MeshPtr quad = MeshPrimitives::Quad();

  GameObject* title = ui.Object("Title");
  // Local z grows away from the viewer here: panels at 0.02 lie behind their texts at 0.
  Shape("TitlePanel", quad, panel, Vec3(0, 0, 0.02f), Vec3(4.5f, 1.3f, 1), &title->transform);
  // Texts start at the panel's left, anchored at their middle: a layout measures a text round
  // its own position.
  for (TextLabel* text : {Label(title, "MIRAGE RUN", 0.62f, Vec3(-2.0f, 0.18f, 0), TextAnchor::MiddleCenter),
                          Label(title, "desert chase \xE2\x80\xA2 demo", 0.3f, Vec3(-2.0f, -0.34f, 0),
                                TextAnchor::MiddleCenter, Color::FromHex(0xF2C46D))}) {
    // Shifts each text right by half its own width, so both begin at x = -2. A text 3 wide ends up
    // centred at -0.5.
    text->GetTransform().SetLocalPosition(text->GetTransform().LocalPosition() + Vec3(text->RenderedWidth() / 2, 0, 0));
  }
  auto* outline = GameObject::Create("TitleOutline", &title->transform);
  outline->SetLayer(Layers::UI);
  auto* line = outline->AddComponent<LineRenderer>();
  line->SetUseWorldSpace(false);
  line->SetLoop(true);
  line->SetWidth(0.05f);
  line->SetColor(Color::FromHex(0xF2C46D));
  // The corners of the 4.5 by 1.3 title panel; change the two together.
  line->SetPositions({Vec3(-2.25f, -0.65f, 0), Vec3(-2.25f, 0.65f, 0), Vec3(2.25f, 0.65f, 0), Vec3(2.25f, -0.65f, 0)});
  made += 5;

  GameObject* coins = ui.Object("CoinCount");
  Shape("CoinPanel", quad, panel, Vec3(0, 0, 0.02f), Vec3(2.6f, 0.8f, 1), &coins->transform);
  parts.coins = Label(coins, "Coins 0", 0.5f, Vec3(0, 0, 0), TextAnchor::MiddleCenter, Color::FromHex(0xFFD34D));
  made += 3;

  // The tap button is the background of its label's box, so the two stack by the layout's say.
  GameObject* button = ui.Object("TapButton");
  button->AddComponent<MeshRenderer>()->Set(quad, Flat("Button", BUTTON));
  auto* collider = button->AddComponent<BoxCollider>();
  // One unit square, like the quad on the same object, so any scale given to the button changes
  // the picture and the tappable area alike.
  collider->SetSize(Vec3(1, 1, 0.2f));
  collider->SetTappable(true);
  GameObject* buttonText = ui.Object("TapButtonLabel");
  TextLabel* counter = Label(buttonText, "Taps: 0", 0.5f, Vec3(0, 0, -0.01f), TextAnchor::MiddleCenter);
  counter->SetSortingOrder(1);
  auto* tapper = button->AddComponent<TapCounter>();
  tapper->label = counter;
  button->AddComponent<Animator>()->AddClip(AnimationClip("ButtonClick", 0.25f)
                                                .ScaleBy(Vec3(0.85f, 0.85f, 1), Vec3::One(), Ease::OutBack)
                                                .OnEnd("ButtonClickAnimationEnded"));
  made += 4;

  MaterialPtr arrowMaterial = Flat("Arrow", Color(1, 1, 1, 0.85f));
  arrowMaterial->SetBlendMode(BlendMode::Fade);
  GameObject* arrows[2];
  for (int side = 0; side < 2; ++side) {
    GameObject* arrow = ui.Object(side ? "RightArrow" : "LeftArrow");
    Shape("Disc", MeshPrimitives::Disc(32), arrowMaterial, Vec3(0, 0, 0.01f), Vec3(1.6f, 1.6f, 1), &arrow->transform);
    Label(arrow, side ? ">" : "<", 0.9f, Vec3(0, 0.05f, 0), TextAnchor::MiddleCenter, Color::FromHex(0x1D2A44));
    arrows[side] = arrow;
    made += 3;
  }

  MiniMapFrame* miniMap = MiniMapFrame::Create(ui, "MiniMap", MINI_MAP_SIDE);
  miniMap->miniMapCamera = miniMapCamera;

  // Coin icons under the title fill the count asked for (benchmarks ask for hundreds).
  MaterialPtr gold = Flat("CoinIcon", Color::FromHex(0xFFC83D));
  MeshPtr disc = MeshPrimitives::Disc(16);
  std::vector<GameObject*> icons;
  // The tally stands at 18 here, so the default of 16 adds no icons. Asking for 100 adds 82, laid
  // out below as four rows of 20 and one of 2.
  for (; made < uiObjects; ++made) {
    GameObject* icon = ui.Object("Icon");
    Shape("CoinIcon", disc, gold, Vec3(0, 0, 0), Vec3(0.22f, 0.22f, 1), &icon->transform);
    icons.push_back(icon);
  }

  // Stays null without a dialog, and the placement loop tests for that.
  GameObject* box = nullptr;
  if (dialog) {
    box = ui.Object("Dialog");
    MaterialPtr card = Material::Create("DialogCard", Color(0.98f, 0.95f, 0.88f, 0.96f), Shader::Unlit);
    card->SetBlendMode(BlendMode::Fade);
    Shape("DialogCard", MeshPrimitives::Quad(), card, Vec3(0, 0, 0.02f), Vec3(6.4f, 3.6f, 1), &box->transform);
    Label(box, "PAUSED", 0.8f, Vec3(0, 0.8f, 0), TextAnchor::MiddleCenter, Color::FromHex(0x1D2A44));
    Label(box, "The road waits behind the blur.", 0.32f, Vec3(0, -0.1f, 0), TextAnchor::MiddleCenter,
          Color::FromHex(0x4A4A52));
  }

  // Objects are created once but placed twice, in one layout tree per orientation. A new object
  // has to be placed in both passes to have a position in each.
  for (O o : {O::Landscape, O::Portrait}) {
    bool wide = o == O::Landscape;
    ui::LayoutManager* top = ui.Root(o, V::top);
    ui::LinearLayout* corner = ui.Row(top, H::left, ui::LayoutOrientation::vertical);
    corner->horizontalAlign = H::left;
    ui.Place(corner, title);
    if (!wide) ui.Place(corner, coins);
    for (size_t i = 0; i < icons.size(); i += ICONS_PER_ROW) {
      ui::LinearLayout* row = ui.Row(corner, H::left);
      row->layoutWidth = ui::LayoutSize::wrapContents;
      // The bound is cut to the number of icons, as the last row may be shorter than
      // ICONS_PER_ROW.
      for (size_t k = i; k < std::min(icons.size(), i + ICONS_PER_ROW); ++k) {
        ui.Place(row, icons[k], 1, 2);
      }
    }
    if (wide) ui.Place(ui.Group(o, V::top, H::center), coins);
    ui.Place(ui.Group(o, V::top, H::right), miniMap->GetGameObject());

    ui::LinearLayout* lowerLeft = ui.Group(o, V::bottom, H::left);
    for (GameObject* arrow : arrows) {
      ui.Place(lowerLeft, arrow);
    }
    ui::LinearLayout* lowerRight = ui.Group(o, V::bottom, H::right);
    ui::LinearLayout* face = ui.Row(lowerRight, H::center);
    // As big as a tenth of the screen's shorter side by three, whatever the label says.
    face->layoutWidth = face->layoutHeight = ui::LayoutSize::fixedPercent;
    // Height is the shorter side in landscape and width in portrait, so turning the screen keeps
    // the button's size. On 1920 by 1080, 0.3 by 0.13 comes to 324 by about 140 pixels either way.
    face->fixedPercentCriteria = wide ? ui::FixedPercentCriteria::screenHeight : ui::FixedPercentCriteria::screenWidth;
    face->fixedWidth = 0.3f;
    face->fixedHeight = 0.13f;
    face->layoutMargin = {ScreenUi::GAP, ScreenUi::GAP, ScreenUi::GAP, ScreenUi::GAP};
    face->verticalAlign = V::center;
    face->backgroundObject = button;
    ui.Place(face, buttonText);
    if (box) ui.Place(ui.Group(o, V::center, H::center), box);
  }
  // Comes after both trees are filled, so neither is shown half built.
  ui.Layout()->Show(false);
  return parts;
}

}  // namespace

void BuildDemoCity(const DemoCityOptions& options) {
  // On later loads this new object removes itself in Awake, and the earlier one goes on counting.
  GameObject* stats = GameObject::Create("DemoStats");
  stats->AddComponent<DemoStats>();

  Town town;
  // Aims at no more than three blocks to a cell, with at least six cells a side. For 360 blocks
  // the root of 120 is 10.95 and rounds up to 11; 1500 blocks give 23.
  town.cells = std::max(6, static_cast<int>(std::ceil(std::sqrt(options.blocks / 3.0))));
  Camera* miniMap = BuildLightAndMap(town, options.sunset);
  BuildGround(town);
  BuildBlocks(town, options.blocks);
  Cars cars = BuildCars(town);
  GameObject* mainCamera = cars.camera;

  // Music and effects go through the sound manager, which survives the change to the next demo.
  if (!SoundManager::instance) CreateSoundManager();
  GameObject::Create("Music")->AddComponent<DemoMusic>()->music = SoundLibrary::Get("menu_music");

  UiParts ui = BuildUi(options.uiObjects, options.dialog, miniMap);
  if (options.dialog) {
    // The main camera leaves out the UI layer, so the blur covers the town and the dialog stays
    // sharp.
    auto* blur = mainCamera->AddComponent<BlurEffect>();
    blur->iterations = 3;
    blur->blurSpread = 0.6f;
  }

  GameObject* director = GameObject::Create("Director");
  auto* d = director->AddComponent<DemoDirector>();
  d->nextScene = options.nextScene;
  d->sceneSeconds = options.sceneSeconds;
  d->player = cars.player;
  d->coinPrefab = MakeCoinPrefab(
      MeshPrimitives::Cylinder(20),
      [] {
        MaterialPtr m = Material::Create("Coin", Color::FromHex(0xFFC83D));
        m->EnableKeyword("_EMISSION");
        m->SetEmissionColor(Color(0.25f, 0.18f, 0.0f));
        return m;
      }(),
      ui.coins);
  director->AddComponent<DemoScript>();
}

void RegisterDemoScenes(Engine& engine) {
  engine.RegisterScene("Demo", [](Scene&) {
    DemoCityOptions o;
    o.sceneSeconds = 30;
    o.nextScene = "Demo2";
    BuildDemoCity(o);
  });
  engine.RegisterScene("Demo2", [](Scene&) {
    DemoCityOptions o;
    o.sunset = true;
    o.sceneSeconds = 30;
    o.nextScene = "Demo";
    BuildDemoCity(o);
  });
  // With neither a time nor a next scene set, the director spawns its six coins and then ends.
  engine.RegisterScene("DemoDialog", [](Scene&) {
    DemoCityOptions o;
    o.dialog = true;
    BuildDemoCity(o);
  });
}

}  // namespace mr
