/*
 * Drives a camera rig frame by frame through an Engine and checks where the camera stands, which
 * marker is current and which events were raised. The fixture installs the engine systems, puts
 * the camera and its switcher on one object and records the event indices. Tests of the rig add
 * markers in visiting order before StartSwitcher, then move by index, by the automatic tour or by
 * an injected tap. The last test covers the target follower and the orbit without the rig.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/engine_systems.h"
#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "game/level_play/camera_followers.h"
#include "game/level_play/camera_position.h"
#include "game/level_play/camera_position_switcher.h"
#include "support/vec_expect.h"

namespace mr {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

class CameraRigTest : public ::testing::Test {
 protected:
  CameraRigTest() {
    InstallEngineSystems(engine);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    camera = cameraObject->AddComponent<Camera>();
    rig = cameraObject->AddComponent<CameraPositionSwitcher>();
    // Recording the indices in order lets a test check which events came, and also that none did.
    rig->AutomaticModeStopped.Subscribe([this](int i) { stopped.push_back(i); });
    rig->CamPositionSwitched.Subscribe([this](int i) { switched.push_back(i); });
  }
  CameraPosition* Marker(const Vec3& at, CameraSwitchMethod method = CameraSwitchMethod::Jump, float duration = 0,
                         float stay = 1) {
    GameObject* o = GameObject::Create("Marker" + std::to_string(rig->camPositions.size()));
    o->transform.SetPosition(at);
    auto* p = o->AddComponent<CameraPosition>();
    p->switchMethodToNext = method;
    p->switchDuration = duration;
    p->stayingTime = stay;
    // The count is read before the marker is added, so it is still this marker's index: the first
    // gets 0.1 and the second 0.2, which tells whose settings the camera took.
    p->nearClipPlane = 0.1f * static_cast<float>(rig->camPositions.size() + 1);
    rig->AddCameraPosition(p);
    return p;
  }
  void RunSeconds(float seconds) {
    // Adding 0.5 rounds to the nearest frame count, so 1.4 seconds is 84 frames even if the float
    // division lands just under.
    for (int i = 0, n = static_cast<int>(seconds / FRAME + 0.5f); i < n; ++i)
      engine.RunFrame(FRAME);
  }
  /// Runs until the camera stands at the point; the game time it took, or -1.
  float SecondsUntilAt(const Vec3& at, float limit) {
    float start = Time::GameTime();
    while (Time::GameTime() - start < limit) {
      engine.RunFrame(FRAME);
      if ((rig->GetTransform().Position() - at).Magnitude() < 1e-3f) return Time::GameTime() - start;
    }
    return -1;
  }
  Vec3 CameraAt() const { return rig->GetTransform().Position(); }

  Engine engine;
  Camera* camera;
  CameraPositionSwitcher* rig;
  std::vector<int> stopped, switched;
};

TEST_F(CameraRigTest, ALerpOfTwoSecondsArrivesInTwoSecondsAndAFiveSecondPauseDelaysItByFive) {
  // The method and duration of a move belong to the marker being left, so the second marker needs
  // none.
  Marker({0, 10, 0}, CameraSwitchMethod::Lerp, 2);
  Marker({20, 10, 0});
  rig->StartSwitcher();
  engine.RunFrame(FRAME);
  rig->SwitchToCamIndex(1);
  // The margin of 0.04 is a little over two frames of 1/60 second.
  EXPECT_NEAR(SecondsUntilAt({20, 10, 0}, 3), 2.0f, 0.04f);
  EXPECT_EQ(switched, std::vector<int>{1});
  EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.2f);

  // Back to the first marker for a second run, which is paused half way.
  rig->ResetSwicher();
  rig->SwitchToCamIndex(1);
  RunSeconds(1);
  float x = CameraAt().x;
  EXPECT_NEAR(x, 10, 0.4f);  // half way
  rig->Pause();
  RunSeconds(5);
  EXPECT_FLOAT_EQ(CameraAt().x, x);  // stands still while paused
  rig->Resume();
  // Half of the two-second move was done before the pause, so one second remains; the five paused
  // seconds must not count.
  EXPECT_NEAR(SecondsUntilAt({20, 10, 0}, 3), 1.0f, 0.04f);
}

TEST_F(CameraRigTest, ALerpOfNoDurationJumpsAndTheCameraFollowsItsMarker) {
  Marker({0, 0, 0}, CameraSwitchMethod::Lerp, 0);
  CameraPosition* far = Marker({50, 0, 0});
  rig->StartSwitcher();
  rig->SwitchToCamIndex(1);
  EXPECT_EQ(rig->GetCurrentCamIndex(), 1);
  engine.RunFrame(FRAME);
  ExpectNear(CameraAt(), Vec3(50, 0, 0));
  far->GetTransform().SetPosition({60, 5, 0});
  engine.RunFrame(FRAME);
  ExpectNear(CameraAt(), Vec3(60, 5, 0));
}

TEST_F(CameraRigTest, TheAutomaticTourVisitsEachMarkerForItsStayingTimeThenEndsOrStartsOver) {
  for (int i = 0; i < 3; ++i)
    Marker({10.0f * static_cast<float>(i), 0, 0});
  rig->switchType = CameraPositionSwitcher::SwitchType::Automatic;
  rig->StartSwitcher();
  std::vector<int> visited{rig->GetCurrentCamIndex()};
  float ended = -1;
  // 300 frames are 5 seconds, enough to outlast three stays of 1 second.
  for (int f = 0; f < 300; ++f) {
    engine.RunFrame(FRAME);
    if (rig->GetCurrentCamIndex() != visited.back()) visited.push_back(rig->GetCurrentCamIndex());
    // Only the first frame without a running routine is kept, since the loop goes on past the end
    // of the tour.
    if (ended < 0 && !engine.Routines().IsRunning(rig->switcher)) ended = Time::GameTime();
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
  EXPECT_NEAR(ended, 3.0f, 0.1f);

  rig->circulation = CameraPositionSwitcher::Circulation::On;
  rig->StartSwitcher();
  visited = {0};
  // 250 frames are about 4.2 seconds, which ends the run inside the fifth stay: three markers,
  // then 0 and 1 again.
  for (int f = 0; f < 250; ++f) {
    engine.RunFrame(FRAME);
    if (rig->GetCurrentCamIndex() != visited.back()) visited.push_back(rig->GetCurrentCamIndex());
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(CameraRigTest, AStopMarkerEndsTheTourAfterItsHoldAndTheCameraKeepsTrackingIt) {
  Marker({0, 0, 0});
  CameraPosition* last = Marker({10, 0, 0}, CameraSwitchMethod::Jump, 0, 0.5f);
  last->stopAutomaticMode = true;
  Marker({20, 0, 0});
  rig->switchType = CameraPositionSwitcher::SwitchType::Automatic;
  rig->StartSwitcher();
  // The stays of 1 and 0.5 seconds end at 1.5, so the event must be absent at 1.4 and present at
  // 1.6.
  RunSeconds(1.4f);
  EXPECT_TRUE(stopped.empty());
  RunSeconds(0.2f);
  EXPECT_EQ(stopped, std::vector<int>{1});
  RunSeconds(2);
  EXPECT_EQ(rig->GetCurrentCamIndex(), 1);
  last->GetTransform().SetPosition({12, 3, 0});
  engine.RunFrame(FRAME);
  ExpectNear(CameraAt(), Vec3(12, 3, 0));
  EXPECT_TRUE(switched.empty());  // the tour raises no switch events
}

TEST_F(CameraRigTest, SwitchingToTheCurrentIndexWithAJumpRaisesTheSwitchWithThatIndex) {
  Marker({0, 0, 0});
  Marker({5, 0, 0});
  rig->StartSwitcher();
  rig->SwitchToCamIndex(0);
  EXPECT_EQ(switched, std::vector<int>{0});
  // With two markers, 2 is the first index out of range.
  EXPECT_THROW(rig->SwitchToCamIndex(2), Error);
}

TEST_F(CameraRigTest, PauseAndResumeMustAlternate) {
  Marker({0, 0, 0});
  rig->StartSwitcher();
  try {
    rig->Resume();
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "cannot resume.");
  }
  rig->Pause();
  try {
    rig->Pause();
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "already paused.");
  }
  EXPECT_TRUE(rig->isPaused);
}

TEST_F(CameraRigTest, AnOffsetMarkerFollowsItsTargetWithItsOwnRotationAndAPlacedOneHasNoOffsetPosition) {
  GameObject* car = GameObject::Create("Car");
  car->transform.SetPosition({3, 0, 4});
  CameraPosition* placed = Marker({0, 0, 0});
  engine.BeginHeldBuild();  // the fields are set before its creation callback, as in a scene
  GameObject* o = GameObject::Create("Behind");
  auto* behind = o->AddComponent<CameraPosition>();
  behind->offsetMode = true;
  behind->offsetTarget = car;
  behind->offset = {0, 5, -8};
  behind->initialRotation = {30, 0, 0};
  engine.EndHeldBuild();
  rig->AddCameraPosition(behind);
  try {
    placed->offsetPosition();
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "not offset mode.");
  }
  rig->StartSwitcher();
  rig->SwitchToCamIndex(1);
  // Compares directions, not quaternions, because q and -q are the same rotation.
  ExpectNear(rig->GetTransform().Rotation() * Vec3::Forward(), Quat::Euler(30, 0, 0) * Vec3::Forward());
  // The car has no rotation, so the offset simply adds: (3, 0, 14) + (0, 5, -8) = (3, 5, 6).
  car->transform.SetPosition({3, 0, 14});
  engine.RunFrame(FRAME);
  ExpectNear(CameraAt(), Vec3(3, 5, 6));
}

TEST_F(CameraRigTest, ManualModeStepsOnAPressAndWrapsOnlyWithCirculation) {
  Marker({0, 0, 0});
  Marker({10, 0, 0});
  rig->StartSwitcher();
  InputSystem* input = engine.GetSystem<InputSystem>();
  auto press = [&] {
    input->InjectTap(1, 1);
    engine.RunFrame(FRAME);
    engine.RunFrame(FRAME);
  };
  press();
  EXPECT_EQ(rig->GetCurrentCamIndex(), 1);
  press();
  EXPECT_EQ(rig->GetCurrentCamIndex(), 1);  // circulation off: stays at the last
  rig->circulation = CameraPositionSwitcher::Circulation::On;
  // From 1 this wraps to 0; a tap counted in both of the frames that a press runs would end on 1
  // again.
  press();
  EXPECT_EQ(rig->GetCurrentCamIndex(), 0);
  // Steps by a tap raise no switch event, unlike a call to SwitchToCamIndex.
  EXPECT_TRUE(switched.empty());
}

TEST_F(CameraRigTest, FollowersKeepTheirOffsetAndTheOrbitTurnsAboutTheTarget) {
  GameObject* target = GameObject::Create("Target");
  target->transform.SetPosition({1, 0, 1});
  auto* follower = GameObject::Create("Follower")->AddComponent<TargetFollower>();
  follower->targetObject = target;
  follower->offset = {0, 2, 0};
  auto* orbit = GameObject::Create("Orbit")->AddComponent<OrbitScript>();
  orbit->targetObject = target;
  orbit->speed = 90;
  // Starts 10 units from the target. At 90 degrees a second, one second turns the offset (0, 0,
  // 10) into (10, 0, 0), which puts the orbit at (11, 0, 1).
  orbit->GetTransform().SetPosition({1, 0, 11});
  RunSeconds(1);
  ExpectNear(follower->GetTransform().Position(), Vec3(1, 2, 1));
  ExpectNear(orbit->GetTransform().Position(), Vec3(11, 0, 1), 0.05f);  // a quarter turn about up
}

}  // namespace
}  // namespace mr
