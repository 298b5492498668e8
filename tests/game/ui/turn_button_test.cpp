/*
 * Tests a TurnButton on a hand-built object: the colour switch made by SetEnable, the tap
 * callback, and the blocking of input while a click clip plays. MakeButton joins root, face,
 * colours and callback, and the tests call OnTap directly, with no input system between. Each test
 * creates its engine or harness before the button. The tests that involve the input blocker start
 * a GameHarness and hand the GameManager's own blocker to the button, so both see the same
 * blocking state.
 */
#include "game/ui/turn_button.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/game_manager.h"
#include "game/test_support.h"

namespace mr {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

const Color ON{1, 0.8f, 0.1f, 1};
const Color OFF{0.3f, 0.3f, 0.3f, 0.5f};

/// A button whose face has three materials: "Face" twice (the last one is coloured) and "Rim".
ui::TurnButton* MakeButton(int* taps) {
  GameObject* root = GameObject::Create("TurnButton");
  GameObject* face = GameObject::Create("Face", &root->transform);
  auto* renderer = face->AddComponent<MeshRenderer>();
  renderer->SetMesh(MeshPrimitives::Quad());
  // "FaceOld" also starts with "Face", so a search that stopped at the first match would colour
  // index 0 instead of index 2.
  renderer->SetSharedMaterials({Material::Create("FaceOld", Color::White()), Material::Create("Rim", Color::Black()),
                                Material::Create("Face", Color::White())});
  auto* button = root->AddComponent<ui::TurnButton>();
  button->enableColor = ON;
  button->disableColor = OFF;
  button->enableStateObjects.emplace_back(face);
  button->materialNames.push_back("Face");
  // Captures the pointer, not the count, so the caller's counter must outlive every tap on the
  // button.
  button->callback = [taps] { ++*taps; };
  return button;
}

// The index follows the order in MakeButton: 0 is "FaceOld", 1 is "Rim", 2 is "Face".
Color ColourOf(ui::TurnButton* button, size_t material) {
  return button->enableStateObjects[0]->GetComponent<MeshRenderer>()->Materials()[material]->GetColor();
}

TEST(TurnButton, DisablingBeforeTheFirstFrameAlreadyColoursTheLastMatchingMaterial) {
  Engine engine;
  int taps = 0;
  ui::TurnButton* button = MakeButton(&taps);
  // No frame has run yet, so the colour must come from this call itself; the frame run below must
  // not bring the enabled state back.
  button->SetEnable(false);
  EXPECT_EQ(ColourOf(button, 2), OFF);
  EXPECT_EQ(ColourOf(button, 0), Color::White()) << "an earlier match is not the one coloured";
  EXPECT_EQ(ColourOf(button, 1), Color::Black());
  engine.RunFrame(FRAME);
  EXPECT_FALSE(button->IsEnable());
  EXPECT_EQ(ColourOf(button, 2), OFF);
  button->SetEnable(true);
  EXPECT_EQ(ColourOf(button, 2), ON);
}

TEST(TurnButton, ATapCallsBackOnlyWhileEnabled) {
  Engine engine;
  int taps = 0;
  ui::TurnButton* button = MakeButton(&taps);
  engine.RunFrame(FRAME);
  button->OnTap();
  EXPECT_EQ(taps, 1);
  button->SetEnable(false);
  button->OnTap();
  EXPECT_EQ(taps, 1);
}

TEST(TurnButton, WithAClickClipTheButtonWaitsForItsEndAndBlocksOtherTaps) {
  test::TempDir save;
  test::GameHarness harness(save.path);
  harness.engine->AddSystem(std::make_unique<AnimationSystem>());
  harness.Start();
  ASSERT_NE(GameManager::instance, nullptr);
  // Without belateCallback the count is 1 right at the tap; with it the count stays 0 until the
  // clip ends.
  for (bool belate : {false, true}) {
    int taps = 0;
    ui::TurnButton* button = MakeButton(&taps);
    button->inputBlocker = GameManager::instance->inputBlocker;
    button->belateCallback = belate;
    auto* animator = button->GetGameObject()->AddComponent<Animator>();
    animator->AddClip(
        AnimationClip("ButtonClick", 0.2f).OnStart("ButtonClickAnimationStarted").OnEnd("ButtonClickAnimationEnded"));
    harness.RunFrames(1);
    button->OnTap();
    EXPECT_EQ(taps, belate ? 0 : 1);
    EXPECT_TRUE(button->IsClicked());
    EXPECT_TRUE(GameManager::instance->IsInputBlocked());
    button->OnTap();  // during the clip
    // 0.3 s outlasts the 0.2 s clip. A total of 1 shows that the second tap was dropped, not
    // queued for later.
    harness.RunSeconds(0.3f);
    EXPECT_EQ(taps, 1) << (belate ? "after the clip" : "at the tap");
    EXPECT_FALSE(button->IsClicked());
    EXPECT_FALSE(GameManager::instance->IsInputBlocked());
  }
}

TEST(TurnButton, ATapWhileAnotherControlBlocksInputIsIgnored) {
  test::TempDir save;
  test::GameHarness harness(save.path);
  harness.Start();
  int taps = 0;
  ui::TurnButton* button = MakeButton(&taps);
  button->inputBlocker = GameManager::instance->inputBlocker;
  harness.RunFrames(1);
  GameObject* other = GameObject::Create("Dialog");
  GameManager::instance->SetBlockInput(other, true);
  button->OnTap();
  EXPECT_EQ(taps, 0);
  // Lifted for the same object that set the block; the button then works at once, so the ignored
  // tap left nothing behind.
  GameManager::instance->SetBlockInput(other, false);
  button->OnTap();
  EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace mr
