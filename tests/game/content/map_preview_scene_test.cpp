/*
 * Loads the map preview scene into an engine with input and rendering added, then checks how
 * cheaply it draws a large map, how its views advance, and what it shows when the map name leads
 * nowhere. Load passes the name through the launch options, loads the scene and runs three frames,
 * so a test starts from a scene that has already been drawn. The tests then read the scene object,
 * the last recorded frame and the engine's summary values. Launch options are static, so TearDown
 * clears them to keep one test's map out of the next.
 */
#include "game/content/scenes/map_preview_scene.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/platform/device.h"
#include "engine/platform/launch_options.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/text_label.h"
#include "game/level/item.h"
#include "game/map/level_map.h"

namespace mr {
namespace {

constexpr float FRAME = 1.0f / 60;

class MapPreviewSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Device::SetScreenSize(1280, 720);
    input = engine.AddSystem(std::make_unique<InputSystem>());
    render = engine.AddSystem(std::make_unique<RenderSystem>());
    RegisterMapPreviewScene(engine);
  }
  void TearDown() override { LaunchOptions::Clear(); }

  // The option must be set before the scene loads, since the scene takes its map name from there.
  // The result is null when no preview object exists, so callers assert it first.
  MapPreviewScene* Load(const std::string& map) {
    LaunchOptions::Set("map", map);
    engine.LoadScene("MapPreview");
    for (int i = 0; i < 3; ++i) {
      engine.RunFrame(FRAME);
    }
    return FindObjectOfType<MapPreviewScene>();
  }
  // Matches by camera address and gives null when the camera has no view in the last frame. The
  // pointer refers to that frame's data, so read it before running another frame.
  const CameraView* ViewOf(const Camera* camera) const {
    for (const CameraView& v : render->LastFrame().cameras) {
      if (v.camera == camera) return &v;
    }
    return nullptr;
  }
  std::string Summary(const std::string& key) const {
    for (const auto& [k, v] : engine.SummaryValues()) {
      if (k == key) return v;
    }
    return "";
  }

  Engine engine;
  InputSystem* input = nullptr;
  RenderSystem* render = nullptr;
};

TEST_F(MapPreviewSceneTest, TheLargestMapWithItsItemsDrawsInAFewDozenCalls) {
  MapPreviewScene* scene = Load("DesertMap_04.csv");
  ASSERT_NE(nullptr, scene);
  ASSERT_NE(nullptr, scene->Map());
  EXPECT_EQ("DesertMap_04.csv", Summary("map"));
  EXPECT_EQ("1600", Summary("cells"));

  std::set<ItemType> kinds;
  for (Item* item : FindObjectsOfType<Item>()) {
    kinds.insert(item->itemType);
  }
  EXPECT_EQ((std::set<ItemType>{ItemType::EndPoint, ItemType::Gold, ItemType::Banana, ItemType::Key, ItemType::Diamond,
                                ItemType::Coin}),
            kinds);

  // From above the whole town is in view: well over a thousand objects, a few dozen draws.
  const CameraView* world = ViewOf(scene->WorldCamera());
  ASSERT_NE(nullptr, world);
  uint32_t instances = 0;
  // One command can draw many instances of a mesh, and only mesh commands index into the batches.
  // More than 1200 instances in at most 40 commands means over 30 per command on average, which
  // fails if batching breaks up.
  for (const DrawCommand& c : world->commands) {
    if (c.kind == DrawKind::Mesh) instances += render->LastFrame().batches[c.index].instanceCount;
  }
  EXPECT_GT(instances, 1200u);
  EXPECT_LE(world->commands.size(), 40u);
  EXPECT_GE(world->commands.size(), 20u);
  const CameraView* mini = ViewOf(scene->MiniMapCamera());
  ASSERT_NE(nullptr, mini);
  EXPECT_LE(mini->commands.size(), 10u);
  EXPECT_GT(mini->commands.size(), 2u);
}

TEST_F(MapPreviewSceneTest, ViewsTakeTurnsOnTheirOwnAndOnSpace) {
  MapPreviewScene* scene = Load("DesertMap_01.csv");
  ASSERT_NE(nullptr, scene);
  ASSERT_GE(scene->Views().size(), 2u);
  EXPECT_EQ(0u, scene->CurrentView());
  Camera* camera = scene->WorldCamera();
  Vec3 top = camera->GetTransform().Position();
  // High over the middle of the map.
  EXPECT_GT(top.y, 40.0f);

  input->InjectKeyPress(Key::Space);
  for (int i = 0; i < 60; ++i) {
    engine.RunFrame(FRAME);
  }
  EXPECT_EQ(1u, scene->CurrentView());
  // At the chase camera's height behind the first start point, looking down its road.
  const StartPoint& start = scene->Map()->startPoints[0];
  Vec3 cell = scene->Map()->GetMapCellPosition(start.mapCoords);
  Vec3 at = camera->GetTransform().Position();
  EXPECT_NEAR(5.0f, at.y, 0.01f);
  // The dot product measures how far the start cell lies ahead of the camera along the road.
  // Heading +z with the cell at z 10 and the camera at z 4, it is 6; a camera past the cell would
  // give a negative number.
  EXPECT_NEAR(6.0f, Vec3::Dot(cell - at, start.direction), 0.01f);
  EXPECT_GT(Vec3::Dot(camera->GetTransform().Forward(), start.direction), 0.8f);
  EXPECT_LT(camera->GetTransform().Forward().y, 0.0f);
  auto* label = GameObject::Find("ViewLabel")->GetComponent<TextLabel>();
  EXPECT_NE(std::string::npos, label->Text().find("DesertMap_01.csv"));
  EXPECT_NE(std::string::npos, label->Text().find("chase view"));
  // The crossing ahead shows the zone a car arriving along the road would turn in.
  ASSERT_NE(nullptr, scene->Map()->GetTurningPointCellAhead(start.direction, start.mapCoords));
  EXPECT_EQ(1u, GameObject::FindGameObjectsWithTag("TurnZone").size());
  EXPECT_EQ(1u, GameObject::FindGameObjectsWithTag("NotTurnZone").size());

  // Left alone, the preview moves on after holding the view.
  int frames = static_cast<int>(scene->holdTime / FRAME) + 5;
  // The cast drops a part frame, so five extra frames carry the count past the hold. A hold of 4
  // seconds would give about 240 frames plus 5.
  for (int i = 0; i < frames; ++i) {
    engine.RunFrame(FRAME);
  }
  EXPECT_EQ(2u, scene->CurrentView());
  EXPECT_NE(std::string::npos, label->Text().find("top view"));
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("TurnZone").empty());
}

TEST_F(MapPreviewSceneTest, AMissingMapIsReportedOnScreenNotACrash) {
  MapPreviewScene* scene = Load("NoSuchMap.csv");
  ASSERT_NE(nullptr, scene);
  EXPECT_EQ(nullptr, scene->Map());
  auto* label = GameObject::Find("ViewLabel")->GetComponent<TextLabel>();
  EXPECT_NE(std::string::npos, label->Text().find("NoSuchMap.csv"));
  // Frames go on running with a null map, so per-frame scene code that needs a map would fail
  // here.
  for (int i = 0; i < 10; ++i) {
    engine.RunFrame(FRAME);
  }
}

}  // namespace
}  // namespace mr
