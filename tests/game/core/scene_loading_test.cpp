// A scene change as the player sees it: the fade-out, the loading screen counting up while the
// target is built in the background, the target's fade-in and its one FadeInComplete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/app/engine_systems.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/text_label.h"
#include "game/core/loading_scene_manager.h"
#include "game/core/scene_changer.h"
#include "game/core/scene_loader_async.h"

namespace mr {
namespace {

// One step of a 60 Hz clock: the 0.2 second fades below take about twelve of these frames, and a
// half-second interval about thirty.
constexpr float FRAME = 1.0f / 60.0f;

// Builds the fade object that both "First" and the target scenes need. The animator enters on
// "FadeIn", so a scene fades in without being asked, and the end event of each clip names the
// handler that moves the scene change along.
SceneChanger* MakeFade() {
  GameObject* fade = GameObject::Create("SceneFade");
  auto* animator = fade->AddComponent<Animator>();
  animator->AddClip(AnimationClip("FadeIn", 0.2f).OnEnd("OnFadeInComplete"));
  animator->AddClip(AnimationClip("FadeOut", 0.2f).OnEnd("OnFadeOutComplete"));
  animator->SetEntryClip("FadeIn");
  return fade->AddComponent<SceneChanger>();
}

/// Counts the target scene's FadeInComplete, as a scene manager that starts its cars on it.
struct FadeInListener : Behaviour {
  // Static, so the count outlives the scene that holds the listener; the fixture sets it back to 0
  // for each test.
  static inline int heard = 0;
  void Start() override {
    // The scene builder makes the fade before this object, so the search has a changer to find by
    // the time Start runs.
    FindObjectOfType<SceneChanger>()->FadeInComplete.Subscribe(this, [] { ++heard; });
  }
};

/// Notes what the loading screen shows at the end of each of its frames (after its manager).
struct PercentProbe : Behaviour {
  // Static for the same reason: the probe belongs to the loading scene, but its record is read
  // after that scene has been replaced.
  static inline std::vector<std::string> shown;
  void LateUpdate() override { shown.push_back(GameObject::Find("Percent")->GetComponent<TextLabel>()->Text()); }
};

class SceneLoadingTest : public ::testing::Test {
 protected:
  SceneLoadingTest() {
    FadeInListener::heard = 0;
    PercentProbe::shown.clear();
    InstallEngineSystems(engine);
    engine.RegisterScene("First", [this](Scene&) {
      auto* loader = GameObject::Create("SceneLoaderAsync")->AddComponent<SceneLoaderAsync>();
      // Read when the builder runs, so a test must set interval before it loads "First".
      loader->sceneLoadInterval = interval;
      MakeFade();
    });
    engine.RegisterScene("Loading", [](Scene&) {
      auto* label = GameObject::Create("Percent")->AddComponent<TextLabel>();
      GameObject::Create("LoadingSceneManager")->AddComponent<LoadingSceneManager>()->percentText = label;
      GameObject::Create("Probe")->AddComponent<PercentProbe>();
    });
    for (const char* name : {"Target", "Other"}) {
      engine.RegisterScene(name, [this](Scene& scene) {
        // Overwritten on each build, so it holds the frame of the latest target build.
        builtAtFrame = engine.FrameCount();
        MakeFade();
        GameObject::Create("Manager")->AddComponent<FadeInListener>();
        // Twelve separate steps give the background build work to spread over several frames, so
        // the percentage has values between its ends to show.
        for (int i = 0; i < 12; ++i)
          scene.AddBuildStep(1, [] { GameObject::Create("Block"); });
      });
    }
  }
  // The pointer is static and would carry over into the next test, so it is cleared while this
  // test's engine still exists.
  ~SceneLoadingTest() override { SceneLoaderAsync::instance = nullptr; }

  /// Runs until the scene is active and has faded in, noting what the loading screen showed.
  void RunUntilFadedIn(const std::string& scene) {
    // Waits for the name and for a new event, because on a reload the name alone matches before
    // anything has happened. The limit of 600 frames, ten seconds, ends the wait if the scene
    // never comes, and the caller's expectations then fail.
    for (int i = 0; i < 600 && !(engine.ActiveScene().Name() == scene && FadeInListener::heard > heardBefore); ++i) {
      engine.RunFrame(FRAME);
      // Keeps only the first frame in which the loading screen was active.
      if (engine.ActiveScene().Name() == "Loading" && loadingFrame < 0) loadingFrame = engine.FrameCount();
    }
    shown = PercentProbe::shown;
  }

  // The options are filled in by a lambda because the engine takes them at construction, before
  // the fixture's body runs.
  Engine engine{[] {
    EngineOptions o;
    o.sceneBuildSliceShare = 0.1f;
    return o;
  }()};
  float interval = 0;
  // -1 means not seen yet.
  long builtAtFrame = -1, loadingFrame = -1;
  // Events counted before the load being waited for; a test that loads twice raises it in between.
  int heardBefore = 0;
  std::vector<std::string> shown;
};

TEST_F(SceneLoadingTest, FadeOutThenTheLoadingScreenCountingToAHundredThenTheFadeInWithItsEventOnce) {
  engine.LoadScene("First");
  engine.RunFrame(FRAME);
  FindObjectOfType<SceneChanger>()->FadeToScene("Target");
  // One frame is far shorter than the 0.2 second fade-out, so the old scene must still be active.
  engine.RunFrame(FRAME);
  EXPECT_EQ(engine.ActiveScene().Name(), "First");  // still fading out
  RunUntilFadedIn("Target");
  EXPECT_EQ(engine.SceneHistory(), (std::vector<std::string>{"First", "Loading", "Target"}));
  ASSERT_GE(shown.size(), 5u);
  EXPECT_EQ(shown.front(), "0%");
  EXPECT_EQ(shown.back(), "100%");  // the last frame before the switch
  for (size_t i = 1; i < shown.size(); ++i) {
    // stoi stops at the percent sign, so "50%" compares as 50. Equal neighbours are allowed, since
    // a frame may pass without progress.
    EXPECT_LE(std::stoi(shown[i - 1]), std::stoi(shown[i])) << i;
  }
  EXPECT_EQ(FadeInListener::heard, 1);
  engine.RunFrame(FRAME);
  engine.RunFrame(FRAME);
  EXPECT_EQ(FadeInListener::heard, 1);
  EXPECT_EQ(FindObjectsOfType<SceneLoaderAsync>().size(), 1u);  // it came along
}

TEST_F(SceneLoadingTest, WithNoIntervalTheTargetLoadStartsInTheFrameAfterTheLoadingScreenAppeared) {
  engine.LoadScene("First");
  FindObjectOfType<SceneChanger>()->FadeToScene("Target");
  RunUntilFadedIn("Target");
  // Rules out the -1 of a loading screen that never appeared, which would make the next comparison
  // meaningless.
  ASSERT_GT(loadingFrame, 0);
  EXPECT_EQ(builtAtFrame, loadingFrame + 1);
}

TEST_F(SceneLoadingTest, TheLastSceneNamedBeforeTheFadeOutEndsIsTheOneLoaded) {
  engine.LoadScene("First");
  SceneChanger* changer = FindObjectOfType<SceneChanger>();
  changer->FadeToScene("Target");
  engine.RunFrame(FRAME);
  changer->FadeToScene("Other");
  RunUntilFadedIn("Other");
  EXPECT_EQ(engine.SceneHistory(), (std::vector<std::string>{"First", "Loading", "Other"}));
}

TEST_F(SceneLoadingTest, ReloadingTheSameSceneStillGoesThroughTheLoadingScreen) {
  engine.LoadScene("First");
  FindObjectOfType<SceneChanger>()->FadeToScene("Target");
  RunUntilFadedIn("Target");
  // Without this baseline the wait would end before its first frame: "Target" is already active
  // and heard is 1, which is above 0.
  heardBefore = FadeInListener::heard;
  PercentProbe::shown.clear();
  FindObjectOfType<SceneChanger>()->FadeToScene("Target");
  RunUntilFadedIn("Target");
  EXPECT_EQ(engine.SceneHistory(), (std::vector<std::string>{"First", "Loading", "Target", "Loading", "Target"}));
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(FadeInListener::heard, heardBefore + 1);
}

TEST_F(SceneLoadingTest, TheIntervalHoldsTheLoadingScreenBeforeTheTargetStarts) {
  // Must come before "First" is loaded, because its builder copies the value into the loader.
  interval = 0.5f;
  engine.LoadScene("First");
  FindObjectOfType<SceneChanger>()->FadeToScene("Target");
  RunUntilFadedIn("Target");
  // 0.5 seconds at 60 frames a second is 30 frames; 29 leaves one frame of slack for where the
  // timer starts and ends.
  EXPECT_GE(builtAtFrame - loadingFrame, 29);  // half a second of frames
}

}  // namespace
}  // namespace mr
