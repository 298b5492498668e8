/*
 * Checks when the engine calls the callbacks of behaviours and in which order. Recorder behaviours
 * append "label.Callback" to the shared list calls, which SetUp empties before each test; tests
 * build objects, often clear the list again to drop the creation calls, run frames by hand and
 * compare what was logged. Covered are scene loading, activation, deferred destruction, errors,
 * fixed steps, prefabs, application notifications and object lookup. Small local behaviours stand
 * in where a callback has to act, such as destroying or throwing, instead of just logging.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace mr {
namespace {

// Shared by the behaviours of this file, so the order across different objects shows in one list.
// It outlives each test and has to be cleared between them.
std::vector<std::string> calls;

class Recorder : public Behaviour {
 public:
  std::string label;
  int updates = 0;
  void Awake() override { calls.push_back(label + ".Awake"); }
  void OnEnable() override { calls.push_back(label + ".OnEnable"); }
  void Start() override { calls.push_back(label + ".Start"); }
  void Update() override {
    ++updates;
    calls.push_back(label + ".Update");
  }
  void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
  void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

// The label is set only after AddComponent returns. On an active object outside a scene or prefab
// builder, Awake and OnEnable have already run by then and are logged without a label, as
// ".Awake"; tests that expect labelled ones create the object in a builder or while it is
// inactive.
Recorder* MakeRecorder(const std::string& label, Transform* parent = nullptr) {
  GameObject* o = GameObject::Create(label, parent);
  auto* r = o->AddComponent<Recorder>();
  r->label = label;
  return r;
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  Engine engine;
};

TEST_F(LifecycleTest, SceneObjectsAwakeAfterTheBuilderAndStartBeforeTheirFirstFrame) {
  engine.RegisterScene("S", [](Scene&) {
    MakeRecorder("a");
    Recorder* b = MakeRecorder("b");
    b->label = "b";  // set after AddComponent: Awake must see it
  });
  engine.LoadScene("S");
  // Loading alone runs Awake and OnEnable, object by object in creation order, once the builder
  // has returned. Start waits for the first frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  calls.clear();
  engine.RunFrame(0.02f);  // exactly one physics step
  // Each phase finishes for both objects before the next begins, and the fixed step comes between
  // Start and Update.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                             "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, FirstActivationSeesEveryObjectOfTheScene) {
  struct Finder : Behaviour {
    // -1 marks a callback that has not run, which differs from a search that found 0.
    int foundAtAwake = -1, foundAtStart = -1;
    void Awake() override { foundAtAwake = static_cast<int>(FindObjectsOfType<Recorder>().size()); }
    void Start() override { foundAtStart = static_cast<int>(FindObjectsOfType<Recorder>().size()); }
  };
  Finder* finder = nullptr;
  engine.RegisterScene("S", [&](Scene&) {
    // The finder is created first, so a Start that counts 2 proves that objects built after it
    // were already there.
    finder = GameObject::Create("finder")->AddComponent<Finder>();
    MakeRecorder("late1");
    MakeRecorder("late2");
  });
  engine.LoadScene("S");
  engine.RunFrame(1 / 60.0f);
  EXPECT_EQ(finder->foundAtStart, 2);
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallbacksUntilActivated) {
  Recorder* parent = MakeRecorder("p");
  // The child is never deactivated itself; it goes silent because its parent is inactive.
  Recorder* child = MakeRecorder("c", &parent->GetTransform());
  parent->GetGameObject()->SetActive(false);
  GameObject* hidden = GameObject::Create("hidden");
  // Deactivated before the component is added, so that Awake is held back and can be observed
  // later.
  hidden->SetActive(false);
  auto* h = hidden->AddComponent<Recorder>();
  h->label = "h";
  calls.clear();
  engine.RunFrame(1 / 60.0f);
  EXPECT_EQ(child->updates, 0);
  EXPECT_EQ(h->updates, 0);
  EXPECT_EQ(calls, std::vector<std::string>{});

  hidden->SetActive(true);
  // Activation runs the held-back Awake and OnEnable at once, without a frame; Start follows as
  // the third call in the next frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
  engine.RunFrame(1 / 60.0f);
  EXPECT_EQ(h->updates, 1);
  EXPECT_EQ(calls[2], "h.Start");

  parent->GetGameObject()->SetActive(true);
  EXPECT_TRUE(child->GetGameObject()->ActiveInHierarchy());
  engine.RunFrame(1 / 60.0f);
  EXPECT_EQ(child->updates, 1);
}

TEST_F(LifecycleTest, DisabledBehaviourStartsWhenEnabled) {
  Recorder* r = MakeRecorder("r");
  r->SetEnabled(false);
  engine.RunFrame(1 / 60.0f);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.Start"), 0);
  r->SetEnabled(true);
  engine.RunFrame(1 / 60.0f);
  // Start was postponed, not lost, and runs once. The single update shows that the disabled frame
  // gave none.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.Start"), 1);
  EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
  // Destroys its target during Update and looks at the reference again straight away, while the
  // frame is still running.
  struct Killer : Behaviour {
    Ref<GameObject> target;
    bool sawTargetAfterDestroy = false;
    void Update() override {
      if (GameObject* t = target.Get()) {
        Destroy(t);
        sawTargetAfterDestroy = target.Get() != nullptr;
      }
    }
  };
  Recorder* victim = MakeRecorder("v");
  Recorder* child = MakeRecorder("vc", &victim->GetTransform());
  // A Ref does not keep its object alive: it turns false once the object is destroyed, which makes
  // the end of victim and child visible.
  Ref<Recorder> victimRef(victim), childRef(child);
  auto* killer = GameObject::Create("k")->AddComponent<Killer>();
  killer->target = victim->GetGameObject();
  size_t before = Object::LiveCount();
  engine.RunFrame(1 / 60.0f);
  EXPECT_TRUE(killer->sawTargetAfterDestroy);
  EXPECT_FALSE(victimRef);
  // Destroying the parent takes the child along, and each gets OnDestroy exactly once.
  EXPECT_FALSE(childRef);
  EXPECT_LT(Object::LiveCount(), before);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "v.OnDestroy"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "vc.OnDestroy"), 1);
  // Using a Ref to a destroyed object throws instead of touching freed memory.
  EXPECT_THROW(victimRef->Update(), Error);
}

// Behaviours that override only some frame callbacks, one through an intermediate class.
struct LateOnly : Behaviour {
  std::string label;
  void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
};
struct UpdateBase : Behaviour {
  std::string label;
  void Update() override { calls.push_back(label + ".Update"); }
};
struct UpdateDerived : UpdateBase {
  void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
};

TEST_F(LifecycleTest, EachFrameCallbackReachesTheClassesThatOverrideItInTheOrderTheyWereEnabled) {
  // The result is a bit set checked at compile time: LateUpdate is 4, while Update and FixedUpdate
  // share the bits of 3. UpdateDerived gets both although it inherits Update from UpdateBase, and
  // a class overriding none of them gives 0.
  static_assert(detail::OverriddenFrameCallbacks<LateOnly, Behaviour>() == 4);
  static_assert(detail::OverriddenFrameCallbacks<UpdateDerived, Behaviour>() == 3);
  static_assert(detail::OverriddenFrameCallbacks<Recorder, Behaviour>() == 7);
  static_assert(detail::OverriddenFrameCallbacks<Component, Behaviour>() == 0);
  GameObject::Create("l")->AddComponent<LateOnly>()->label = "l";
  Recorder* r = MakeRecorder("r");
  GameObject::Create("d")->AddComponent<UpdateDerived>()->label = "d";
  calls.clear();
  engine.RunFrame(0.02f);
  // They were enabled as l, r, d, and each phase lists only those that override it: l is missing
  // from Update, d from LateUpdate.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "d.FixedUpdate", "r.Update", "d.Update",
                                             "l.LateUpdate", "r.LateUpdate"}));
  // Enabled again, it comes last.
  r->SetEnabled(false);
  r->SetEnabled(true);
  calls.clear();
  engine.RunFrame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"d.FixedUpdate", "r.FixedUpdate", "d.Update", "r.Update", "l.LateUpdate",
                                             "r.LateUpdate"}));
}

struct SelfDestruct : Behaviour {
  // Static because the instance is gone when the test reads it; for the same reason each run must
  // reset it.
  static inline int starts = 0;
  void Awake() override { Destroy(GetGameObject()); }
  void Start() override { ++starts; }
};

TEST_F(LifecycleTest, DestroyedInAwakeGetsNoStartOrUpdate) {
  SelfDestruct::starts = 0;
  // Held as a Ref, since the object dies in the frame below and a plain pointer would dangle.
  Ref<GameObject> o = GameObject::Create("o");
  o->AddComponent<SelfDestruct>();
  engine.RunFrame(1 / 60.0f);
  EXPECT_EQ(SelfDestruct::starts, 0);
  EXPECT_FALSE(o);
}

TEST_F(LifecycleTest, ObjectDestroyedBeforeItsFirstStartNeverStarts) {
  struct Spawner : Behaviour {
    void LateUpdate() override {
      // Created after this frame's Starts and destroyed at its end: its Start must not run.
      Recorder* r = MakeRecorder("doomed");
      Destroy(r->GetGameObject());
    }
  };
  GameObject::Create("spawner")->AddComponent<Spawner>();
  engine.RunFrame(1 / 60.0f);
  // The second frame is the one that would run a Start left pending by the first.
  engine.RunFrame(1 / 60.0f);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "doomed.Start"), 0);
}

TEST_F(LifecycleTest, AnErrorAbandonsOnlyItsOwnCallback) {
  struct Thrower : Behaviour {
    void Update() override { throw Error("invalid direction :(1.5, 0.0, 0.0)"); }
  };
  // Created before the recorder, so the throw happens earlier in the same Update phase and the
  // recorder shows that the phase went on.
  GameObject::Create("t")->AddComponent<Thrower>();
  Recorder* after = MakeRecorder("after");
  // Must exist before the frame runs, to catch the message logged there.
  LogCapture log;
  engine.RunFrame(1 / 60.0f);
  EXPECT_EQ(after->updates, 1);
  EXPECT_EQ(engine.CallbackErrors(), 1);
  EXPECT_TRUE(log.Contains("invalid direction :(1.5, 0.0, 0.0)"));
  EXPECT_TRUE(log.Contains("Update of"));
}

TEST_F(LifecycleTest, FixedStepsFollowGameTimeAndTimeScale) {
  Recorder* r = MakeRecorder("r");
  calls.clear();
  for (int i = 0; i < 60; ++i)
    engine.RunFrame(1 / 60.0f);
  // 60 frames of 1/60 s make 1 s of game time, which holds 50 fixed steps of 0.02 s.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.FixedUpdate"), 50);
  EXPECT_NEAR(engine.GameTime(), 1.0f, 1e-4f);
  // At scale 0 game time stands still and no fixed step falls due, but Update still runs: the 61st
  // call.
  engine.SetTimeScale(0);
  calls.clear();
  engine.RunFrame(1 / 60.0f);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.FixedUpdate"), 0);
  EXPECT_EQ(r->updates, 61);
  EXPECT_NEAR(engine.GameTime(), 1.0f, 1e-4f);
}

TEST_F(LifecycleTest, TemplatesAreBuiltBeforeTheirLifecycleCalls) {
  // The builder renames its root only after adding the part. Seeing "thing.Awake" and never
  // "unset.Awake" shows that the callbacks wait until the builder has returned; parent comes
  // before child.
  Prefab prefab("Thing", [] {
    Recorder* r = MakeRecorder("unset");
    MakeRecorder("part", &r->GetTransform());
    r->label = "thing";
    return r->GetGameObject();
  });
  GameObject* parent = GameObject::Create("parent");
  calls.clear();
  GameObject* copy = Instantiate(prefab, {1, 2, 3}, Quat::Identity(), &parent->transform);
  EXPECT_EQ(calls, (std::vector<std::string>{"thing.Awake", "thing.OnEnable", "part.Awake", "part.OnEnable"}));
  EXPECT_EQ(copy->transform.Parent(), &parent->transform);
  EXPECT_EQ(copy->transform.Position(), Vec3(1, 2, 3));
}

TEST_F(LifecycleTest, ApplicationNotificationsReachActiveBehavioursOnly) {
  struct Listener : Behaviour {
    std::vector<std::string> seen;
    void OnApplicationFocus(bool focus) override { seen.push_back(focus ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
  };
  auto* active = GameObject::Create("a")->AddComponent<Listener>();
  GameObject* hidden = GameObject::Create("h");
  auto* inactive = hidden->AddComponent<Listener>();
  hidden->SetActive(false);
  engine.RunFrame(1 / 60.0f);
  // Notifications arrive directly, without another frame. The bool arguments are logged as
  // different words, so a swapped value would show.
  engine.NotifyFocus(false);
  engine.NotifyPause(true);
  engine.NotifyPause(false);
  engine.NotifyQuit();
  EXPECT_EQ(active->seen, (std::vector<std::string>{"blur", "pause", "resume", "quit"}));
  EXPECT_TRUE(inactive->seen.empty());
}

TEST_F(LifecycleTest, FindsByTagTypeAndDescendant) {
  GameObject* a = GameObject::Create("a");
  a->SetTag("Player");
  GameObject* b = GameObject::Create("b", &a->transform);
  auto* r = b->AddComponent<Recorder>();
  EXPECT_EQ(GameObject::FindWithTag("Player"), a);
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), r);
  // The search upwards includes the object it starts from: the recorder sits on b itself.
  EXPECT_EQ(b->GetComponentInParent<Recorder>(), r);
  b->SetActive(false);
  // Searches skip inactive objects unless true is passed.
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(true), r);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(true), r);
}

}  // namespace
}  // namespace mr
