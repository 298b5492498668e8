// The camera's view in both orientations, screen layouts with their states and clips, the
// screen listener, and the host that lays every screen out again when the screen turns or
// resizes, with the layout self-check it reports.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/render/text_label.h"
#include "game/ui/camera_settings.h"
#include "game/ui/layout_self_check.h"
#include "game/ui/screen_layout_host.h"
#include "game/ui/screen_orientation_listener.h"
#include "game/ui/utility.h"
#include "support/vec_expect.h"
#include "ui_fixture.h"

namespace mr::ui {
namespace {

using test::ExpectRect;
constexpr float FRAME = 1.0f / 60.0f;
const int P = Index(SCREEN_ORIENTATION::Portrait), L = Index(SCREEN_ORIENTATION::Landscape);

class ScreenLayoutTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    engine->AddSystem(std::make_unique<AnimationSystem>());
  }
  /// "Show", "QuickShow" and "Hide" clips that call the screen's receivers.
  Animator* GiveClips(GameObject* object) {
    auto* animator = object->AddComponent<Animator>();
    animator->AddClip(AnimationClip("Show", 0.2f)
                          .Active(true)
                          .OnStart("StateChangeAnimationStarted", 1)
                          .OnEnd("StateChangeAnimationEnded", 1));
    animator->AddClip(AnimationClip("QuickShow", 0)
                          .Active(true)
                          .OnStart("StateChangeAnimationStarted", 1)
                          .OnEnd("StateChangeAnimationEnded", 1));
    animator->AddClip(
        AnimationClip("Hide", 0.2f).OnStart("StateChangeAnimationStarted", 2).OnEnd("StateChangeAnimationEnded", 2));
    return animator;
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5f); ++i)
      engine->RunFrame(FRAME);
  }
};

TEST_F(ScreenLayoutTest, ASettingSeesTheScreenHeldWideAndTurnedAQuarterTurn) {
  // 1920 x 1080, 60 degrees, distance 10; a scene that starts upright gets the same view.
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1080, 1920}}) {
    SCOPED_TRACE(w);
    auto s = CameraSetting::Create(*camera, 10, w, h);
    EXPECT_NEAR(s->aspect[P], 0.5625f, 1e-4);
    EXPECT_NEAR(s->aspect[L], 1.7778f, 1e-4);
    EXPECT_NEAR(s->frustum[L].height, 11.547f, 1e-3);
    EXPECT_NEAR(s->frustum[L].width, 20.528f, 1e-3);
    EXPECT_NEAR(s->pixelSize, 0.010692f, 1e-6);
    EXPECT_NEAR(s->frustum[P].height, 20.528f, 1e-3);
    EXPECT_NEAR(s->frustum[P].width, 11.547f, 1e-3);
    EXPECT_NEAR(s->frustum[P].x, -11.547f / 2, 1e-3);
    EXPECT_NEAR(s->FOV[L], 60, 1e-4);
    EXPECT_NEAR(s->FOV[P], Utility::GetFieldOfView(20.528f, 10), 1e-3);
    ExpectNear(s->offset, {0, 0, 0});
  }
  // The distance defaults to the camera's distance from z = 0; the offset is the camera's x, y.
  camera->GetTransform().SetPosition({3, 1000, -8});
  auto s = CameraSetting::Create(*camera);
  EXPECT_NEAR(s->distance(), 8, 1e-5);
  ExpectNear(s->positionOffset(), {3, 1000, 0});
  EXPECT_EQ(s->GetCameraSetting(8), s);
  auto near = s->GetCameraSetting(4);
  EXPECT_NE(near, s);
  EXPECT_NEAR(near->frustum[L].height, s->frustum[L].height / 2, 1e-4);
  EXPECT_NEAR(near->pixelSize, s->pixelSize / 2, 1e-6);

  // An orthographic camera turns its rectangle too, so a portrait tree has room to lay out in.
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);
  auto o = CameraSetting::Create(*camera, 10, 1280, 720);
  ExpectRect(o->frustum[L], {-80.0f / 9, 5, 160.0f / 9, 10});
  ExpectRect(o->frustum[P], {-5, 80.0f / 9, 10, 160.0f / 9});
  EXPECT_NEAR(o->pixelSize, 10.0f / 720, 1e-6);
  EXPECT_EQ(o->FOV[L], 0);
}

TEST_F(ScreenLayoutTest, ShowAndHideChangeTheStateWhenTheirClipsEnd) {
  Animator* animator = GiveClips(screenObject);
  std::vector<ScreenLayoutState> seen;
  screen->ScreenLayoutStateChanged.Subscribe([&](ScreenLayout* s, ScreenLayoutState state) {
    EXPECT_EQ(s, screen);
    seen.push_back(state);
  });
  screen->Hide();  // not shown yet: nothing happens
  EXPECT_EQ(animator->PendingTrigger(), "");
  screen->Show(true);
  EXPECT_EQ(animator->PendingTrigger(), "Show");
  engine->RunFrame(FRAME);
  EXPECT_EQ(screen->screenLayoutState, ScreenLayoutState::Ready) << "the state changes when the clip ends";
  Run(0.3f);
  EXPECT_EQ(screen->screenLayoutState, ScreenLayoutState::Shown);
  screen->Show(true);  // already shown: nothing happens
  screen->Show(false);
  EXPECT_EQ(animator->PendingTrigger(), "");
  screen->Hide();
  Run(0.3f);
  EXPECT_EQ(screen->screenLayoutState, ScreenLayoutState::Hidden);
  screen->Show(false);
  engine->RunFrame(FRAME);
  EXPECT_EQ(animator->CurrentClip(), "QuickShow");
  EXPECT_EQ(screen->screenLayoutState, ScreenLayoutState::Shown);
  EXPECT_EQ(seen, (std::vector<ScreenLayoutState>{ScreenLayoutState::Shown, ScreenLayoutState::Hidden,
                                                  ScreenLayoutState::Shown}));
}

TEST_F(ScreenLayoutTest, HideAndDestroyDestroysAShownScreenOnlyWhenItsHideClipEnds) {
  GiveClips(screenObject);
  screen->HideAndDestroy();  // not shown: only marked
  Run(0.3f);
  ASSERT_TRUE(Ref<GameObject>(screenObject));
  EXPECT_TRUE(screen->shouldDestroyAfterHide);

  Ref<GameObject> handle(screenObject);
  screen->Show(false);
  Run(0.1f);
  screen->HideAndDestroy();
  Run(0.1f);
  EXPECT_TRUE(handle) << "still hiding";
  Run(0.2f);
  EXPECT_FALSE(handle);
}

TEST_F(ScreenLayoutTest, WithoutAnAnimationControllerTheStateChangesAtOnce) {
  screen->Show(true);
  EXPECT_EQ(screen->screenLayoutState, ScreenLayoutState::Shown);
  screen->Hide();
  EXPECT_EQ(screen->screenLayoutState, ScreenLayoutState::Hidden);
}

TEST_F(ScreenLayoutTest, AScreenPreparesBothOrientationsAndAppliesOne) {
  GameObject* box = Box("Box", 1, 1);
  LayoutManager* wide = Root("Wide", LayoutOrientation::horizontal, SCREEN_ORIENTATION::Landscape);
  wide->horizontalAlign = LayoutHorizontalAlignment::right;
  Leaf("WideBox", wide, box);
  LayoutManager* tall = Root("Tall", LayoutOrientation::vertical, SCREEN_ORIENTATION::Portrait);
  tall->verticalAlign = LayoutVerticalAlignment::bottom;
  Leaf("TallBox", tall, box);
  // A switched-off branch is not a root of the screen.
  GameObject* off = GameObject::Create("Off", &screenObject->transform);
  off->SetActive(false);
  GameObject::Create("Unused", &off->transform)->AddComponent<LayoutManager>();

  auto setting = CameraSetting::Create(*camera, 10, 1920, 1080);
  screen->PrepareLayout(SCREEN_ORIENTATION::Landscape, setting);
  ASSERT_EQ(screen->landscapeLayouts.size(), 1u);
  ASSERT_EQ(screen->portraitLayouts.size(), 1u);
  EXPECT_TRUE(wide->isLayoutPrepared && tall->isLayoutPrepared);
  screen->UpdateLayout(SCREEN_ORIENTATION::Landscape);
  Rect fl = setting->frustum[L], fp = setting->frustum[P];
  ExpectNear(box->transform.LocalPosition(), {fl.Right() - 0.5f, fl.y - 0.5f, 0});
  screen->ScreenOrientationChanged(SCREEN_ORIENTATION::Portrait);
  EXPECT_EQ(screen->screenOrientation, SCREEN_ORIENTATION::Portrait);
  ExpectNear(box->transform.LocalPosition(), {fp.x + 0.5f, fp.Bottom() + 0.5f, 0});
  // A size change alone re-applies what was measured.
  box->transform.SetLocalPosition({0, 0, 0});
  screen->ScreenSizeChanged(SCREEN_ORIENTATION::Landscape, {1600, 900});
  ExpectNear(box->transform.LocalPosition(), {fl.Right() - 0.5f, fl.y - 0.5f, 0});
}

TEST_F(ScreenLayoutTest, TheListenerReportsOneTurnThenSizeChanges) {
  Device::SetScreenSize(1280, 720);
  GameObject* o = GameObject::Create("Listener");
  auto* listener = o->AddComponent<ScreenOrientationListener>();
  std::vector<SCREEN_ORIENTATION> turns;
  std::vector<Vec2i> sizes;
  listener->ScreenOrientationChanged.Subscribe([&](SCREEN_ORIENTATION orientation) { turns.push_back(orientation); });
  listener->ScreenSizeChanged.Subscribe([&](SCREEN_ORIENTATION, Vec2i size) { sizes.push_back(size); });
  EXPECT_EQ(listener->screenOrientation, SCREEN_ORIENTATION::Landscape);
  Device::SetScreenSize(720, 1280);  // before the listener started: not watched yet
  EXPECT_TRUE(turns.empty());
  Device::SetScreenSize(1280, 720);
  engine->RunFrame(FRAME);
  Device::SetScreenSize(720, 1280);
  Device::SetScreenSize(720, 1280);
  EXPECT_EQ(turns, std::vector<SCREEN_ORIENTATION>{SCREEN_ORIENTATION::Portrait});
  Device::SetScreenSize(800, 1280);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0], Vec2i(800, 1280));
  EXPECT_EQ(listener->screenSize, Vec2i(800, 1280));
  // A square counts as upright.
  Device::SetScreenSize(1000, 1000);
  EXPECT_EQ(sizes.size(), 2u);
  EXPECT_EQ(turns.size(), 1u);
}

TEST(CameraSettingsRecord, MovesBothCamerasAndGivesThemAnOrientationsFieldsOfView) {
  Engine engine;
  auto* main = GameObject::Create("Main")->AddComponent<Camera>();
  auto* ui = GameObject::Create("Ui")->AddComponent<Camera>();
  CameraSettings settings(main, ui, {0, 5, -5}, {0, 0, -10});
  EXPECT_EQ(settings.uiCameraFOV[0], 0);
  settings.mainCameraFOV[P] = 70;
  settings.uiCameraFOV[P] = 90;
  settings.mainCameraFOV[L] = 50;
  settings.uiCameraFOV[L] = 60;
  settings.InitializeFOVs(SCREEN_ORIENTATION::Portrait, {1, 2, 3}, {4, 5, 6});
  ExpectNear(main->GetTransform().Position(), {1, 2, 3});
  ExpectNear(ui->GetTransform().Position(), {4, 5, 6});
  EXPECT_EQ(main->FieldOfView(), 70);
  EXPECT_EQ(ui->FieldOfView(), 90);
  settings.UpdateFOVs(SCREEN_ORIENTATION::Landscape);
  EXPECT_EQ(main->FieldOfView(), 50);
  EXPECT_EQ(ui->FieldOfView(), 60);
  ExpectNear(ui->GetTransform().Position(), {4, 5, 6});
}

/// A screen with a button at the bottom right when wide and at the bottom centre when upright,
/// and a title at the top centre both ways, hosted as a scene would host it.
class LiveRotationTest : public ScreenLayoutTest {
 protected:
  void SetUp() override {
    ScreenLayoutTest::SetUp();
    Device::SetScreenSize(1280, 720);
    GiveClips(screenObject);
    button = Box("Button", 1, 1);
    title = Box("Title", 4, 1);
    for (SCREEN_ORIENTATION o : {SCREEN_ORIENTATION::Landscape, SCREEN_ORIENTATION::Portrait}) {
      std::string tag = ToString(o);
      LayoutManager* top = Root("Top" + tag, LayoutOrientation::vertical, o);
      LinearLayout* bar = Linear("Bar" + tag, top, LayoutOrientation::horizontal, LayoutSize::matchParent);
      Leaf("TitleLeaf" + tag, bar, title);
      LayoutManager* bottom = Root("Bottom" + tag, LayoutOrientation::vertical, o);
      bottom->verticalAlign = LayoutVerticalAlignment::bottom;
      LinearLayout* row = Linear("Row" + tag, bottom, LayoutOrientation::horizontal, LayoutSize::matchParent);
      row->horizontalAlign =
          o == SCREEN_ORIENTATION::Landscape ? LayoutHorizontalAlignment::right : LayoutHorizontalAlignment::center;
      LayoutObject* leaf = Leaf("ButtonLeaf" + tag, row, button, LayoutSize::fixedPixels, LayoutSize::fixedPixels);
      leaf->fixedWidth = leaf->fixedHeight = 120;
      leaf->layoutMargin = {20, 20, 20, 20};
    }
    GameObject* hostObject = GameObject::Create("Host");
    host = hostObject->AddComponent<ScreenLayoutHost>();
    host->uiCamera = camera;
  }
  /// Where the button's centre is on the screen, in pixels.
  Vec3 ButtonOnScreen() const { return camera->WorldToScreenPoint(button->transform.Position()); }

  GameObject* button = nullptr;
  GameObject* title = nullptr;
  ScreenLayoutHost* host = nullptr;
};

TEST_F(LiveRotationTest, TurningTheScreenLaysItOutAgainAtOnceAndKeepsItsState) {
  engine->RunFrame(FRAME);  // the host prepares at its start
  screen->Show(true);
  Run(0.3f);
  ASSERT_EQ(screen->screenLayoutState, ScreenLayoutState::Shown);
  Vec3 wide = ButtonOnScreen();
  EXPECT_NEAR(wide.x, 1280 - 20 - 60, 1);
  EXPECT_NEAR(wide.y, 20 + 60, 1);

  // Turned upright: the new layout is in place before the next frame is drawn, the camera sees
  // the turned view, and the show clip does not play again.
  Device::SetScreenSize(720, 1280);
  EXPECT_EQ(host->Orientation(), SCREEN_ORIENTATION::Portrait);
  EXPECT_NEAR(camera->FieldOfView(), host->Setting()->FOV[P], 1e-4);
  Vec3 upright = ButtonOnScreen();
  EXPECT_NEAR(upright.x, 360, 1);
  EXPECT_NEAR(upright.y, 80, 1);
  engine->RunFrame(FRAME);
  EXPECT_EQ(screen->screenLayoutState, ScreenLayoutState::Shown);
  EXPECT_FALSE(screen->animator->IsPlaying());
  EXPECT_EQ(screen->animator->CurrentClip(), "Show");

  // Back again, everything is where it was; a wider window moves the button to the new edge,
  // the same size in pixels.
  Device::SetScreenSize(1280, 720);
  EXPECT_NEAR(ButtonOnScreen().x, wide.x, 0.5f);
  EXPECT_NEAR(camera->FieldOfView(), 60, 1e-4);
  Device::SetScreenSize(1600, 720);
  EXPECT_NEAR(ButtonOnScreen().x, 1600 - 80, 1);
  Vec3 top =
      camera->WorldToScreenPoint(button->transform.Position() + Vec3(0, 0.5f * button->transform.LocalScale().y, 0));
  EXPECT_NEAR(top.y - ButtonOnScreen().y, 60, 1);
}

TEST_F(LiveRotationTest, TheHostReportsTheLayoutCheckInTheSummary) {
  engine->RunFrame(FRAME);
  auto summary = [&](const std::string& key) {
    for (const auto& [k, v] : engine->SummaryValues()) {
      if (k == key) return v;
    }
    return std::string("missing");
  };
  EXPECT_EQ(summary("ui_overlaps"), "0");
  EXPECT_EQ(summary("ui_offscreen"), "0");
  EXPECT_EQ(host->LastCheck().overlaps, 0);

  // So wide a title does not fit an upright screen and runs into nothing but the screen's edge.
  LogCapture log(LogLevel::Warning);
  title->GetComponentInChildren<MeshRenderer>()->GetTransform().SetLocalScale({12, 1, 1});
  Device::SetScreenSize(720, 1280);
  EXPECT_EQ(summary("ui_offscreen"), "1");
  EXPECT_TRUE(log.Contains("Title is not wholly on the screen"));
  Device::SetScreenSize(1280, 720);
  EXPECT_EQ(summary("ui_offscreen"), "0");
}

TEST_F(LiveRotationTest, TheCheckCountsOverlapsButNotWhatTheTreeStacks) {
  engine->RunFrame(FRAME);
  LayoutCheck clean = CheckLayouts({screen}, *camera, 1280, 720);
  EXPECT_EQ(clean.overlaps, 0);
  EXPECT_EQ(clean.offscreen, 0);

  // A panel behind the title's bar stacks with the title by the tree's own say.
  auto* bar = GameObject::Find("BarLandscape")->GetComponent<LinearLayout>();
  GameObject* panel = Box("Panel", 1, 1);
  bar->backgroundObject = panel;
  // A label standing on the button belongs to it; a badge laid out elsewhere and moved over the
  // button by hand overlaps it.
  GameObject* label = GameObject::Create("ButtonLabel", &button->transform);
  label->AddComponent<TextLabel>()->SetText("Go");
  GameObject* badge = Box("Badge", 1, 1);
  Leaf("BadgeLeaf", GameObject::Find("TopLandscape")->GetComponent<LayoutManager>(), badge);
  host->PrepareLayouts();
  badge->transform.SetPosition(button->transform.Position());
  LayoutCheck check = CheckLayouts({screen}, *camera, 1280, 720);
  EXPECT_EQ(check.overlaps, 1);
  ASSERT_EQ(check.problems.size(), 1u);
  EXPECT_EQ(check.problems[0], "Screen: Badge overlaps Button");
  // A hidden object and a hidden screen are not looked at.
  badge->SetActive(false);
  EXPECT_EQ(CheckLayouts({screen}, *camera, 1280, 720).overlaps, 0);
  badge->SetActive(true);
  screen->screenLayoutState = ScreenLayoutState::Hidden;
  EXPECT_EQ(CheckLayouts({screen}, *camera, 1280, 720).overlaps, 0);
}

}  // namespace
}  // namespace mr::ui
