/*
 * Feeds written input scripts to a real engine and checks which objects get the taps, when key
 * presses arrive, what is logged for a missing target and how a recording sets the frame times. In
 * each frame BeginFrame comes first: it hands over the events that are due and returns the step
 * that RunFrame must then be given. Taps go by way of the camera to the box colliders and end in
 * OnTap.
 */
#include "engine/app/input_replay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"

namespace mr {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct TapCounter : Behaviour {
  int taps = 0;
  void OnTap() override { ++taps; }
};

// Stores the game time of each frame in which the key went down, so a test can check the timing as
// well as the count.
struct KeyWatcher : Behaviour {
  std::vector<float> pressedAt;
  void Update() override {
    if (Input::GetKeyDown(Key::Left)) pressedAt.push_back(Engine::Current().GameTime());
  }
};

class ScriptedInputTest : public ::testing::Test {
 protected:
  // The camera stands at z = -10 and the boxes at positive z, so of two boxes in line the one with
  // the smaller z is in front.
  ScriptedInputTest() {
    Device::SetScreenSize(1280, 720);
    engine.AddSystem(std::make_unique<InputSystem>());
    GameObject* c = GameObject::Create("Main Camera");
    c->transform.SetPosition({0, 0, -10});
    c->AddComponent<Camera>();
  }
  TapCounter* Box(const std::string& name, const Vec3& at) {
    GameObject* o = GameObject::Create(name);
    o->transform.SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize({2, 2, 0.2f});
    return o->AddComponent<TapCounter>();
  }
  /// Runs the script's frames for `seconds` of game time.
  void Play(const std::string& text, float seconds) {
    ScriptedInput script(InputScript::Parse(text, "test.txt"));
    // Adding 0.5 rounds to the nearest frame; without it a quotient such as 59.99 would be cut to
    // 59.
    for (int i = 0, n = static_cast<int>(seconds / FRAME + 0.5f); i < n; ++i) {
      engine.RunFrame(script.BeginFrame(engine, FRAME));
    }
  }
  Engine engine;
};

// Cover hides Button from the camera and takes its tap. Aside spans x from 4 to 6, clear of
// Cover's -1 to 1, and gets its own.
TEST_F(ScriptedInputTest, ATapByNameGoesThroughTheCamerasSoWhateverCoversTheObjectTakesIt) {
  TapCounter* button = Box("Button", {0, 0, 5});
  TapCounter* cover = Box("Cover", {0, 0, 2});
  TapCounter* aside = Box("Aside", {5, 0, 2});
  Play("0.5 tap Button\n0.6 tap Aside\n", 1);
  EXPECT_EQ(button->taps, 0);
  EXPECT_EQ(cover->taps, 1);
  EXPECT_EQ(aside->taps, 1);
}

TEST_F(ScriptedInputTest, ANameThatIsNotThereWhenItsTimeComesIsAnErrorWithItsLine) {
  Box("Button", {0, 0, 5})->GetGameObject()->SetActive(false);
  LogCapture log(LogLevel::Error);
  Play("# nothing to tap\n0.25 tap Button\n0.5 tap Nobody\n", 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains("input line 2: at 0.25 s there is no visible, tappable object \"Button\""));
  EXPECT_TRUE(log.Contains("input line 3"));
}

TEST_F(ScriptedInputTest, EventsArriveInTheFirstFrameThatReachesTheirTime) {
  auto* keys = GameObject::Create("Keys")->AddComponent<KeyWatcher>();
  // Frame 30 is at 0.5 s and frame 31 at about 0.517 s, so 0.51 s waits for the latter. Presses in
  // neighbouring frames must count as two.
  Play("0.5 key Left\n0.51 key Left\n", 1);
  ASSERT_EQ(keys->pressedAt.size(), 2u);
  EXPECT_NEAR(keys->pressedAt[0], 0.5f, 1e-4f);
  EXPECT_NEAR(keys->pressedAt[1], 0.5f + FRAME, 1e-4f);  // the first frame at or past 0.51 s
}

TEST_F(ScriptedInputTest, ARecordingGivesItsOwnFrameTimesAndBuildSlices) {
  ScriptedInput script(
      InputScript::Parse("0.02 frame 0.02\n0.02 screen 640 480\n0.05 frame 0.03\n0.05 build 2\n"
                         "0.06 frame 0.01\n",
                         "rec.txt"));
  ASSERT_TRUE(script.DrivesFrames());
  int w = 0, h = 0;
  // The recorded size is available before any frame has run.
  EXPECT_TRUE(script.InitialScreen(w, h));
  EXPECT_EQ(w, 640);
  std::vector<float> times;
  while (!script.FramesDone()) {
    // The recorded step is returned in place of FRAME.
    float dt = script.BeginFrame(engine, FRAME);
    times.push_back(dt);
    engine.RunFrame(dt);
  }
  EXPECT_EQ(times, (std::vector<float>{0.02f, 0.03f, 0.01f}));
  EXPECT_EQ(Device::ScreenWidth(), 640);
  EXPECT_NEAR(engine.GameTime(), 0.06f, 1e-6f);
}

}  // namespace
}  // namespace mr
