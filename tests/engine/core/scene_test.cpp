#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"

namespace mr {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

/// The pattern of the game's persistent managers.
struct Manager : Behaviour {
  static inline Manager* instance = nullptr;
  static inline int created = 0;
  void Awake() override {
    ++created;
    if (instance) {
      Destroy(GetGameObject());
      return;
    }
    instance = this;
    DontDestroyOnLoad(GetGameObject());
  }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    Manager::instance = nullptr;
    Manager::created = 0;
    engine.RegisterScene("First", [](Scene&) {
      GameObject::Create("Manager")->AddComponent<Manager>();
      GameObject::Create("Backdrop");
    });
    engine.RegisterScene("Level", [](Scene&) { GameObject::Create("Road"); });
  }
  Engine engine;
};

TEST_F(SceneTest, LoadReplacesTheSceneAndKeepsPersistentObjects) {
  engine.LoadScene("First");
  Manager* first = Manager::instance;
  ASSERT_NE(first, nullptr);
  engine.RunFrame(FRAME);
  engine.LoadScene("Level");  // inside no frame: at once
  EXPECT_EQ(GameObject::Find("Backdrop"), nullptr);
  EXPECT_NE(GameObject::Find("Road"), nullptr);
  EXPECT_EQ(Manager::instance, first);

  engine.LoadScene("First");
  engine.RunFrame(FRAME);
  EXPECT_EQ(Manager::created, 2);
  EXPECT_EQ(Manager::instance, first);
  EXPECT_EQ(FindObjectsOfType<Manager>().size(), 1u);
}

TEST_F(SceneTest, LoadDuringAFrameSwitchesAtItsEnd) {
  static bool sawOldSceneAfterLoad;
  sawOldSceneAfterLoad = false;
  struct Loader : Behaviour {
    void Update() override {
      Engine::Current().LoadScene("Level");
      sawOldSceneAfterLoad = GameObject::Find("Backdrop") != nullptr;
    }
  };
  engine.LoadScene("First");
  Ref<Loader> loader = GameObject::Find("Backdrop")->AddComponent<Loader>();
  engine.RunFrame(FRAME);
  EXPECT_TRUE(sawOldSceneAfterLoad);
  EXPECT_FALSE(loader);  // it went with its scene
  EXPECT_NE(GameObject::Find("Road"), nullptr);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  engine.LoadScene("First");
  std::shared_ptr<AsyncOperation> op = engine.LoadSceneAsync("Level");
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress, 0.0f);
  std::vector<float> seen;
  for (int i = 0; i < 5; ++i) {
    engine.RunFrame(FRAME);
    seen.push_back(op->progress);
  }
  EXPECT_EQ(seen, std::vector<float>(5, 0.9f));
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(GameObject::Find("Backdrop"), nullptr);  // the old scene keeps running
  EXPECT_EQ(GameObject::Find("Road"), nullptr);      // the new one is not visible yet

  op->allowSceneActivation = true;
  engine.RunFrame(FRAME);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(GameObject::Find("Backdrop"), nullptr);
  EXPECT_NE(GameObject::Find("Road"), nullptr);
  EXPECT_EQ(engine.ActiveScene().Name(), "Level");
}

/// A system that needs some calls before it is ready for a scene loaded in the background.
struct SlowToPrepare : EngineSystem {
  int callsNeeded = 0, calls = 0;
  std::string scene;
  bool PrepareScene(const Scene& s) override {
    scene = s.Name();
    return ++calls > callsNeeded;
  }
};

TEST_F(SceneTest, ABackgroundLoadIsSwitchedOnOnceEverySystemHasPreparedForIt) {
  engine.LoadScene("First");
  auto* slow = engine.AddSystem(std::make_unique<SlowToPrepare>());
  // Ready at the first call: switched on in the frame it was built in, as without the system.
  std::shared_ptr<AsyncOperation> op = engine.LoadSceneAsync("Level");
  engine.RunFrame(FRAME);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(slow->scene, "Level");

  slow->callsNeeded = 2;
  slow->calls = 0;
  op = engine.LoadSceneAsync("First");
  for (int frame = 1; frame <= 2; ++frame) {
    engine.RunFrame(FRAME);
    EXPECT_FALSE(op->isDone) << "frame " << frame;
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_NE(GameObject::Find("Road"), nullptr);  // the old scene still runs
    EXPECT_TRUE(engine.LastFrameHeldForPreparation());
  }
  engine.RunFrame(FRAME);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(slow->calls, 3);
  EXPECT_EQ(slow->scene, "First");
  EXPECT_EQ(GameObject::Find("Road"), nullptr);
  EXPECT_NE(GameObject::Find("Backdrop"), nullptr);
}

TEST_F(SceneTest, AReplayHoldsABuiltSceneBackAndSwitchesItOnInTheFramesTheRecordedRunDid) {
  engine.LoadScene("First");
  auto* slow = engine.AddSystem(std::make_unique<SlowToPrepare>());
  // Recorded where no system needed a frame: held back all the same for two frames.
  std::shared_ptr<AsyncOperation> op = engine.LoadSceneAsync("Level");
  for (int frame = 1; frame <= 2; ++frame) {
    engine.SetNextPreparation(true);
    engine.RunFrame(FRAME);
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(engine.LastFrameHeldForPreparation());
  }
  engine.SetNextPreparation(false);
  engine.RunFrame(FRAME);
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(engine.LastFrameHeldForPreparation());
  // Recorded where every system was ready at once, replayed where one is slow: switched on as
  // recorded.
  slow->callsNeeded = 5;
  slow->calls = 0;
  op = engine.LoadSceneAsync("First");
  engine.SetNextPreparation(false);
  engine.RunFrame(FRAME);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(slow->calls, 1);
}

TEST_F(SceneTest, UnknownSceneIsAnError) {
  EXPECT_THROW(engine.LoadScene("Nowhere"), Error);
  EXPECT_THROW(engine.LoadSceneAsync("Nowhere"), Error);
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

/// Counts Awake calls of the objects a build step made.
struct Built : Behaviour {
  static inline int awake = 0;
  void Awake() override { ++awake; }
};

class SceneBuildTest : public ::testing::Test {
 protected:
  SceneBuildTest() {
    Built::awake = 0;
    engine.RegisterScene("Old", [](Scene&) { GameObject::Create("OldThing"); });
    // Ten equal steps, the third of which splits into four: the progress must still only rise.
    engine.RegisterScene("Heavy", [this](Scene& scene) {
      GameObject::Create("Director");
      for (int i = 0; i < 10; ++i) {
        scene.AddBuildStep(1, [this, i] {
          ++stepsRun;
          GameObject::Create("Piece" + std::to_string(i))->AddComponent<Built>();
          if (i == 2) {
            for (int k = 0; k < 4; ++k)
              Scene::Building()->AddBuildStep(1, [this] { ++stepsRun; });
          }
        });
      }
    });
  }
  Engine engine{[] {
    EngineOptions o;
    o.sceneBuildSliceShare = 0.15f;
    return o;
  }()};
  int stepsRun = 0;
};

TEST_F(SceneBuildTest, BackgroundBuildRunsASliceAFrameWithRisingProgressAndWakesItsObjectsOnlyAtTheSwitch) {
  engine.LoadScene("Old");
  std::shared_ptr<AsyncOperation> op = engine.LoadSceneAsync("Heavy");
  op->allowSceneActivation = false;
  std::vector<float> progress;
  std::vector<int> steps;
  for (int frame = 0; frame < 40 && op->progress < 0.9f; ++frame) {
    engine.RunFrame(FRAME);
    progress.push_back(op->progress);
    steps.push_back(engine.LastBuildSliceSteps());
    EXPECT_NE(GameObject::Find("OldThing"), nullptr);  // the old scene runs on meanwhile
    EXPECT_EQ(GameObject::Find("Piece0"), nullptr);
  }
  EXPECT_EQ(stepsRun, 14);
  EXPECT_EQ(Built::awake, 0);
  EXPECT_FLOAT_EQ(progress.front(), 0.0f);  // the builder's own frame
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.size(), 6u);  // the builder, then two steps of 10 % a frame for 15 % each
  for (size_t i = 1; i < steps.size(); ++i)
    EXPECT_GE(steps[i], 1) << "frame " << i;

  op->allowSceneActivation = true;
  engine.RunFrame(FRAME);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(Built::awake, 10);
  EXPECT_NE(GameObject::Find("Piece9"), nullptr);
  EXPECT_EQ(GameObject::Find("OldThing"), nullptr);
  EXPECT_EQ(engine.SceneHistory(), (std::vector<std::string>{"Old", "Heavy"}));
}

TEST_F(SceneBuildTest, LoadSceneRunsEveryStepAtOnceAndAReplayedSliceRunsExactlyItsSteps) {
  engine.LoadScene("Heavy");
  EXPECT_EQ(stepsRun, 14);
  EXPECT_EQ(Built::awake, 10);

  stepsRun = 0;
  std::shared_ptr<AsyncOperation> op = engine.LoadSceneAsync("Heavy");
  engine.RunFrame(FRAME);  // the builder
  for (int n : {2, 0, 5}) {
    engine.SetNextBuildSlice(n);
    engine.RunFrame(FRAME);
    EXPECT_EQ(engine.LastBuildSliceSteps(), n);
  }
  EXPECT_EQ(stepsRun, 7);
  EXPECT_FALSE(op->isDone);
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

TEST(SceneBuildDestroyTest, AnObjectMadeAndDestroyedWhileItsSceneIsBuiltInTheBackgroundIsGoneAtTheSwitch) {
  Built::awake = 0;
  Engine engine;
  engine.RegisterScene("Old", [](Scene&) { GameObject::Create("OldThing"); });
  // A measuring probe made and thrown away by the builder and by a step (widget templates do
  // this): it is destroyed at the end of its frame, long before the scene wakes.
  engine.RegisterScene("Built", [](Scene& scene) {
    GameObject* probe = GameObject::Create("Probe");
    probe->AddComponent<Built>();
    Destroy(probe);
    scene.AddBuildStep(1, [] {
      GameObject* kept = GameObject::Create("Kept");
      kept->AddComponent<Built>();
      GameObject* probe = GameObject::Create("StepProbe", &kept->transform);
      probe->AddComponent<Built>();
      Destroy(probe);
    });
    scene.AddBuildStep(1, [] {});
  });
  engine.LoadScene("Old");
  std::shared_ptr<AsyncOperation> op = engine.LoadSceneAsync("Built");
  for (int frame = 0; frame < 10 && !op->isDone; ++frame)
    engine.RunFrame(FRAME);
  ASSERT_TRUE(op->isDone);
  EXPECT_NE(GameObject::Find("Kept"), nullptr);
  EXPECT_EQ(GameObject::Find("StepProbe"), nullptr);
  EXPECT_EQ(Built::awake, 1);
}

}  // namespace
}  // namespace mr
