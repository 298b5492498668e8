/*
 * Plays clips on Animators through real engine frames and checks the events, transforms, colours
 * and log lines that come out. A trigger is only a request: the animation step of the next frame
 * starts the clip, applies its tracks and passes its events to the receiver on the same object.
 * Tests therefore set a trigger, run a counted number of frames and then read what the Recorder
 * has stored. The first of those frames puts the clip at time 0, so a clip of n frames needs n + 1
 * of them to end. The easing curves are checked at the end without an engine.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/core/behaviour.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"

namespace mr {
namespace {

// Records every animation event it receives, with the game time it arrived at.
class Recorder : public Behaviour, public AnimationEventReceiver {
 public:
  // The frame number is kept beside the game time because at time scale 0 many frames share one
  // game time.
  struct Entry {
    std::string function, parameter;
    int value;
    float gameTime;
    long frame;
  };
  std::vector<Entry> entries;
  // Optional hook that lets a test act in the middle of event delivery, for example set another
  // trigger or throw. It runs after the entry is stored, so an event whose hook throws is still
  // recorded.
  std::function<void(const AnimationEvent&)> also;
  bool OnAnimationEvent(const AnimationEvent& e) override {
    entries.push_back({e.function, e.stringParameter, e.intParameter, Time::GameTime(), Time::FrameCount()});
    if (also) also(e);
    // False tells the animator that nobody took the event; the test of missing receivers relies on
    // this name to get its warning.
    return e.function != "Unhandled";
  }
  // Gives "function:parameter". The parameter is the clip's name in these tests, so "Started:Show"
  // tells apart clips that share an event name.
  std::vector<std::string> Functions() const {
    std::vector<std::string> out;
    for (const Entry& e : entries) out.push_back(e.function + ":" + e.parameter);
    return out;
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.AddSystem(std::make_unique<AnimationSystem>()); }
  // Points object and recorder at the newest object, so a test that needs two animators builds the
  // second by hand to keep the first one's recorder.
  Animator* Make(const std::string& name = "Panel") {
    object = GameObject::Create(name);
    recorder = object->AddComponent<Recorder>();
    return object->AddComponent<Animator>();
  }
  // At the default step 60 frames make one second.
  void Run(int frames, float dt = 1.0f / 60) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(dt);
  }
  Engine engine;
  GameObject* object = nullptr;
  Recorder* recorder = nullptr;
};

TEST_F(AnimatorTest, StartAndEndEventsFireInOrderInGameTime) {
  Animator* a = Make();
  a->AddClip(AnimationClip("Show", 1.0f).OnStart("DialogAnimationStarted").OnEnd("DialogAnimationEnded"));
  Run(1);
  a->SetTrigger("Show");
  EXPECT_TRUE(recorder->entries.empty()) << "the clip starts in the animation step, not inside SetTrigger";
  // Taken between frames, so it is the time of the frame already run; the start event is expected
  // one step later.
  float setAt = Time::GameTime();
  Run(1);
  ASSERT_EQ(recorder->entries.size(), 1u);
  EXPECT_EQ(recorder->entries[0].function, "DialogAnimationStarted");
  EXPECT_EQ(recorder->entries[0].parameter, "Show");
  float startedAt = recorder->entries[0].gameTime;
  EXPECT_NEAR(startedAt - setAt, 1.0f / 60, 1e-4);
  EXPECT_EQ(a->CurrentClip(), "Show");
  EXPECT_TRUE(a->IsPlaying());
  Run(58);
  EXPECT_EQ(recorder->entries.size(), 1u);  // 58 frames = 0.967 s: not yet
  // These bring the clip to 60 / 60 = 1 s. The tolerance of one and a half frames below allows for
  // rounding in the summed steps.
  Run(2);
  ASSERT_EQ(recorder->entries.size(), 2u);
  EXPECT_EQ(recorder->entries[1].function, "DialogAnimationEnded");
  EXPECT_EQ(recorder->entries[1].parameter, "Show");
  EXPECT_NEAR(recorder->entries[1].gameTime - startedAt, 1.0f, 1.5f / 60);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_EQ(a->CurrentClip(), "Show");  // the state stays with the last clip
}

TEST_F(AnimatorTest, ClipsStandStillAtZeroTimeScaleUnlessRealTime) {
  Animator* a = Make();
  a->AddClip(AnimationClip("FadeIn", 0.5f).OnEnd("OnFadeInComplete"));
  a->AddClip(AnimationClip("Pause", 0.5f).RealTime().OnEnd("PauseShown"));
  engine.SetTimeScale(0);
  a->SetTrigger("FadeIn");
  // Two seconds of real time, four times the clip's length, must not move it.
  Run(120);
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_EQ(recorder->Functions().size(), 0u);
  engine.SetTimeScale(1);
  // The clip needs 30 frames for its 0.5 s; one is spare.
  Run(31);
  EXPECT_EQ(recorder->Functions(), std::vector<std::string>{"OnFadeInComplete:FadeIn"});

  engine.SetTimeScale(0);
  a->SetTrigger("Pause");
  Run(31);
  EXPECT_EQ(recorder->entries.back().function, "PauseShown");
  EXPECT_FALSE(a->IsPlaying());
}

// An interrupted clip never sends its end event. The 71 frames in all would have been enough for
// Show to finish, so the missing "Ended:Show" is a real result.
TEST_F(AnimatorTest, ASecondTriggerInterruptsTheFirstClip) {
  Animator* a = Make();
  a->AddClip(AnimationClip("Show", 1.0f).OnStart("Started").OnEnd("Ended"));
  a->AddClip(AnimationClip("Hide", 0.5f).OnStart("Started").OnEnd("Ended"));
  a->SetTrigger("Show");
  Run(10);
  a->SetTrigger("Hide");
  Run(1);
  EXPECT_EQ(a->CurrentClip(), "Hide");
  Run(60);
  EXPECT_EQ(recorder->Functions(), (std::vector<std::string>{"Started:Show", "Started:Hide", "Ended:Hide"}));
}

// Show leaves no trace at all, not even a start event, because the later trigger replaces it
// before the animation step looks.
TEST_F(AnimatorTest, TheLastTriggerOfAFrameWins) {
  Animator* a = Make();
  a->AddClip(AnimationClip("Show", 0.2f).OnStart("Started"));
  a->AddClip(AnimationClip("QuickShow", 0).OnStart("Started"));
  a->SetTrigger("Show");
  a->SetTrigger("QuickShow");
  Run(1);
  EXPECT_EQ(recorder->Functions(), std::vector<std::string>{"Started:QuickShow"});
}

// Start must still come before end although no time lies between them. The second argument of
// OnStart and OnEnd arrives as the event's integer parameter.
TEST_F(AnimatorTest, AZeroLengthClipFiresBothEventsInOneFrame) {
  Animator* a = Make();
  a->AddClip(
      AnimationClip("QuickShow", 0).OnStart("StateChangeAnimationStarted", 1).OnEnd("StateChangeAnimationEnded", 1));
  a->SetTrigger("QuickShow");
  Run(1);
  ASSERT_EQ(recorder->entries.size(), 2u);
  EXPECT_EQ(recorder->entries[0].function, "StateChangeAnimationStarted");
  EXPECT_EQ(recorder->entries[1].function, "StateChangeAnimationEnded");
  EXPECT_EQ(recorder->entries[1].value, 1);
  EXPECT_EQ(recorder->entries[0].frame, recorder->entries[1].frame);
  EXPECT_FALSE(a->IsPlaying());
}

TEST_F(AnimatorTest, AnUnknownTriggerDoesNothing) {
  Animator* a = Make();
  a->AddClip(AnimationClip("Show", 1.0f).OnEnd("Ended"));
  a->SetTrigger("Show");
  Run(5);
  // The message about an unknown trigger is a debug one, so debug logging is on just around the
  // call. The switch is static and would otherwise stay on for later tests.
  Log::SetDebugEnabled(true);
  LogCapture capture;
  a->SetTrigger("Shwo");
  Log::SetDebugEnabled(false);
  // With the 5 frames before, this passes the 61 that Show needs, proving that the misspelt
  // trigger did not stop it.
  Run(70);
  EXPECT_TRUE(capture.Contains("Shwo"));
  EXPECT_EQ(a->CurrentClip(), "Show");
  EXPECT_EQ(recorder->Functions(), std::vector<std::string>{"Ended:Show"});
}

TEST_F(AnimatorTest, TracksMoveScaleAndSwitchObjects) {
  Animator* a = Make();
  GameObject* child = GameObject::Create("Title", &object->transform);
  // Starts switched off so that the clip's Active(true) has something to change.
  child->SetActive(false);
  // Tracks after Child("Title") act on that child, those before it on the animator's own object.
  // The last key lies exactly on the clip's end and must still be applied.
  a->AddClip(AnimationClip("Show", 1.0f)
                 .Scale(Vec3(0, 0, 0), Vec3(2, 2, 2))
                 .Position(Vec3(0, -4, 0), Vec3(0, 0, 0), Ease::OutQuad)
                 .Child("Title")
                 .Active(true)
                 .ActiveAt(1.0f, false));
  a->SetTrigger("Show");
  // The starting frame already applies the values for time 0.
  Run(1);
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_EQ(object->transform.LocalScale(), Vec3(0, 0, 0));
  // Half way: the scale is 0 + 2 * 0.5 = 1, and OutQuad gives 0.75, so y is -4 * 0.25 = -1.
  Run(30);
  EXPECT_NEAR(object->transform.LocalScale().x, 1.0f, 0.02f);
  EXPECT_NEAR(object->transform.LocalPosition().y, -4 * (1 - Evaluate(Ease::OutQuad, 0.5f)), 0.05f);
  // The end values are compared exactly: a finished clip must land on its last keys, not near
  // them.
  Run(30);
  EXPECT_EQ(object->transform.LocalScale(), Vec3(2, 2, 2));
  EXPECT_EQ(object->transform.LocalPosition(), Vec3(0, 0, 0));
  EXPECT_FALSE(child->ActiveSelf());
}

// The object goes inactive at 0.1 s, the moment the end event is due. The event must still reach
// the Recorder, which sits on that same inactive object.
TEST_F(AnimatorTest, AClipCanSwitchItsOwnObjectOffAndStillEnds) {
  Animator* a = Make();
  a->AddClip(AnimationClip("Hide", 0.1f).ActiveAt(0.1f, false).OnEnd("Hidden"));
  a->SetTrigger("Hide");
  Run(10);
  EXPECT_FALSE(object->ActiveSelf());
  EXPECT_EQ(recorder->Functions(), std::vector<std::string>{"Hidden:Hide"});
}

TEST_F(AnimatorTest, ColourAndAlphaReachMaterialsAndLabelsOfChildren) {
  Animator* a = Make();
  MaterialPtr shared = Material::Create("Panel", Color(0.2f, 0.4f, 0.6f, 1));
  auto* renderer = object->AddComponent<MeshRenderer>();
  renderer->Set(MeshPrimitives::Quad(), shared);
  GameObject* text = GameObject::Create("Text", &object->transform);
  auto* label = text->AddComponent<TextLabel>();
  label->SetColor(Color(1, 1, 1, 1));
  // Alpha must leave red, green and blue alone, and IncludeChildren carries the fade to the label
  // on the child object.
  a->AddClip(AnimationClip("FadeOut", 0.5f).Alpha(1, 0).IncludeChildren());
  a->SetTrigger("FadeOut");
  Run(40);
  EXPECT_NEAR(renderer->GetMaterial()->GetColor().a, 0, 1e-5);
  EXPECT_EQ(renderer->GetMaterial()->GetColor().WithAlpha(1), Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_NEAR(label->GetColor().a, 0, 1e-5);
  EXPECT_EQ(shared->GetColor().a, 1) << "other renderers sharing the material keep it";
}

TEST_F(AnimatorTest, RelativePulsesKeepTheLaidOutScaleWhenInterrupted) {
  Animator* a = Make();
  object->transform.SetLocalScale({3, 3, 1});
  // The final true makes the keys factors of the laid-out scale: 3 * 0.8 = 2.4 at the lowest point
  // and 3 * 1 at the end.
  a->AddClip(AnimationClip("ButtonClick", 0.3f)
                 .Keys(TrackProperty::Scale,
                       {{0, {1, 1, 1, 0}, Ease::Linear},
                        {0.1f, {0.8f, 0.8f, 1, 0}, Ease::OutQuad},
                        {0.3f, {1, 1, 1, 0}, Ease::OutBack}},
                       true));
  a->SetTrigger("ButtonClick");
  Run(6);
  EXPECT_LT(object->transform.LocalScale().x, 3.0f);
  // The scale is below 3 at this moment. If the new pulse took it as its base, the object would
  // end up smaller after each interrupted click.
  a->SetTrigger("ButtonClick");  // pressed again mid-pulse
  Run(40);
  EXPECT_EQ(object->transform.LocalScale(), Vec3(3, 3, 1));
}

TEST_F(AnimatorTest, EntryClipPlaysWhenEnabledAndWaitingTriggersWin) {
  GameObject* o = GameObject::Create("Fade");
  // Inactive before the Animator is added, so the entry clip has to wait for SetActive(true).
  o->SetActive(false);
  auto* rec = o->AddComponent<Recorder>();
  auto* a = o->AddComponent<Animator>();
  a->AddClip(AnimationClip("FadeIn", 0.2f).OnEnd("OnFadeInComplete"));
  a->AddClip(AnimationClip("FadeOut", 0.2f).OnEnd("OnFadeOutComplete"));
  a->SetEntryClip("FadeIn");
  o->SetActive(true);
  Run(15);
  EXPECT_EQ(rec->Functions(), std::vector<std::string>{"OnFadeInComplete:FadeIn"});
  o->SetActive(false);
  // A trigger set on an inactive object is held, not dropped: 20 frames bring no event. Once the
  // object is active again it plays in place of the entry clip.
  a->SetTrigger("FadeOut");
  Run(20);
  EXPECT_EQ(rec->entries.size(), 1u);
  o->SetActive(true);
  Run(15);
  EXPECT_EQ(rec->entries.back().function, "OnFadeOutComplete");
}

TEST_F(AnimatorTest, NamedHandlersAndMissingReceivers) {
  Animator* a = Make();
  int fadeIns = 0;
  a->SetReceiver("OnFadeInComplete", [&](const AnimationEvent& e) {
    EXPECT_EQ(e.clipName, "FadeIn");
    ++fadeIns;
  });
  // Both end events of the one clip are sent. The first has a named handler; the second has none
  // and the Recorder refuses it, so only that one is warned about.
  a->AddClip(AnimationClip("FadeIn", 0).OnEnd("OnFadeInComplete").OnEnd("Unhandled"));
  LogCapture capture(LogLevel::Warning);
  a->SetTrigger("FadeIn");
  Run(1);
  EXPECT_EQ(fadeIns, 1);
  EXPECT_TRUE(capture.Contains("Unhandled"));
  EXPECT_FALSE(capture.Contains("OnFadeInComplete"));
}

// The trigger is set while the dialog's start event is being delivered, inside the animation step,
// and that same step must still pick it up.
TEST_F(AnimatorTest, ATriggerSetByAReceiverStartsInTheSameFrame) {
  Animator* dialog = Make("Dialog");
  GameObject* fadeObject = GameObject::Create("Fade");
  auto* fadeRecorder = fadeObject->AddComponent<Recorder>();
  auto* fade = fadeObject->AddComponent<Animator>();
  fade->AddClip(AnimationClip("Show", 0.2f).OnStart("FadeStarted"));
  dialog->AddClip(AnimationClip("Show", 0.2f).OnStart("DialogAnimationStarted"));
  recorder->also = [&](const AnimationEvent& e) {
    if (e.function == "DialogAnimationStarted") fade->SetTrigger("Show");
  };
  dialog->SetTrigger("Show");
  Run(1);
  ASSERT_EQ(fadeRecorder->entries.size(), 1u);
  EXPECT_EQ(fadeRecorder->entries[0].frame, recorder->entries[0].frame);
}

// The exception must stop at the animator: it becomes an error in the log, and the clip plays on
// to its end event.
TEST_F(AnimatorTest, AnErrorInAReceiverIsLoggedAndTheClipGoesOn) {
  Animator* a = Make();
  a->AddClip(AnimationClip("Show", 0.1f).OnStart("Boom").OnEnd("Ended"));
  recorder->also = [](const AnimationEvent& e) {
    if (e.function == "Boom") throw Error("bad receiver");
  };
  LogCapture capture(LogLevel::Error);
  a->SetTrigger("Show");
  Run(10);
  EXPECT_TRUE(capture.Contains("bad receiver"));
  EXPECT_EQ(recorder->entries.back().function, "Ended");
}

TEST_F(AnimatorTest, LoopingClipsRepeatTheirEvents) {
  Animator* a = Make();
  a->AddClip(AnimationClip("Blink", 0.25f).Loop().OnStart("On"));
  a->SetTrigger("Blink");
  // A round takes 15 frames, so the start event comes 1 + 60 / 15 = 5 times.
  Run(61);  // about one second: rounds at 0, 0.25, 0.5, 0.75, 1.0
  EXPECT_EQ(recorder->entries.size(), 5u);
  EXPECT_TRUE(a->IsPlaying());
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Relies on Step being the last enumerator; a curve added after it would not be tested.
  for (int e = 0; e <= static_cast<int>(Ease::Step); ++e) {
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-5) << e;
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-5) << e;
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 2), 1, 1e-5) << "clamped " << e;
  }
  EXPECT_NEAR(Evaluate(Ease::InQuad, 0.5f), 0.25f, 1e-6);
  EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots
  EXPECT_EQ(Evaluate(Ease::Step, 0.99f), 0);
}

}  // namespace
}  // namespace mr
