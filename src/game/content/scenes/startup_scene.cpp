#include "game/content/scenes/startup_scene.h"

#include "engine/audio/sound_library.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/text_label.h"
#include "game/content/scenes/localized_label.h"
#include "game/content/scenes/scene_fade.h"
#include "game/content/scenes/screen_ui.h"
#include "game/core/game_manager.h"
#include "game/core/persistent_managers.h"
#include "game/core/scene_changer.h"
#include "game/ui/screen_layout.h"
#include "game/ui/screen_layout_host.h"
#include "game/ui/startup_manager.h"

namespace mr {
namespace {

const Color BACKDROP = Color::FromHex(0x2E2438);
const Color TITLE = Color::FromHex(0xF4E3C1);
const Color SUBTITLE = Color::FromHex(0xC9A97A);

/// Lays the screen out once the texts are in, then moves on to the menu once the texts are
/// ready and the title has been seen for a moment.
class StartupFlow : public Behaviour {
 public:
  static constexpr const char* NEXT_SCENE = "Main";
  Ref<StartupManager> startup;
  Ref<SceneChanger> sceneChanger;
  Ref<ui::ScreenLayoutHost> layoutHost;
  float holdSeconds = 0.6f;

  void Start() override {
    // The labels took their texts when they first activated, just before this.
    if (ui::ScreenLayoutHost* host = layoutHost.Get()) host->PrepareLayouts();
    if (!startup) return;
    if (startup->IsDone()) {
      StartRoutine(ChangeScene());
    } else {
      startup->Ready.Subscribe(this, [this] { StartRoutine(ChangeScene()); });
    }
  }

 private:
  Routine ChangeScene() {
    co_await WaitSeconds{holdSeconds};
    if (sceneChanger) sceneChanger->FadeToScene(NEXT_SCENE);
  }
};

}  // namespace

PersistentManagerOptions LaunchManagerOptions() {
  PersistentManagerOptions options;
  options.language = LaunchLanguage();
  options.debug = Log::DebugEnabled();
  return options;
}

void EnsurePersistentManagers() {
  if (!GameManager::instance) CreatePersistentManagers(LaunchManagerOptions());
}

void RegisterStartupScene(Engine& engine) {
  engine.RegisterScene("Startup", [](Scene& scene) {
    CreatePersistentManagers(LaunchManagerOptions());
    // In a window, music and effects are synthesised behind the frames from the start, not in a
    // frame of play (a headless run has no frames to keep smooth, and makes only what it plays).
    scene.AddBuildStep(1, [] {
      if (!Application::IsHeadless()) SoundLibrary::PrepareAll();
    });

    ScreenUi ui("StartupScreen");
    Camera* camera = ui.UiCamera();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(BACKDROP);
    TextLabel* title = CreateLocalizedLabel(ui, "Title", "app.title", 0.9f, TITLE, false);
    TextLabel* preparing = CreateLocalizedLabel(ui, "Preparing", "startup.preparing", 0.32f, SUBTITLE, false);
    for (ScreenUi::Orientation o : {ScreenUi::Orientation::Landscape, ScreenUi::Orientation::Portrait}) {
      ui::LinearLayout* column =
          ui.Group(o, ScreenUi::Vertical::center, ScreenUi::Horizontal::center, ui::LayoutOrientation::vertical);
      ui.Place(column, title->GetGameObject());
      ui.Place(column, preparing->GetGameObject(), 1, 24);
    }
    ui.Layout()->Show(false);
    SceneChanger* fade = CreateSceneFade(*camera);

    GameObject* director = GameObject::Create("StartupManager");
    auto* startup = director->AddComponent<StartupManager>();
    auto* flow = director->AddComponent<StartupFlow>();
    flow->startup = startup;
    flow->sceneChanger = fade;
    flow->layoutHost = ui.Host();
  });
}

}  // namespace mr
