// A small screen UI for the UI framework's tests: a perspective UI camera at z = -10 looking
// along +z, a screen object at the origin with its layout roots, and helpers that build layout
// nodes and UI objects of known natural sizes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "game/ui/camera_setting.h"
#include "game/ui/layout_manager.h"
#include "game/ui/layout_object.h"
#include "game/ui/linear_layout.h"
#include "game/ui/screen_layout.h"

namespace mr::ui::test {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Device::SetScreenSize(1920, 1080);
    engine = std::make_unique<Engine>();
    GameObject* cameraObject = GameObject::Create("UICamera");
    cameraObject->transform.SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(60);
    screenObject = GameObject::Create("Screen");
    screen = screenObject->AddComponent<ScreenLayout>();
    screen->layoutCamera = camera;
  }
  void TearDown() override {
    engine.reset();
    Device::SetScreenSize(1280, 720);
  }

  /// A setting whose frustum and pixel size are given outright, for exact numbers.
  std::shared_ptr<CameraSetting> Setting(const Rect& frustum, float pixelSize) {
    auto setting = CameraSetting::Create(*camera, 10, 1920, 1080);
    for (Rect& f : setting->frustum)
      f = frustum;
    setting->pixelSize = pixelSize;
    return setting;
  }

  LayoutManager* Root(const std::string& name, LayoutOrientation stack = LayoutOrientation::vertical,
                      SCREEN_ORIENTATION orientation = SCREEN_ORIENTATION::Landscape) {
    GameObject* o = GameObject::Create(name, &screenObject->transform);
    auto* root = o->AddComponent<LayoutManager>();
    root->layoutOrientation = stack;
    root->screenOrientation = orientation;
    lastRoot = root;
    return root;
  }
  LinearLayout* Linear(const std::string& name, Component* parent, LayoutOrientation stack,
                       LayoutSize width = LayoutSize::wrapContents, LayoutSize height = LayoutSize::wrapContents) {
    GameObject* o = GameObject::Create(name, &parent->GetTransform());
    auto* layout = o->AddComponent<LinearLayout>();
    layout->layoutOrientation = stack;
    layout->layoutWidth = width;
    layout->layoutHeight = height;
    return layout;
  }
  LayoutObject* Leaf(const std::string& name, Component* parent, GameObject* object,
                     LayoutSize width = LayoutSize::wrapContents, LayoutSize height = LayoutSize::wrapContents) {
    GameObject* o = GameObject::Create(name, &parent->GetTransform());
    auto* leaf = o->AddComponent<LayoutObject>();
    leaf->layoutObject = object;
    leaf->layoutWidth = width;
    leaf->layoutHeight = height;
    return leaf;
  }
  /// A spacer of fixed pixels.
  LayoutObject* Spacer(const std::string& name, Component* parent, float width, float height) {
    LayoutObject* leaf = Leaf(name, parent, nullptr, LayoutSize::fixedPixels, LayoutSize::fixedPixels);
    leaf->isDummy = true;
    leaf->fixedWidth = width;
    leaf->fixedHeight = height;
    return leaf;
  }
  /// A UI object (a child of the screen) whose natural size is width x height: a holder with a
  /// quad scaled to that size below it.
  GameObject* Box(const std::string& name, float width, float height) {
    GameObject* holder = GameObject::Create(name, &screenObject->transform);
    GameObject* quad = GameObject::Create(name + "Quad", &holder->transform);
    quad->transform.SetLocalScale({width, height, 1});
    quad->AddComponent<MeshRenderer>()->SetMesh(MeshPrimitives::Quad());
    return holder;
  }

  std::unique_ptr<Engine> engine;
  Camera* camera = nullptr;
  GameObject* screenObject = nullptr;
  ScreenLayout* screen = nullptr;
  /// The root Root() made last.
  LayoutManager* lastRoot = nullptr;
};

inline void ExpectRect(const Rect& actual, const Rect& expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.width, expected.width, eps);
  EXPECT_NEAR(actual.height, expected.height, eps);
}

}  // namespace mr::ui::test
