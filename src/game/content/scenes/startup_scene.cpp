#include "game/content/scenes/startup_scene.h"

#include "engine/audio/sound_library.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/launch_options.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/text_label.h"
#include "game/content/scenes/scene_fade.h"
#include "game/content/scenes/screen_ui_camera.h"
#include "game/core/game_manager.h"
#include "game/core/persistent_managers.h"
#include "game/core/scene_changer.h"
#include "game/ui/localized_text.h"
#include "game/ui/startup_manager.h"

namespace mr {
namespace {

constexpr float HALF_HEIGHT = 5;
const Color BACKDROP = Color::FromHex(0x2E2438);
const Color TITLE = Color::FromHex(0xF4E3C1);
const Color SUBTITLE = Color::FromHex(0xC9A97A);

/// Moves on to the menu once the texts are ready and the title has been seen for a moment.
class StartupFlow : public Behaviour {
 public:
  static constexpr const char* NEXT_SCENE = "Main";
  Ref<StartupManager> startup;
  Ref<SceneChanger> sceneChanger;
  float holdSeconds = 0.6f;

  void Start() override {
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

TextLabel* Label(const std::string& name, Transform* parent, const Vec3& at, float size, const Color& color,
                 const std::string& key) {
  GameObject* o = GameObject::Create(name, parent);
  o->SetLayer(Layers::UI);
  o->transform.SetLocalPosition(at);
  auto* label = o->AddComponent<TextLabel>();
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAlignment(TextAlignment::Center);
  o->AddComponent<LocalizedText>()->key = key;
  return label;
}

}  // namespace

PersistentManagerOptions LaunchManagerOptions() {
  PersistentManagerOptions options;
  options.language = LaunchOptions::Get("language");
  options.debug = Log::DebugEnabled();
  return options;
}

void EnsurePersistentManagers() {
  if (!GameManager::instance) CreatePersistentManagers(LaunchManagerOptions());
}

void RegisterStartupScene(Engine& engine) {
  engine.RegisterScene("Startup", [](Scene& scene) {
    CreatePersistentManagers(LaunchManagerOptions());
    // Music and effects are synthesised once, before the first frame, not in a frame of play.
    scene.AddBuildStep(1, [] { SoundLibrary::Preload(); });

    Camera* camera = CreateUiScreenCamera("UICamera", {0, -900, -10}, HALF_HEIGHT, BACKDROP);
    GameObject* cameraObject = camera->GetGameObject();
    Label("Title", &cameraObject->transform, {0, 0.45f, 5}, 0.9f, TITLE, "app.title");
    Label("Preparing", &cameraObject->transform, {0, -0.55f, 5}, 0.32f, SUBTITLE, "startup.preparing");
    SceneChanger* fade = CreateSceneFade(*camera);

    GameObject* director = GameObject::Create("StartupManager");
    auto* startup = director->AddComponent<StartupManager>();
    auto* flow = director->AddComponent<StartupFlow>();
    flow->startup = startup;
    flow->sceneChanger = fade;
  });
}

}  // namespace mr
