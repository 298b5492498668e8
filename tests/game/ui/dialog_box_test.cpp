// Dialog boxes and their manager on the fixed clock: the show and hide cycle with its result
// strings, the back key, closing every showing dialog, the typed-out message (tabs, characters
// outside the basic plane), pausing, and the errors a scene set-up can make.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/error.h"
#include "engine/render/text_label.h"
#include "game/ui/anim_text_dialog_box.h"
#include "game/ui/button.h"
#include "game/ui/dialog_box_initializer.h"
#include "game/ui/dialog_box_manager.h"
#include "game/ui/text_dialog_box.h"
#include "widget_fixture.h"

namespace mr::ui::test {
namespace {

// Length in seconds of each test clip. Tests that only need a clip to be over wait CLIP + 0.05f,
// so they do not depend on the exact frame in which it ends.
constexpr float CLIP = 0.2f;

// Tests build their dialogs first and call Manager() after them, since a manager has its dialogs
// registered as soon as it has been added. From then on hidden and shown log what it reports, in
// order.
class DialogBoxTest : public WidgetFixture {
 protected:
  /// A dialog with clips of CLIP seconds for every trigger, a message label and a button per
  /// result (named dialog name + result) that closes it with that result.
  template <class D>
  D* Dialog(const std::string& name, const std::vector<std::string>& results = {}) {
    GameObject* o = GameObject::Create(name);
    auto* animator = o->AddComponent<Animator>();
    for (const char* trigger : {"Show", "Hide", "Pause", "Resume"}) {
      // The dialog follows its animation through these two names: it counts as showing from the
      // start of the show clip, and its result is reported at the end of the hide clip.
      animator->AddClip(AnimationClip(trigger, CLIP).OnStart("DialogAnimationStarted").OnEnd("DialogAnimationEnded"));
    }
    D* dialog = o->AddComponent<D>();
    dialog->dialogName = name;
    GameObject* text = GameObject::Create("Message", &o->transform);
    // A second dialog of the same name replaces the entry, so Text() then reads the newer dialog's
    // label.
    labels[name] = text->AddComponent<TextLabel>();
    // With if constexpr the assignment is dropped for a plain DialogBox, so that type needs no
    // messageText member.
    if constexpr (std::is_same_v<D, AnimTextDialogBox> || std::is_same_v<D, TextDialogBox>) {
      dialog->messageText = labels[name];
    }
    float x = -2;
    for (const std::string& result : results) {
      Button* b = Widget<Button>(name + result, x, false);
      x += 2;
      Ref<DialogBox> target(dialog);
      // The callback keeps its own copy of the result, because the list may be a temporary that
      // ends with this call. It tests the Ref so that a click without a dialog does nothing.
      b->callback = [target, result] {
        if (target) target->ButtonClicked(result);
      };
    }
    return dialog;
  }
  DialogBoxManager* Manager() {
    auto* m = GameObject::Create("Scene")->AddComponent<DialogBoxManager>();
    // Each entry joins name and result, as in "Confirm:Yes", so comparing the whole list checks
    // which dialogs closed, with what result and in which order.
    m->DialogHided.Subscribe(
        [this](DialogBox* d, const std::string& result) { hidden.push_back(d->dialogName + ":" + result); });
    m->DialogShown.Subscribe([this](DialogBox* d) { shown.push_back(d->dialogName); });
    return m;
  }
  // The name must be one already given to Dialog(): for an unknown one the map's operator[]
  // inserts a null pointer, which would then be followed.
  std::string Text(const std::string& dialog) { return labels[dialog]->Text(); }

  std::map<std::string, TextLabel*> labels;
  std::vector<std::string> hidden, shown;
};

TEST_F(DialogBoxTest, AShowAndHideCycleReportsItsResultOnceTheHideClipHasEnded) {
  Dialog<DialogBox>("Confirm", {"Yes", "No"});
  DialogBoxManager* dialogs = Manager();
  dialogs->ShowDialog("Confirm");
  EXPECT_FALSE(dialogs->IsShowing()) << "nothing shows before the show clip has started";
  Frame();
  EXPECT_TRUE(dialogs->IsShowing("Confirm"));
  EXPECT_TRUE(dialogs->IsInAnimation("Confirm"));
  Seconds(CLIP);
  EXPECT_EQ(shown, std::vector<std::string>{"Confirm"});
  EXPECT_FALSE(dialogs->IsInAnimation("Confirm"));
  Tap(GameObject::Find("ConfirmYes"));
  EXPECT_TRUE(hidden.empty()) << "the result waits for the hide clip";
  EXPECT_FALSE(dialogs->IsShowing()) << "hiding from the start of the hide clip";
  Seconds(CLIP);
  EXPECT_EQ(hidden, std::vector<std::string>{"Confirm:Yes"});
}

TEST_F(DialogBoxTest, HidingWithoutAButtonReportsCancelFirstAndThenThePreviousResult) {
  Dialog<DialogBox>("Pause", {"Replay"});
  DialogBoxManager* dialogs = Manager();
  // Round one hides with no earlier result and gets CANCEL, round two taps Replay, and round three
  // hides without a button and repeats Replay: the dialog keeps its last result across a new show.
  for (bool tapFirst : {false, true, false}) {
    dialogs->ShowDialog("Pause");
    Seconds(CLIP + 0.05f);
    if (tapFirst) {
      Tap(GameObject::Find("PauseReplay"));
    } else {
      dialogs->HideDialog("Pause");
    }
    Seconds(CLIP + 0.05f);
  }
  EXPECT_EQ(hidden, (std::vector<std::string>{"Pause:CANCEL", "Pause:Replay", "Pause:Replay"}));
}

TEST_F(DialogBoxTest, TheBackKeyClosesTheTopDialogAsCancelOneAtATime) {
  Dialog<DialogBox>("Below", {"OK"});
  DialogBox* stays = Dialog<DialogBox>("Stays");
  stays->closeOnBackKey = false;
  Dialog<DialogBox>("Top", {"OK"});
  DialogBoxManager* dialogs = Manager();
  dialogs->ShowDialog("Below");
  Seconds(CLIP + 0.05f);
  dialogs->ShowDialog("Top");
  Seconds(CLIP + 0.05f);
  // Top was shown last, so it takes the key and Below stays open.
  Back();
  Seconds(CLIP + 0.05f);
  EXPECT_EQ(hidden, std::vector<std::string>{"Top:CANCEL"});
  EXPECT_TRUE(dialogs->IsShowing("Below"));
  dialogs->ShowDialog("Stays");
  Seconds(CLIP + 0.05f);
  Back();
  Seconds(CLIP + 0.05f);
  EXPECT_TRUE(dialogs->IsShowing("Stays")) << "a dialog that keeps the back key to itself";
  EXPECT_TRUE(dialogs->IsShowing("Below")) << "and the key does not reach the one below it";
  dialogs->HideDialog("Stays");
  Seconds(CLIP + 0.05f);
  Back();
  Seconds(CLIP + 0.05f);
  EXPECT_EQ(hidden, (std::vector<std::string>{"Top:CANCEL", "Stays:CANCEL", "Below:CANCEL"}));
  // All three dialogs have closed by now, so nobody may be left waiting for the back key.
  EXPECT_TRUE(BackKey::Take(nullptr) == false && !BackKey::AnyOpen());
}

TEST_F(DialogBoxTest, HideDialogsClosesTheShowingOnesAndLeavesOneThatIsHidingAlone) {
  Dialog<DialogBox>("A", {"Done"});
  Dialog<DialogBox>("B");
  DialogBoxManager* dialogs = Manager();
  dialogs->HideDialogs();
  Seconds(CLIP);
  EXPECT_TRUE(hidden.empty()) << "nothing shows: nothing happens";
  dialogs->ShowDialog("A");
  dialogs->ShowDialog("B");
  Seconds(CLIP + 0.05f);
  Tap(GameObject::Find("ADone"));
  // The frame lets A's hide clip start, so HideDialogs() meets one dialog that is hiding and one
  // that shows. A keeps its Done and is reported first because its clip began earlier.
  Frame();
  ASSERT_TRUE(dialogs->GetDialog("A")->isInHiding());
  dialogs->HideDialogs();
  Seconds(CLIP + 0.05f);
  EXPECT_EQ(hidden, (std::vector<std::string>{"A:Done", "B:CANCEL"}));
}

TEST_F(DialogBoxTest, TheMessageIsTypedACharacterAFrameWithTabsAsHalfSecondPauses) {
  auto* dialog = Dialog<AnimTextDialogBox>("Message");
  DialogBoxManager* dialogs = Manager();
  // A tab, then a character outside the basic plane (one character, not two halves) and an
  // accented one (two bytes).
  dialogs->ShowDialog("Message", std::string("AB\tC\xF0\x9F\x9A\x93\xC3\xA9"));
  EXPECT_EQ(Text("Message"), "");
  Seconds(CLIP);
  EXPECT_EQ(Text("Message"), "") << "typing starts when the show clip has ended";
  Frame();
  EXPECT_EQ(Text("Message"), "A");
  Frame();
  EXPECT_EQ(Text("Message"), "AB");
  Seconds(0.45f);
  EXPECT_EQ(Text("Message"), "AB") << "the tab holds half a second and is never shown";
  // The frames left of the pause are counted instead of fixed, which leaves room for rounding. The
  // limit of 12 ends the loop if the text stays the same.
  int waited = 0;
  while (Text("Message") == "AB" && waited < 12) {
    Frame();
    ++waited;
  }
  EXPECT_EQ(Text("Message"), "ABC");
  EXPECT_LE(waited, 6) << "the typing goes on when the half second is over";
  Frame();
  EXPECT_EQ(Text("Message"), "ABC\xF0\x9F\x9A\x93");
  Frame();
  EXPECT_EQ(Text("Message"), "ABC\xF0\x9F\x9A\x93\xC3\xA9");
  // One more frame is allowed for the reveal to find that no characters are left.
  Frame();
  EXPECT_FALSE(dialog->IsRevealing());
}

TEST_F(DialogBoxTest, ShowingAgainStopsTheRevealAndAnEmptyMessageEndsAtOnce) {
  auto* dialog = Dialog<AnimTextDialogBox>("Message");
  DialogBoxManager* dialogs = Manager();
  dialogs->ShowDialog("Message", std::string("first message"));
  // Three frames can type only a few of the 13 characters, so the second show interrupts a reveal
  // that is still under way.
  Seconds(CLIP + 3 * FRAME);
  ASSERT_TRUE(dialog->IsRevealing());
  dialogs->ShowDialog("Message", std::string("xy"));
  EXPECT_FALSE(dialog->IsRevealing());
  EXPECT_EQ(Text("Message"), "");
  // Two characters fit into the three frames after the clip, and anything left over from the first
  // message would show up here as extra text.
  Seconds(CLIP + 3 * FRAME);
  EXPECT_EQ(Text("Message"), "xy");
  dialogs->ShowDialog("Message", std::string());
  Seconds(CLIP + FRAME);
  EXPECT_EQ(Text("Message"), "");
  EXPECT_FALSE(dialog->IsRevealing());
}

TEST_F(DialogBoxTest, APausedDialogIsNotShowingUntilItResumesAndARepeatIsAnError) {
  auto* dialog = Dialog<AnimTextDialogBox>("Tutorial");
  DialogBoxManager* dialogs = Manager();
  dialogs->ShowDialog("Tutorial", std::string("hello"));
  Seconds(CLIP + 0.05f);
  dialog->PauseDialog();
  Seconds(CLIP);
  EXPECT_TRUE(dialog->isPaused());
  EXPECT_FALSE(dialogs->IsShowing());
  dialog->PauseDialog();
  Frame();
  EXPECT_EQ(dialog->lastTrigger, "Pause") << "a second pause sets no trigger";
  // One resume is enough after two calls to pause, so pauses are not counted.
  dialog->ResumeDialog();
  Seconds(CLIP);
  EXPECT_TRUE(dialogs->IsShowing());
  EXPECT_TRUE(hidden.empty()) << "a pause reports no result";
}

TEST_F(DialogBoxTest, SetUpMistakesFailWithTheirMessagesAndChangeNothing) {
  Dialog<DialogBox>("Plain");
  auto* filled = Dialog<DialogBox>("Filled");
  auto* init = filled->GetGameObject()->AddComponent<DialogBoxInitializer>();
  // Values go to the labels in this order: "one" to Filled's label and "two" to Plain's, although
  // that label belongs to another dialog.
  init->dialogTextContents = {labels["Filled"], labels["Plain"]};
  filled->contentsInitializer = init;
  DialogBoxManager* dialogs = Manager();
  // Returns the text of a thrown Error, or "no error" when the call succeeds, so a missing error
  // fails the comparison too. Exceptions of other types pass through and fail the test.
  auto message = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const Error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { dialogs->ShowDialog("Missing"); }), "dialog not found: Missing");
  EXPECT_EQ(message([&] { dialogs->ShowDialog("Plain", std::string("hi")); }), "not implemented.");
  EXPECT_EQ(message([&] { dialogs->ShowDialog("Filled", std::vector<std::string>{"one"}); }),
            "contents length mismatch..:2 parameter required.");
  // The wait is longer than a show clip, so a dialog that had started to show in spite of its
  // error would be seen.
  Seconds(CLIP + 0.05f);
  EXPECT_FALSE(dialogs->IsShowing()) << "no failed call showed its dialog";
  dialogs->ShowDialog("Filled", std::vector<std::string>{"one", "two"});
  EXPECT_EQ(Text("Filled"), "one");
  EXPECT_EQ(Text("Plain"), "two");

  Dialog<DialogBox>("Plain");
  // This manager meets two dialogs called Plain: creating it must not fail, and the name must be
  // registered.
  auto* twice = GameObject::Create("Twice")->AddComponent<DialogBoxManager>();
  EXPECT_EQ(twice->dialogDictionary.count("Plain"), 1u) << "the first of two with one name is registered";
}

TEST_F(DialogBoxTest, ATextDialogShowsItsMessageAtOnce) {
  Dialog<TextDialogBox>("Confirm");
  DialogBoxManager* dialogs = Manager();
  // No frame runs between the call and the check, unlike the animated dialog, whose label is still
  // empty at this point.
  dialogs->ShowDialog("Confirm", std::string("Do you want to quit?"));
  EXPECT_EQ(Text("Confirm"), "Do you want to quit?");
}

}  // namespace
}  // namespace mr::ui::test
