// Gathering and batching one frame of a full level in the null renderer: about 1,500 block
// objects sharing 20 mesh/material pairs, items and cars, 200 UI objects in front of a UI
// camera, text labels, and a mini-map camera.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/text_label.h"

namespace mr {
namespace {

// Fills a scene with blocks, coins, cars and UI objects under three cameras, then times turning
// the moving objects and drawing the scene. The scene is built once; the loop calls Render
// directly instead of running engine frames, so no behaviour or physics work is mixed in. The
// counters come from the statistics of the last Render.
struct Level {
  Engine engine;
  RenderSystem* render = nullptr;
  // Holds the coins as well as the cars, 150 + 5 = 155 objects, which the benchmark turns before
  // each Render.
  std::vector<GameObject*> cars;

  Level() {
    Device::SetScreenSize(1280, 720);
    render = engine.AddSystem(std::make_unique<RenderSystem>());
    GameObject* main = GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    main->transform.SetPosition({60, 45, -20});
    main->transform.SetEulerAngles({50, 0, 0});
    Camera* world = main->AddComponent<Camera>();
    world->SetFarClipPlane(400);
    // The world and mini-map cameras both leave out the UI layer and the UI camera takes nothing
    // else, so no object is meant for all three.
    world->SetCullingMask(Layers::EVERYTHING & ~Layers::Mask(Layers::UI));
    GameObject* map = GameObject::Create("MiniMapCamera");
    map->transform.SetPosition({60, 100, 60});
    map->transform.SetEulerAngles({90, 0, 0});
    Camera* mini = map->AddComponent<Camera>();
    mini->SetOrthographic(true);
    mini->SetOrthographicSize(70);
    // A quarter of the screen each way: 320 x 180 pixels of the 1280 x 720 set above, starting at
    // x = 960.
    mini->SetRect({0.75f, 0, 0.25f, 0.25f});
    mini->SetDepth(1);
    mini->SetCullingMask(Layers::EVERYTHING & ~Layers::Mask(Layers::UI));
    GameObject* ui = GameObject::Create("UICamera");
    ui->transform.SetPosition({0, 0, -10});
    Camera* uiCam = ui->AddComponent<Camera>();
    uiCam->SetDepth(2);
    uiCam->SetCullingMask(Layers::Mask(Layers::UI));

    // 20 kinds of block: 5 shapes x 4 materials; a 39 x 39 grid of cells.
    std::vector<MeshPtr> shapes = {MeshPrimitives::Box(), MeshPrimitives::BevelledBox(0.08f),
                                   MeshPrimitives::Cylinder(12), MeshPrimitives::Wedge(), MeshPrimitives::Plane()};
    std::vector<MaterialPtr> materials;
    for (int i = 0; i < 4; ++i)
      materials.push_back(Material::Create("Block" + std::to_string(i), Color(0.8f, 0.6f + 0.1f * i, 0.4f)));
    GameObject* holder = GameObject::Create("Map");
    int n = 0;
    for (int x = 0; x < 39; ++x) {
      // The full grid would have 39 x 39 = 1521 cells. The cap of 1500 leaves the last column, x =
      // 38, with 1500 - 38 * 39 = 18 blocks.
      for (int z = 0; z < 39 && n < 1500; ++z, ++n) {
        GameObject* block = GameObject::Create("Block", &holder->transform);
        block->transform.SetLocalPosition({x * 3.0f, 0, z * 3.0f});
        // Heights run from 1 to 5. For x = 1, z = 0 the remainder is 7 % 5 = 2, which gives a
        // height of 3.
        block->transform.SetLocalScale({3, 1.0f + static_cast<float>((x * 7 + z * 3) % 5), 3});
        // The shape changes with each block and the material after every five, so all 20 pairs
        // occur in 20 blocks in a row. Block 7 gets shape 2 and material 1.
        block->AddComponent<MeshRenderer>()->Set(shapes[static_cast<size_t>(n % 5)],
                                                 materials[static_cast<size_t>((n / 5) % 4)]);
      }
    }
    // Items and cars: coins spin (they move every frame), cars drive.
    MaterialPtr gold = Material::Create("Gold", Color(1, 0.8f, 0.1f));
    for (int i = 0; i < 150; ++i) {
      GameObject* coin = GameObject::Create("Coin");
      // Five rows of 30 coins; i / 30 is an integer division, so coin 31 stands at x = 4, z = 20.
      coin->transform.SetPosition({(i % 30) * 4.0f, 0.5f, (i / 30) * 20.0f});
      coin->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Cylinder(16), gold);
      cars.push_back(coin);
    }
    MaterialPtr police = Material::Create("Police", Color(0.1f, 0.2f, 0.8f));
    MaterialPtr tyre = Material::Create("Tyre", Color::Black());
    for (int i = 0; i < 5; ++i) {
      GameObject* car = GameObject::Create("Car");
      car->transform.SetPosition({10.0f * i, 0.3f, 30});
      car->AddComponent<MeshRenderer>()->Set(MeshPrimitives::BevelledBox(0.15f), police);
      for (int w = 0; w < 4; ++w) {
        // Wheels are children of the car, so turning the car moves their world matrices too.
        GameObject* wheel = GameObject::Create("Wheel", &car->transform);
        // w % 2 picks the side and w / 2 the end: wheel 0 is at x -0.5, z -0.7 and wheel 3 at x
        // 0.5, z 0.7.
        wheel->transform.SetLocalPosition({w % 2 ? 0.5f : -0.5f, -0.2f, w / 2 ? 0.7f : -0.7f});
        wheel->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Cylinder(12), tyre);
      }
      cars.push_back(car);
    }
    // 200 UI objects: panels, buttons and 40 text labels.
    MaterialPtr panel = Material::Create("Panel", Color(0, 0, 0, 0.6f));
    // The panel colour has an alpha of 0.6, so it needs a blending mode to show what lies behind
    // it.
    panel->SetBlendMode(BlendMode::Fade);
    MaterialPtr button = Material::Create("Button", Color(1, 0.5f, 0.2f));
    for (int i = 0; i < 200; ++i) {
      GameObject* o = GameObject::Create("UI");
      o->SetLayer(Layers::UI);
      // Ten rows of 20, 0.8 apart. The z values 0, 0.01 and 0.02 spread the objects over three
      // depths.
      o->transform.SetPosition({(i % 20) * 0.8f - 8, (i / 20) * 0.8f - 4, static_cast<float>(i % 3) * 0.01f});
      // Multiples of 5 become the 40 labels, each with its own text. The other 160 split evenly
      // into 80 panels (odd i) and 80 buttons (even i).
      if (i % 5 == 0) {
        o->AddComponent<TextLabel>()->SetText("Score " + std::to_string(i * 125));
      } else {
        o->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Quad(), i % 2 ? panel : button);
      }
    }
  }
};

void BM_GatherAndBatchFullLevel(benchmark::State& state) {
  Level level;
  int frame = 0;
  for (auto _ : state) {
    // Moving things change every frame: their cached matrices must be rebuilt.
    for (GameObject* o : level.cars) o->transform.Rotate({0, 3, 0});
    level.render->Render();
    ++frame;
  }
  const RenderStats& s = level.render->LastFrameStats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["instances"] = s.instances;
  state.counters["triangles"] = s.triangles;
  state.counters["culled"] = s.culled;
  state.counters["text_labels"] = s.textLabels;
}
BENCHMARK(BM_GatherAndBatchFullLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mr
