#include <gtest/gtest.h>

#include <memory>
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

TEST_F(SceneTest, UnknownSceneIsAnError) {
  EXPECT_THROW(engine.LoadScene("Nowhere"), Error);
  EXPECT_THROW(engine.LoadSceneAsync("Nowhere"), Error);
}

}  // namespace
}  // namespace mr
