/*
 * Checks how a camera maps between world, viewport and screen space, and how cameras are looked up
 * and ordered. The fixture fixes the screen at 1280 by 720, so expected pixels can be worked out
 * by hand. Tests place cameras through MakeCamera, adjust their settings, then compare projected
 * points, the inverse mappings or the static lookups with known values.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"

namespace mr {
namespace {

// GoogleTest builds a new fixture, and so a new engine, for each test. The lookup tests rely on
// this: they expect no camera to be left over from an earlier test.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Device::SetScreenSize(1280, 720); }
  Camera* MakeCamera(const Vec3& position, const Vec3& euler, const std::string& tag = "Untagged") {
    GameObject* o = GameObject::Create("Camera");
    o->SetTag(tag);
    o->transform.SetPosition(position);
    o->transform.SetEulerAngles(euler);
    return o->AddComponent<Camera>();
  }
  Engine engine;
};

TEST_F(CameraTest, PointsToTheRightAndAboveLandRightAndHigherOnTheScreen) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  Vec3 centre = cam->WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 640, 1e-3);
  EXPECT_NEAR(centre.y, 360, 1e-3);
  EXPECT_NEAR(centre.z, 10, 1e-4);
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 640);
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 360);
}

TEST_F(CameraTest, TurningRightAboutUpLooksAlongPlusX) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 90, 0});
  // After the 90 degree turn, world +x is straight ahead, so this point lands mid-screen with its
  // 10 units as depth.
  Vec3 s = cam->WorldToScreenPoint({10, 0, 0});
  EXPECT_NEAR(s.x, 640, 1e-2);
  EXPECT_NEAR(s.z, 10, 1e-4);
  // The same turn takes the camera's right (+x) to world -z.
  EXPECT_GT(cam->WorldToScreenPoint({10, 0, -1}).x, 640);
}

TEST_F(CameraTest, WorldToScreenAndScreenRayRoundTrip) {
  struct Case {
    Vec3 position, euler;
    bool orthographic;
  };
  const Case cases[] = {{{0, 0, -10}, {0, 0, 0}, false},
                        {{3, 12, -7}, {55, 30, 0}, false},
                        {{-4, 2, 5}, {10, 200, 15}, false},
                        {{0, 40, 0}, {90, 0, 0}, true},
                        {{2, 5, -3}, {30, -45, 0}, true}};
  const Vec3 points[] = {{0, 0, 0}, {1.5f, -2, 3}, {-3, 1, 8}, {4, 0.5f, -1}};
  for (const Case& c : cases) {
    Camera* cam = MakeCamera(c.position, c.euler);
    cam->SetOrthographic(c.orthographic);
    cam->SetOrthographicSize(12);
    for (const Vec3& p : points) {
      Vec3 screen = cam->WorldToScreenPoint(p);
      // Points at or before the near plane are outside the view, where the checks below, such as
      // the ray leading forward to the point, need not hold.
      if (screen.z <= cam->NearClipPlane()) continue;
      Vec3 back = cam->ScreenToWorldPoint(screen);
      EXPECT_NEAR(back.x, p.x, 1e-3);
      EXPECT_NEAR(back.y, p.y, 1e-3);
      EXPECT_NEAR(back.z, p.z, 1e-3);
      Ray ray = cam->ScreenPointToRay(screen);
      Vec3 toPoint = p - ray.origin;
      // With a unit direction this is the distance to the ray's closest approach, so the last
      // check measures how far the ray misses the point.
      float along = Vec3::Dot(toPoint, ray.direction);
      EXPECT_GT(along, 0);
      EXPECT_NEAR((ray.GetPoint(along) - p).Magnitude(), 0, 2e-3) << "camera at " << c.position.x;
    }
    Destroy(cam->GetGameObject());
  }
}

TEST_F(CameraTest, OrthographicViewSizeFollowsSizeAndAspect) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(5);
  // The orthographic size is half the view's height: 5 up and 5 * 1280 / 720, about 8.89, to the
  // side reach the screen's corner.
  float halfWidth = 5.0f * 1280 / 720;
  Vec3 corner = cam->WorldToScreenPoint({halfWidth, 5, 10});
  EXPECT_NEAR(corner.x, 1280, 1e-2);
  EXPECT_NEAR(corner.y, 720, 1e-2);
  Vec3 topLeft = cam->ViewportToWorldPoint({0, 1, 3});
  EXPECT_NEAR(topLeft.x, -halfWidth, 1e-4);
  EXPECT_NEAR(topLeft.y, 5, 1e-4);
  // Distance does not change an orthographic view's size.
  EXPECT_NEAR(cam->WorldToScreenPoint({halfWidth, 5, 500}).x, 1280, 1e-2);
}

TEST_F(CameraTest, PerspectiveViewHeightAtADistance) {
  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  cam->SetFieldOfView(90);
  // The z given is distance from the camera, so 10 from a camera at z = -10 lands on world z = 0.
  Vec3 top = cam->ViewportToWorldPoint({0.5f, 1, 10});
  EXPECT_NEAR(top.y, 10, 1e-4);  // tan(45) * 10
  EXPECT_NEAR(top.z, 0, 1e-4);
}

TEST_F(CameraTest, ViewportRectGivesPixelRectAndAspect) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  // The rectangle is in fractions of the screen: 0.75 * 1280 = 960 for x, 0.25 * 1280 = 320 wide
  // and 0.25 * 720 = 180 high.
  cam->SetRect({0.75f, 0.0f, 0.25f, 0.25f});
  ScreenRect r = cam->PixelRect();
  EXPECT_FLOAT_EQ(r.x, 960);
  EXPECT_FLOAT_EQ(r.width, 320);
  EXPECT_FLOAT_EQ(r.height, 180);
  EXPECT_NEAR(cam->Aspect(), 320.0f / 180.0f, 1e-5);
  // Screen points count from the whole screen's corner, not the rectangle's: 960 + 320 / 2 = 1120
  // across and 180 / 2 = 90 up.
  Vec3 centre = cam->WorldToScreenPoint({0, 0, 5});
  EXPECT_NEAR(centre.x, 1120, 1e-2);
  EXPECT_NEAR(centre.y, 90, 1e-2);
  cam->SetAspect(1);
  EXPECT_FLOAT_EQ(cam->Aspect(), 1);
  cam->ResetAspect();
  EXPECT_NEAR(cam->Aspect(), 320.0f / 180.0f, 1e-5);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  // An untagged camera is no fallback, even when it is the only one.
  Camera* other = MakeCamera({}, {});
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* main = MakeCamera({}, {}, "MainCamera");
  EXPECT_EQ(Camera::Main(), main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  main->SetEnabled(true);
  main->GetGameObject()->SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  main->GetGameObject()->SetActive(true);
  EXPECT_EQ(Camera::Main(), main);
  (void)other;
}

TEST_F(CameraTest, AllCamerasAreInDepthOrder) {
  // Created as 10, -1, 2, so neither creation order nor its reverse would pass; the lowest depth
  // comes first.
  Camera* ui = MakeCamera({}, {});
  ui->SetDepth(10);
  Camera* world = MakeCamera({}, {});
  world->SetDepth(-1);
  Camera* map = MakeCamera({}, {});
  map->SetDepth(2);
  std::vector<Camera*> all = Camera::AllCameras();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], world);
  EXPECT_EQ(all[1], map);
  EXPECT_EQ(all[2], ui);
}

}  // namespace
}  // namespace mr
