// A headless engine for the widgets' tests: input, animation and a UI camera at z = -10 looking
// along +z, so that taps go through the engine's own input (InjectTapOn, then a frame) and click
// clips play on the fixed clock. Helpers build widgets of known parts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "game/ui/back_key.h"
#include "game/ui/input_blocker.h"

namespace mr::ui::test {

class WidgetFixture : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;
  /// Seconds of the click clips these tests give their buttons.
  static constexpr float CLICK = 0.2f;

  void SetUp() override {
    Device::SetScreenSize(1280, 720);
    BackKey::Reset();
    engine = std::make_unique<Engine>();
    input = engine->AddSystem(std::make_unique<InputSystem>());
    engine->AddSystem(std::make_unique<AnimationSystem>());
    GameObject* c = GameObject::Create("UICamera");
    c->transform.SetPosition({0, 0, -10});
    camera = c->AddComponent<Camera>();
    camera->SetFieldOfView(60);
    camera->SetCullingMask(Layers::Mask(Layers::UI));
    blocker = std::make_shared<InputBlocker>();
  }
  void TearDown() override {
    engine.reset();
    BackKey::Reset();
  }

  /// A tappable UI object at x (on the plane z = 0) with a component of type T.
  template <class T>
  T* Widget(const std::string& name, float x, bool clip) {
    GameObject* o = GameObject::Create(name);
    o->SetLayer(Layers::UI);
    o->transform.SetPosition({x, 0, 0});
    o->AddComponent<BoxCollider>()->SetSize({1, 1, 0.2f});
    if (clip) {
      o->AddComponent<Animator>()->AddClip(AnimationClip("ButtonClick", CLICK)
                                               .OnStart("ButtonClickAnimationStarted")
                                               .OnEnd("ButtonClickAnimationEnded"));
    }
    T* widget = o->AddComponent<T>();
    widget->buttonName = name;
    widget->inputBlocker = blocker;
    return widget;
  }
  /// A child of parent (or a root object) with a quad and materials of these names (all white).
  GameObject* Part(GameObject* parent, const std::string& name, const std::vector<std::string>& materials) {
    GameObject* o = GameObject::Create(name, parent ? &parent->transform : nullptr);
    o->SetLayer(Layers::UI);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(MeshPrimitives::Quad());
    std::vector<MaterialPtr> shared;
    for (const std::string& m : materials)
      shared.push_back(Material::Create(m, Color::White()));
    r->SetSharedMaterials(shared);
    return o;
  }

  /// A tap on the object through the engine's input, and the frame that delivers it.
  void Tap(GameObject* object) {
    ASSERT_TRUE(input->InjectTapOn(object)) << object->Name() << " cannot be tapped";
    Frame();
  }
  void Tap(Component* c) { Tap(c->GetGameObject()); }
  void Back() {
    input->InjectBack();
    Frame();
  }
  void Frame() { engine->RunFrame(FRAME); }
  void Seconds(float s) {
    for (int i = 0, n = static_cast<int>(s / FRAME + 0.5f); i < n; ++i)
      Frame();
  }

  std::unique_ptr<Engine> engine;
  InputSystem* input = nullptr;
  Camera* camera = nullptr;
  std::shared_ptr<InputBlocker> blocker;
};

}  // namespace mr::ui::test
