/*
 * Drives the input system from injected events to the taps and key states that game code sees. A
 * test queues pointer or key events with the Inject calls, runs Frame so that the system handles
 * them, then reads a TapCounter or the static Input functions. Nothing is visible before that
 * frame, and a state such as "pressed" lasts for one frame only, so the order of injecting,
 * running and checking matters. Taps are resolved through cameras and colliders, which the fixture
 * sets up.
 */
#include "engine/input/input_system.h"

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"

namespace mr {
namespace {

// Stands in for a button's behaviour: taps goes up by one for each OnTap it receives, so a test
// can tell a missed tap from a doubled one.
class TapCounter : public Behaviour {
 public:
  int taps = 0;
  void OnTap() override { ++taps; }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixes the pixel coordinates of the tests: (640, 360) is the middle of the screen, where the
    // camera looks straight at objects with x and y of 0.
    Device::SetScreenSize(1280, 720);
    // The engine takes ownership of the system; input is a plain pointer that is good for as long
    // as the engine lives.
    input = engine.AddSystem(std::make_unique<InputSystem>());
    GameObject* w = GameObject::Create("Main Camera");
    w->SetTag("MainCamera");
    w->transform.SetPosition({0, 0, -10});
    world = w->AddComponent<Camera>();
    // The UI layer is left out, so an object on it can be tapped only after AddUiCamera.
    world->SetCullingMask(Layers::EVERYTHING & ~Layers::Mask(Layers::UI));
  }
  // Adds a camera that draws the UI layer alone, at a depth above the world camera's. It is not
  // part of SetUp because some tests need the UI layer to be drawn by no camera.
  Camera* AddUiCamera() {
    GameObject* u = GameObject::Create("UICamera");
    u->SetTag("UICamera");
    u->transform.SetPosition({0, 0, -100});
    Camera* c = u->AddComponent<Camera>();
    c->SetDepth(10);
    c->SetCullingMask(Layers::Mask(Layers::UI));
    return c;
  }
  // Builds an object that can be tapped: a box collider to be hit and a TapCounter to be told. The
  // default box is thin in depth, so the z of the position decides which of two is in front.
  TapCounter* Button(const std::string& name, const Vec3& position, int layer = Layers::DEFAULT,
                     const Vec3& size = {2, 2, 0.2f}) {
    GameObject* o = GameObject::Create(name);
    o->SetLayer(layer);
    o->transform.SetPosition(position);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o->AddComponent<TapCounter>();
  }
  void Frame() { engine.RunFrame(1.0f / 60); }
  Engine engine;
  InputSystem* input = nullptr;
  Camera* world = nullptr;
};

TEST_F(InputTest, ATapReachesTheFrontMostOfTwoOverlappingObjects) {
  // The one behind is created first. From the camera at z = -10 it is 15 away and the front one
  // 12.
  TapCounter* back = Button("Back", {0, 0, 5});
  TapCounter* front = Button("Front", {0, 0, 2});
  input->InjectTap(640, 360);
  Frame();
  EXPECT_EQ(front->taps, 1);
  EXPECT_EQ(back->taps, 0);
  EXPECT_EQ(input->Pick({640, 360, 0}).object, front->GetGameObject());
}

TEST_F(InputTest, TheUiCameraIsTestedBeforeTheWorldCamera) {
  AddUiCamera();
  // The world object is nearer to its camera than the UI button is to the UI camera.
  TapCounter* ground = Button("Ground", {0, 0, -5});
  TapCounter* ui = Button("TurnLeft", {0, 0, 0}, Layers::UI);
  input->InjectTap(640, 360);
  Frame();
  EXPECT_EQ(ui->taps, 1);
  EXPECT_EQ(ground->taps, 0);
  // Where the UI has nothing, the world camera decides.
  ui->GetGameObject()->SetActive(false);
  input->InjectTap(640, 360);
  Frame();
  EXPECT_EQ(ground->taps, 1);
}

TEST_F(InputTest, PressOnOneObjectAndReleaseOnAnotherIsNoTap) {
  TapCounter* left = Button("Left", {-3, 0, 0});
  TapCounter* right = Button("Right", {3, 0, 0});
  Vec3 l = world->WorldToScreenPoint({-3, 0, 0}), r = world->WorldToScreenPoint({3, 0, 0});
  input->InjectPointerDown(l.x, l.y);
  Frame();
  // Move and release arrive in one frame, so the release is judged where the pointer is by then,
  // not where it was pressed.
  input->InjectPointerMove(r.x, r.y);
  input->InjectPointerUp(r.x, r.y);
  Frame();
  EXPECT_EQ(left->taps, 0);
  EXPECT_EQ(right->taps, 0);
  // Press and release on the same object over several frames is a tap.
  input->InjectPointerDown(l.x, l.y);
  Frame();
  Frame();
  // The release is 3 pixels off the press; what counts is that both hit the same object.
  input->InjectPointerUp(l.x + 3, l.y);
  Frame();
  EXPECT_EQ(left->taps, 1);
}

TEST_F(InputTest, OnlyTappableCollidersOfActiveObjectsOnDrawnLayersTakeTaps) {
  struct Case {
    const char* what;
    std::function<void(TapCounter*)> spoil;
  };
  // Each case takes away one condition from a button that would otherwise get the tap. "layer not
  // drawn" works because this test adds no UI camera.
  const Case cases[] = {
      {"not tappable", [](TapCounter* t) { t->GetGameObject()->GetComponent<BoxCollider>()->SetTappable(false); }},
      {"collider disabled", [](TapCounter* t) { t->GetGameObject()->GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"inactive", [](TapCounter* t) { t->GetGameObject()->SetActive(false); }},
      {"ignore raycast", [](TapCounter* t) { t->GetGameObject()->SetLayer(Layers::IGNORE_RAYCAST); }},
      {"layer not drawn", [](TapCounter* t) { t->GetGameObject()->SetLayer(Layers::UI); }},
      {"behaviour disabled", [](TapCounter* t) { t->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    TapCounter* t = Button(c.what, {0, 0, 0});
    c.spoil(t);
    input->InjectTap(640, 360);
    Frame();
    EXPECT_EQ(t->taps, 0) << c.what;
    // The cases share one spot, so the old button has to go, and a frame has to pass, before the
    // next is placed there.
    Destroy(t->GetGameObject());
    Frame();
  }
}

TEST_F(InputTest, RotatedCollidersAreHitWhereTheyAre) {
  // A long thin box turned 90 degrees about up covers x = 0 only in depth, so a point to its
  // right misses it.
  TapCounter* bar = Button("Bar", {0, 0, 0}, Layers::DEFAULT, {6, 1, 0.2f});
  // The box reaches 3 to each side, so x = 2.5 hits it. Turned by 90 degrees it reaches only 0.1
  // in x, and the second tap has to leave the count at 1.
  Vec3 side = world->WorldToScreenPoint({2.5f, 0, 0});
  input->InjectTap(side.x, side.y);
  Frame();
  EXPECT_EQ(bar->taps, 1);
  bar->GetGameObject()->transform.SetEulerAngles({0, 90, 0});
  input->InjectTap(side.x, side.y);
  Frame();
  EXPECT_EQ(bar->taps, 1);
}

TEST_F(InputTest, InjectTapOnGoesThroughPicking) {
  AddUiCamera();
  TapCounter* start = Button("StartButton", {4, -2, 0}, Layers::UI);
  EXPECT_TRUE(input->InjectTapOn("StartButton"));
  Frame();
  EXPECT_EQ(start->taps, 1);
  // Covered by a panel in front, the panel takes the tap.
  TapCounter* panel = Button("Panel", {4, -2, -5}, Layers::UI, {20, 20, 0.1f});
  // True means that a tap was injected at the object's place on the screen, not that the object
  // received it. The panel at z = -5 is nearer to the UI camera and gets it.
  EXPECT_TRUE(input->InjectTapOn(start->GetGameObject()));
  Frame();
  EXPECT_EQ(start->taps, 1);
  EXPECT_EQ(panel->taps, 1);
  EXPECT_FALSE(input->InjectTapOn("NoSuchButton"));
  GameObject* plain = GameObject::Create("NoCollider");
  // An object without a collider offers no point to tap, so nothing is injected.
  EXPECT_FALSE(input->InjectTapOn(plain));
}

TEST_F(InputTest, TheTapPointOfAnObjectIsWhereAPointerTapsIt) {
  AddUiCamera();
  TapCounter* start = Button("StartButton", {4, -2, 0}, Layers::UI);
  std::optional<Vec3> point = input->TapPointOf(start->GetGameObject());
  // The point is in screen pixels, ready for Pick and the pointer calls. It is empty for an object
  // out of view, an inactive one or null.
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ(input->Pick(*point).object, start->GetGameObject());
  input->InjectPointerDown(point->x, point->y);
  input->InjectPointerUp(point->x, point->y);
  Frame();
  EXPECT_EQ(start->taps, 1);

  TapCounter* away = Button("FarRight", {400, 0, 0});  // beside the world camera's view
  EXPECT_FALSE(input->TapPointOf(away->GetGameObject()).has_value());
  start->GetGameObject()->SetActive(false);
  EXPECT_FALSE(input->TapPointOf(start->GetGameObject()).has_value());
  EXPECT_FALSE(input->TapPointOf(nullptr).has_value());
}

TEST_F(InputTest, PointerStateIsPerFrame) {
  input->InjectPointerDown(100, 200);
  Frame();
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_TRUE(Input::GetPointer());
  EXPECT_EQ(Input::PointerPosition(), Vec3(100, 200, 0));
  // The second frame has no new event: the press is over as an event, while the pointer still
  // counts as held.
  Frame();
  EXPECT_FALSE(Input::GetPointerDown());
  EXPECT_TRUE(Input::GetPointer());
  input->InjectPointerUp(110, 200);
  Frame();
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_FALSE(Input::GetPointer());
  // A tap is a press and a release within the same frame, so both are reported together.
  input->InjectTap(5, 5);
  Frame();
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_TRUE(Input::GetPointerUp());
}

TEST_F(InputTest, KeysAreHeldPressedAndReleased) {
  // Unlike a pointer tap, a key press is spread over two frames: down and held in the first,
  // released in the next. Code that polls GetKey therefore sees it for one frame.
  input->InjectKeyPress(Key::Left);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Left));
  EXPECT_TRUE(Input::GetKey(Key::Left));
  EXPECT_FALSE(Input::GetKeyDown(Key::Right));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Left));
  EXPECT_TRUE(Input::GetKeyUp(Key::Left));
  EXPECT_FALSE(Input::GetKey(Key::Left));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(Key::Left));
}

TEST_F(InputTest, EscapeAndThePhonesBackAreTheBackKey) {
  input->InjectKeyDown(Key::Escape);
  Frame();
  EXPECT_TRUE(Input::BackPressed());
  Frame();
  EXPECT_FALSE(Input::BackPressed());  // held, not pressed again
  input->InjectKeyUp(Key::Escape);
  // Escape is released in this same frame, so the back press seen next comes from InjectBack. It
  // needs no matching release and is over one frame later.
  input->InjectBack();
  Frame();
  EXPECT_TRUE(Input::BackPressed());
  Frame();
  EXPECT_FALSE(Input::BackPressed());
}

// With an engine but no InputSystem, the Input functions answer false instead of failing, so game
// code can run without input.
TEST(InputWithoutSystemTest, ReadsNothing) {
  Engine engine;
  EXPECT_FALSE(Input::GetPointerDown());
  EXPECT_FALSE(Input::BackPressed());
  EXPECT_FALSE(Input::GetKey(Key::Space));
  EXPECT_EQ(KeyName(Key::Escape), std::string("Escape"));
  // A value outside the enum has to give a name too, not read past the known ones.
  EXPECT_EQ(KeyName(static_cast<Key>(999)), std::string("Unknown"));
}

}  // namespace
}  // namespace mr
