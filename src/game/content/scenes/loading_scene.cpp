#include "game/content/scenes/loading_scene.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"
#include "game/content/scenes/screen_ui_camera.h"
#include "game/content/scenes/startup_scene.h"
#include "game/core/loading_scene_manager.h"
#include "game/core/scene_loader_async.h"
#include "game/ui/localized_text.h"

namespace mr {
namespace {

constexpr float HALF_HEIGHT = 5;
const Color BACKDROP = Color::FromHex(0x2E2438);
const Color TITLE = Color::FromHex(0xF4E3C1);
const Color TRACK = Color::FromHex(0x4A3D57);
const Color FILL = Color::FromHex(0xF0A340);

GameObject* Panel(const std::string& name, Transform* parent, const Color& color, int order) {
  GameObject* o = GameObject::Create(name, parent);
  o->SetLayer(Layers::UI);
  MaterialPtr m = Material::Create(name, color, Shader::Unlit);
  auto* r = o->AddComponent<MeshRenderer>();
  r->Set(MeshPrimitives::Quad(), m);
  r->SetSortingOrder(order);
  return o;
}

TextLabel* Label(const std::string& name, Transform* parent, float size, const Color& color) {
  GameObject* o = GameObject::Create(name, parent);
  o->SetLayer(Layers::UI);
  auto* label = o->AddComponent<TextLabel>();
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAnchor(TextAnchor::MiddleCenter);
  label->SetAlignment(TextAlignment::Center);
  label->SetSortingOrder(2);
  return label;
}

/// Places the screen's parts for the screen's shape, also when it turns: the bar spans most of
/// the narrower side, the title above it, the percentage below.
class LoadingScreenPlacer : public Behaviour {
 public:
  Ref<GameObject> title, track, fill, percent;
  float barWidth = 6;
  void Start() override { Place(); }
  void LateUpdate() override { Place(); }

 private:
  void Place() {
    float aspect = static_cast<float>(Device::ScreenWidth()) / static_cast<float>(std::max(1, Device::ScreenHeight()));
    float width = 2 * HALF_HEIGHT * aspect;
    bool portrait = aspect < 1;
    barWidth = std::min(width * 0.72f, 7.5f);
    float titleSize = portrait ? 0.62f : 0.75f;
    if (GameObject* t = title.Get()) {
      t->transform.SetLocalPosition({0, 0.95f, 5});
      t->GetComponent<TextLabel>()->SetFontSize(titleSize);
    }
    if (GameObject* t = track.Get()) {
      t->transform.SetLocalPosition({0, 0, 5});
      t->transform.SetLocalScale({barWidth + 0.12f, 0.34f, 1});
    }
    if (GameObject* f = fill.Get()) {
      // The fill grows from the bar's left end: its pivot is there.
      f->transform.SetLocalPosition({-barWidth / 2, 0, 4.99f});
      if (auto* manager = FindObjectOfType<LoadingSceneManager>()) manager->fullBarWidth = barWidth;
    }
    if (GameObject* p = percent.Get()) p->transform.SetLocalPosition({0, -0.8f, 5});
  }
};

void BuildLoadingScene() {
  // The loading screen's only camera: the loader lays the screen out with the main camera's view.
  Camera* camera = CreateUiScreenCamera("MainCamera", {0, -900, -10}, HALF_HEIGHT, BACKDROP);
  GameObject* cameraObject = camera->GetGameObject();
  Transform* view = &cameraObject->transform;

  TextLabel* title = Label("Title", view, 0.75f, TITLE);
  title->SetText("Loading");
  title->GetGameObject()->AddComponent<LocalizedText>()->key = "loading.title";

  GameObject* track = Panel("BarTrack", view, TRACK, 0);
  // The fill's quad sits to the right of its pivot, so scaling it grows the bar rightwards.
  GameObject* fill = GameObject::Create("BarFill", view);
  fill->SetLayer(Layers::UI);
  GameObject* fillQuad = Panel("BarFillQuad", &fill->transform, FILL, 1);
  fillQuad->transform.SetLocalPosition({0.5f, 0, 0});
  fill->transform.SetLocalScale({0.0001f, 0.22f, 1});

  TextLabel* percent = Label("PercentText", view, 0.5f, TITLE);
  percent->SetText("0%");

  GameObject* director = GameObject::Create("LoadingSceneManager");
  auto* manager = director->AddComponent<LoadingSceneManager>();
  manager->percentText = percent;
  manager->progressBar = fill;
  auto* placer = director->AddComponent<LoadingScreenPlacer>();
  placer->title = title->GetGameObject();
  placer->track = track;
  placer->fill = fill;
  placer->percent = percent->GetGameObject();
}

}  // namespace

void RegisterLoadingScene(Engine& engine) {
  engine.RegisterScene(SceneLoaderAsync::LOADING_SCENE, [](Scene&) {
    EnsurePersistentManagers();  // when started with --scene, its texts still have a table
    BuildLoadingScene();
  });
}

}  // namespace mr
