// Toasts and the toast message box on the fixed clock: which message of a burst shows and for how
// long, the order of a queue, the size a toast box's layout item gets both ways up, and the box's
// button, typing, pausing and errors.
#include "game/ui/toast.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/error.h"
#include "engine/render/text_label.h"
#include "game/ui/button.h"
#include "game/ui/toast_message_box.h"
#include "game/ui/toast_size_calculator.h"
#include "ui_fixture.h"
#include "widget_fixture.h"

namespace mr::ui::test {
namespace {

constexpr float CLIP = 0.1f;

// Runs toasts and boxes on objects whose clips write to triggers, so a test can read the order of
// shows and hides. The queue belongs to the Toast class and not to a scene, so it is emptied
// before and after a test; otherwise a message left waiting would show up in the next one.
class ToastTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    Toast::ClearQueue();
  }
  void TearDown() override {
    Toast::ClearQueue();
    WidgetFixture::TearDown();
  }
  /// The object of a toast or a box: clips that report their starts and ends, a label and a
  /// panel.
  template <class T>
  T* Make(const std::string& name) {
    GameObject* o = GameObject::Create(name);
    auto* animator = o->AddComponent<Animator>();
    for (const char* trigger : {"Show", "Hide"}) {
      animator->AddClip(AnimationClip(trigger, CLIP).RealTime().OnStart("AnimationStarted").OnEnd("AnimationEnded"));
      // The receiver outlives this call, so name is captured by value. The event brings the clip's
      // name as its string, which makes an entry such as "Toast:Show".
      animator->SetReceiver("AnimationStarted", [this, name](const AnimationEvent& e) {
        triggers.push_back(name + ":" + e.stringParameter);
      });
    }
    T* t = o->AddComponent<T>();
    // label and panel follow the object made last; a second Make in one test would leave them
    // pointing at the newer one.
    label = GameObject::Create("Text", &o->transform)->AddComponent<TextLabel>();
    label->SetFontSize(0.5f);
    panel = GameObject::Create("Panel", &o->transform);
    t->toastText = label;
    t->toastBG = panel;
    return t;
  }
  TextLabel* label = nullptr;
  GameObject* panel = nullptr;
  std::vector<std::string> triggers;
};

TEST_F(ToastTest, OfThreeToastsPostedTogetherOnlyTheNewestShowsForItsOwnTime) {
  Toast* toast = Make<Toast>("Toast");
  Frame();
  Toast::ShowToast("one", Toast::TOAST_LONG_DISPLAY);
  Toast::ShowToast("two", Toast::TOAST_LONG_DISPLAY);
  Toast::ShowToast("three", 0.5f);
  Frame();
  EXPECT_EQ(label->Text(), "three");
  EXPECT_EQ(Toast::WaitingCount(), 0u) << "the older ones are dropped";
  EXPECT_FLOAT_EQ(panel->transform.LocalScale().x, label->RenderedWidth() + Toast::PADDING_X);
  EXPECT_FLOAT_EQ(panel->transform.LocalScale().y, label->RenderedHeight() + Toast::PADDING_Y);
  // 0.45 s is short of the 0.5 s asked for and 0.1 s more is past it, so the time counts from the
  // start of the 0.1 s show clip, not from its end.
  Seconds(0.45f);
  EXPECT_EQ(triggers, std::vector<std::string>{"Toast:Show"});
  Seconds(0.1f);
  EXPECT_EQ(triggers, (std::vector<std::string>{"Toast:Show", "Toast:Hide"})) << "hidden after its 0.5 s";
  EXPECT_EQ(toast->ShownCount(), 1);
}

TEST_F(ToastTest, AToastPostedWhileAnotherShowsFollowsItInTheFrameAfterItsHide) {
  Toast* toast = Make<Toast>("Toast");
  Toast::ShowToast("first", 1.0f);
  Frame();
  Seconds(0.3f);
  Toast::ShowToast("second", Toast::TOAST_NORMAL_DISPLAY);
  Seconds(0.6f);
  EXPECT_EQ(label->Text(), "first") << "the first keeps its time";
  while (toast->IsDisplaying())
    Frame();
  EXPECT_EQ(label->Text(), "first") << "the hide frame still shows the first";
  Frame();
  EXPECT_EQ(label->Text(), "second");
  EXPECT_EQ(toast->ShownCount(), 2);
  EXPECT_EQ(triggers, (std::vector<std::string>{"Toast:Show", "Toast:Hide", "Toast:Show"}));
}

TEST_F(ToastTest, AToastPostedWithNoToastInTheSceneWaitsForOne) {
  Toast::ShowToast("later", 1.0f);
  // Time passes with nobody to show the message, and it stays in the queue.
  Seconds(0.5f);
  EXPECT_EQ(Toast::WaitingCount(), 1u);
  Make<Toast>("Toast");
  Frame();
  Frame();
  EXPECT_EQ(label->Text(), "later");
}

TEST_F(ToastTest, AMessageBoxPlacesItsButtonAndTypesOnceItsShowClipHasEnded) {
  ToastMessageBox* box = Make<ToastMessageBox>("Box");
  Button* button = Widget<Button>("Got it", 0, false);
  button->GetTransform().SetParent(&box->GetTransform());
  GameObject* face = Part(button->GetGameObject(), "Face", {"Face"});
  // The face gives the button its size, 2 wide and 0.8 high; the placement checks below use 2 and
  // half of 0.8.
  face->transform.SetLocalScale({2, 0.8f, 1});
  box->button = button;
  int shownEvents = 0, hiddenEvents = 0;
  box->ToastShown = [&](ToastMessageBox*) { ++shownEvents; };
  box->ToastHided = [&](ToastMessageBox*) { ++hiddenEvents; };
  Frame();
  // The panel is sized and the button placed inside this call, so both are read before a frame
  // runs.
  box->ShowToastMessage("Tap", true);
  Vec3 size = panel->transform.LocalScale();
  EXPECT_EQ(label->Text(), "") << "the label is emptied once the panel is sized";
  EXPECT_GT(size.x, ToastMessageBox::PADDING_X);
  Vec3 at = button->GetTransform().LocalPosition();
  EXPECT_NEAR(at.x, size.x * 0.5f - 2, 1e-4f) << "half the panel's width in, less the button's width";
  // The panel gets 0.4 taller while its top edge stays, so its centre drops by half of that, from
  // 0 to -0.2.
  float panelY = panel->transform.LocalPosition().y;
  EXPECT_NEAR(at.y, panelY - size.y * 0.5f, 1e-4f) << "on the panel's bottom edge";
  // The panel grew down by half the button's height (0.4): the text keeps its room above it.
  EXPECT_NEAR(panelY, -0.2f, 1e-4f);
  Frame();
  EXPECT_THROW(box->ShowToastMessage("again", false), Error) << "once its show clip has started";
  // Typing starts when the show clip ends, so the first letter is there after CLIP and the other
  // two follow within three frames.
  Seconds(CLIP);
  EXPECT_EQ(label->Text(), "T");
  Seconds(3 * FRAME);
  EXPECT_EQ(label->Text(), "Tap");
  EXPECT_EQ(shownEvents, 1);
  box->HideToastMessage();
  Seconds(CLIP + 3 * FRAME);
  EXPECT_EQ(hiddenEvents, 1);
  EXPECT_THROW(box->HideToastMessage(), Error);
  box->ShowToastMessage("Bare", false);
  EXPECT_FALSE(button->GetGameObject()->ActiveSelf());
}

TEST_F(ToastTest, PausingABoxWhileItTypesKeepsTheTextAndTellsNobody) {
  ToastMessageBox* box = Make<ToastMessageBox>("Box");
  // Both handlers raise one counter, so any announcement after the first would show.
  int events = 0;
  box->ToastShown = [&](ToastMessageBox*) { ++events; };
  box->ToastHided = [&](ToastMessageBox*) { ++events; };
  Frame();
  box->ShowToastMessage("abcdefgh", false);
  Seconds(CLIP + 3 * FRAME);
  ASSERT_EQ(events, 1);
  box->PauseMessage();
  std::string typed = label->Text();
  Seconds(0.5f);
  EXPECT_TRUE(box->IsPaused());
  EXPECT_FALSE(box->IsShowing());
  EXPECT_EQ(label->Text().substr(0, typed.size()), typed);
  // One more letter is allowed, for a step already under way when the pause came.
  EXPECT_LE(label->Text().size(), typed.size() + 1) << "a paused box does not type on";
  box->ResumeMessage();
  Seconds(CLIP + 3 * FRAME);
  EXPECT_FALSE(box->IsPaused());
  EXPECT_TRUE(box->IsShowing());
  EXPECT_EQ(events, 1) << "neither the pause nor the resume is announced";
  Seconds(0.3f);
  EXPECT_EQ(label->Text(), "abcdefgh");
}

/// The calculator's answers on a given frustum, as an item of one orientation asks for them.
class ToastSizeTest : public UiFixture {};

TEST_F(ToastSizeTest, TheBoxIsNinetyPercentOfTheShortSideWideAndSevenOfTheLongHighBothWaysUp) {
  struct Case {
    SCREEN_ORIENTATION orientation;
    Rect frustum;
  };
  // The rectangles are left, top, width and height. Portrait is 10 by 20 and landscape 20 by 10,
  // so both give 0.9 * 10 = 9 wide and 0.07 * 20 = 1.4 high.
  const Case cases[] = {{SCREEN_ORIENTATION::Portrait, Rect(-5, 10, 10, 20)},
                        {SCREEN_ORIENTATION::Landscape, Rect(-10, 5, 20, 10)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.orientation));
    GameObject* box = Box("ToastBox", 4, 1);
    LayoutManager* root = Root("Root", LayoutOrientation::vertical, c.orientation);
    LayoutObject* leaf = Leaf("Leaf", root, box);
    // The calculator must be in place before PrepareLayout, which measures the item; the box's own
    // size is 4 by 1.
    leaf->sizeCalculator = leaf->GetGameObject()->AddComponent<ToastSizeCalculator>();
    ASSERT_TRUE(root->PrepareLayout(Setting(c.frustum, 0.01f)));
    LayoutExtent size = leaf->GetPreferredSize();
    EXPECT_NEAR(size.width, 9, 1e-4f);
    EXPECT_NEAR(size.height, 1.4f, 1e-4f) << "never taller than the screen";
    // Destroyed objects go when a frame runs, so one is run before the next orientation builds a
    // tree with the same names.
    Destroy(root->GetGameObject());
    Destroy(box);
    engine->RunFrame(1 / 60.0f);
  }
}

}  // namespace
}  // namespace mr::ui::test
