#include "game/content/scenes/loading_scene.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"
#include "game/content/scenes/localized_label.h"
#include "game/content/scenes/screen_ui.h"
#include "game/content/scenes/startup_scene.h"
#include "game/content/templates/turn_button_template.h"
#include "game/core/loading_scene_manager.h"
#include "game/core/scene_loader_async.h"
#include "game/ui/screen_layout.h"
#include "game/ui/screen_layout_host.h"

namespace mr {
namespace {

const Color BACKDROP = Color::FromHex(0x2E2438);
const Color TITLE = Color::FromHex(0xF4E3C1);
const Color TRACK = Color::FromHex(0x4A3D57);
const Color FILL = Color::FromHex(0xF0A340);
/// World units across the bar: most of the screen's shorter side, held either way.
constexpr float BAR_WIDTH = 7;

GameObject* Quad(const std::string& name, Transform* parent, const Color& color, int order) {
  GameObject* o = GameObject::Create(name, parent);
  o->SetLayer(Layers::UI);
  auto* r = o->AddComponent<MeshRenderer>();
  r->Set(MeshPrimitives::Quad(), UiMaterial(name, color));
  r->SetSortingOrder(order);
  return o;
}

void BuildLoadingScene() {
  ScreenUi ui("LoadingScreen");
  // The screen's only camera: the loading screen lays itself out with the main camera's view.
  Camera* camera = ui.UiCamera();
  camera->GetGameObject()->SetName("Main Camera");
  camera->GetGameObject()->SetTag("MainCamera");
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(BACKDROP);

  TextLabel* title = CreateLocalizedLabel(ui, "Title", "loading.title", 0.75f, TITLE, false);
  GameObject* bar = ui.Object("Bar");
  Quad("BarTrack", &bar->transform, TRACK, 0)->transform.SetLocalScale({BAR_WIDTH + 0.12f, 0.34f, 1});
  // The fill's quad sits to the right of its pivot at the bar's left end, so scaling the pivot
  // grows the fill rightwards.
  GameObject* fill = GameObject::Create("BarFill", &bar->transform);
  fill->SetLayer(Layers::UI);
  fill->transform.SetLocalPosition({-BAR_WIDTH / 2, 0, -0.01f});
  fill->transform.SetLocalScale({0.0001f, 0.22f, 1});
  Quad("BarFillQuad", &fill->transform, FILL, 1)->transform.SetLocalPosition({0.5f, 0, 0});
  GameObject* percentObject = ui.Object("PercentText");
  auto* percent = percentObject->AddComponent<TextLabel>();
  percent->SetFontSize(0.5f);
  percent->SetColor(TITLE);
  percent->SetAlignment(TextAlignment::Center);
  percent->SetText("100%");  // measured at its widest
  for (ScreenUi::Orientation o : {ScreenUi::Orientation::Landscape, ScreenUi::Orientation::Portrait}) {
    ui::LinearLayout* column =
        ui.Group(o, ScreenUi::Vertical::center, ScreenUi::Horizontal::center, ui::LayoutOrientation::vertical);
    ui.Place(column, title->GetGameObject());
    ui.Place(column, bar, 1, 20);
    ui.Place(column, percentObject);
  }
  ui.Layout()->Show(false);

  GameObject* director = GameObject::Create("LoadingSceneManager");
  auto* manager = director->AddComponent<LoadingSceneManager>();
  manager->percentText = percent;
  manager->progressBar = fill;
  manager->fullBarWidth = BAR_WIDTH;
  manager->layoutHost = ui.Host();
}

}  // namespace

void RegisterLoadingScene(Engine& engine) {
  engine.RegisterScene(SceneLoaderAsync::LOADING_SCENE, [](Scene&) {
    EnsurePersistentManagers();  // when started with --scene, its texts still have a table
    BuildLoadingScene();
  });
}

}  // namespace mr
