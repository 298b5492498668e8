// The menu's town and a level's map are built behind the loading screen with their looks in
// place (road art, scenery turns), so that a drawing backend gets their static geometry merged
// and uploaded before the scene is switched on: the first frame of the town merges nothing. A
// look that something still moves or changes when the scene wakes would make that first frame
// merge the whole town again, the hitch this guards against.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine_systems.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device.h"
#include "engine/platform/launch_options.h"
#include "engine/platform/settings_store.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/static_batches.h"
#include "game/content/scenes/scene_registry.h"
#include "game/test_support.h"
#include "game/ui/back_key.h"
#include "game/ui/screen_insets.h"
#include "game/ui/toast.h"

namespace mr {
namespace {

/// Draws nothing but asks for every frame, as a GPU backend does, and notes what it is asked to
/// upload ahead.
struct UploadingBackend : NullRenderBackend {
  std::vector<const Mesh*> prepared;
  bool DrawsEveryFrame() const override { return true; }
  void Prepare(const Mesh& mesh) override { prepared.push_back(&mesh); }
};

class TownLoadingTest : public ::testing::TestWithParam<const char*> {
 protected:
  test::TempDir save;
  std::string savedRoot = DataFolder::Root();
  std::unique_ptr<Engine> engine;
  UploadingBackend* backend = nullptr;

  void SetUp() override {
    DataFolder::SetRoot(MIRAGE_DATA_DIR);
    SettingsStore::Main().Open(save.File("settings.db"));
    LaunchOptions::Clear();
    ui::BackKey::Reset();
    ui::ScreenInsets::SetBottom(0);
    ui::Toast::ClearQueue();
    Device::SetScreenSize(1280, 720);
    Random::Seed(1);
    engine = std::make_unique<Engine>();
    auto owned = std::make_unique<UploadingBackend>();
    backend = owned.get();
    InstallEngineSystems(*engine, std::move(owned));
    RegisterGameScenes(*engine);
  }
  void TearDown() override {
    engine.reset();
    LaunchOptions::Clear();
    ui::BackKey::Reset();
    ui::ScreenInsets::SetBottom(0);
    ui::Toast::ClearQueue();
    DataFolder::SetRoot(savedRoot);
  }
};

TEST_P(TownLoadingTest, TheTownIsMergedAndUploadedBeforeItsFirstFrame) {
  std::shared_ptr<AsyncOperation> op = engine->LoadSceneAsync(GetParam());
  for (int i = 0; i < 600 && !op->isDone; ++i)
    engine->RunFrame(1.0f / 60);
  ASSERT_TRUE(op->isDone);
  ASSERT_FALSE(backend->prepared.empty());
  const RenderSystem& render = *engine->GetSystem<RenderSystem>();
  // The town's first frames draw the merge made ahead (which counts as the one merge).
  long merges = render.Statics().Merges();
  for (int i = 0; i < 3; ++i)
    engine->RunFrame(1.0f / 60);
  EXPECT_EQ(render.Statics().Merges(), merges + 1);
  EXPECT_EQ(render.Statics().Meshes(), backend->prepared);
}

INSTANTIATE_TEST_SUITE_P(Scenes, TownLoadingTest, ::testing::Values("Main", "Desert"));

}  // namespace
}  // namespace mr
