// The button family through the engine's input: taps on enabled and disabled buttons, the input
// block while a click clip runs, the late callback, radio groups, toggles, the grey disabled
// look, button groups, the pressed look, the click sound and the ripple.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/button.h"
#include "game/ui/button_group.h"
#include "game/ui/radio_button.h"
#include "game/ui/ripple_effect.h"
#include "game/ui/toggle_button.h"
#include "game/ui/ui_sound.h"
#include "widget_fixture.h"

namespace mr::ui::test {
namespace {

using ButtonsTest = WidgetFixture;

/// A radio button that tells how it was last drawn.
class RecordingRadio : public RadioButton {
 public:
  // One entry for each draw: "on" or "off" for the state, with a star added when the change was
  // animated.
  std::vector<std::string> looks;
  // Does not call the base class, so the look is only recorded and the test needs no selected or
  // unselected objects.
  void MakeSelected(bool animated) override {
    looks.push_back(std::string(isSelected ? "on" : "off") + (animated ? "*" : ""));
  }
};

TEST_F(ButtonsTest, ATapOnADisabledButtonOrToggleDoesNothingWhileARadioButtonStillGetsSelected) {
  int pushes = 0, toggles = 0, radios = 0;
  // The second argument is the horizontal position and the third says whether the button has a
  // click clip. The widgets stand apart so that a tap reaches just one of them.
  Button* push = Widget<Button>("Push", -3, false);
  push->callback = [&] { ++pushes; };
  ToggleButton* toggle = Widget<ToggleButton>("Toggle", 0, false);
  toggle->toggleCallBack = [&](bool) { ++toggles; };
  RadioButton_Highlight* radio = Widget<RadioButton_Highlight>("Radio", 3, false);
  radio->radioCallBack = [&](const std::string&) { ++radios; };
  // The field is set directly because the widgets have not had their first frame yet; later
  // changes go through SetEnable.
  for (ButtonObject* b : std::vector<ButtonObject*>{push, toggle, radio})
    b->enableState = false;
  Frame();
  Tap(push);
  Tap(toggle);
  Tap(radio);
  EXPECT_EQ(pushes, 0);
  EXPECT_EQ(toggles, 0);
  EXPECT_FALSE(toggle->GetToggleValue());
  EXPECT_EQ(radios, 1) << "a radio button does not ask whether it is enabled";
  EXPECT_TRUE(radio->IsSelected());
  push->SetEnable(true);
  Tap(push);
  EXPECT_EQ(pushes, 1);
}

TEST_F(ButtonsTest, WhileAClickClipRunsEveryControlIgnoresTapsAndTheBlockEndsWithTheClip) {
  int a = 0, b = 0;
  Button* first = Widget<Button>("First", -2, true);
  first->callback = [&] { ++a; };
  Button* second = Widget<Button>("Second", 2, true);
  second->callback = [&] { ++b; };
  Frame();
  Tap(first);
  EXPECT_EQ(a, 1);
  // The block is shared by all controls, while IsClicked belongs to the one that was tapped. Both
  // must be cleared when the clip ends.
  EXPECT_TRUE(blocker->IsInputBlocked());
  EXPECT_TRUE(first->IsClicked());
  Tap(second);
  Tap(first);
  EXPECT_EQ(b, 0) << "another control during the clip";
  EXPECT_EQ(a, 1) << "the same button during its clip";
  // The extra 0.05 seconds carries the test past the clip's last frame, so rounding to whole
  // frames cannot leave the block in place.
  Seconds(CLICK + 0.05f);
  EXPECT_FALSE(blocker->IsInputBlocked());
  EXPECT_FALSE(first->IsClicked());
  Tap(second);
  EXPECT_EQ(b, 1);
}

TEST_F(ButtonsTest, TheLateCallbackWaitsForTheClipsEndAndComesAtOnceWithoutAClip) {
  struct Case {
    bool clip, belate;
    int atTap, afterClip;
  };
  // Only a clip together with belateCallback delays the call: none at the tap, one after the clip.
  // In the other three rows the call comes with the tap and must not be repeated later.
  const Case cases[] = {{true, false, 1, 1}, {true, true, 0, 1}, {false, false, 1, 1}, {false, true, 1, 1}};
  float x = -4;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("clip ") + (c.clip ? "yes" : "no") + ", belate " + (c.belate ? "yes" : "no"));
    int calls = 0;
    Button* button = Widget<Button>("Button" + std::to_string(static_cast<int>(x)), x, c.clip);
    // Gives the positions -4, -1.5, 1 and 3.5, so buttons left from earlier rows are not under the
    // next tap. Cut to whole numbers, they also give four different names.
    x += 2.5f;
    button->belateCallback = c.belate;
    button->callback = [&] { ++calls; };
    Frame();
    Tap(button);
    EXPECT_EQ(calls, c.atTap);
    Seconds(CLICK + 0.05f);
    EXPECT_EQ(calls, c.afterClip);
    EXPECT_FALSE(blocker->IsInputBlocked());
  }
}

TEST_F(ButtonsTest, ARadioGroupKeepsOneChoiceAndReportsEachNewChoiceOnce) {
  auto* group = GameObject::Create("Group")->AddComponent<RadioButtonGroup>();
  std::vector<std::string> reported;
  std::vector<RecordingRadio*> radios;
  for (int i = 0; i < 3; ++i) {
    RecordingRadio* r = Widget<RecordingRadio>(std::string(1, static_cast<char>('A' + i)), -3.0f + 3.0f * i, true);
    r->radioButtonGroup = group;
    // Asked with the button's own name, so of A, B and C only A starts selected. It has to be set
    // before the first frame, when the initial choice is made.
    r->initialValue = [](const std::string& name) { return name == "A"; };
    r->radioCallBack = [&](const std::string& name) { reported.push_back(name); };
    radios.push_back(r);
  }
  Frame();
  EXPECT_EQ(group->GetSelectedButton(), radios[0]) << "the initial choice";
  // Comparing the whole list also shows that the initial look is drawn once only, and without
  // animation.
  EXPECT_EQ(radios[0]->looks, std::vector<std::string>{"on"});
  Tap(radios[1]);
  EXPECT_EQ(group->GetSelectedButton(), radios[1]);
  EXPECT_FALSE(radios[0]->IsSelected());
  EXPECT_EQ(radios[0]->looks.back(), "off") << "the old choice is drawn unselected at once, unanimated";
  Seconds(CLICK + 0.05f);
  EXPECT_EQ(radios[1]->looks.back(), "on*") << "the new one animates its look when its clip starts";
  Tap(radios[1]);
  // The clip must finish before the next tap, or the input block would swallow it and C would
  // never be chosen.
  Seconds(CLICK + 0.05f);
  Tap(radios[2]);
  Seconds(CLICK + 0.05f);
  // Three taps were made, on B, B and C, but only two changed the choice.
  EXPECT_EQ(reported, (std::vector<std::string>{"B", "C"})) << "a tap on the chosen one reports nothing";
  int selected = 0;
  for (RecordingRadio* r : radios)
    selected += r->IsSelected() ? 1 : 0;
  EXPECT_EQ(selected, 1);
}

TEST_F(ButtonsTest, AToggleReportsItsValueOncePerTapAndShowsItWhenItsClipEnds) {
  for (bool clip : {true, false}) {
    SCOPED_TRACE(clip ? "with a click clip" : "without one");
    std::vector<bool> values;
    ToggleButton* toggle = Widget<ToggleButton>(clip ? "Clip" : "NoClip", clip ? -2.0f : 2.0f, clip);
    GameObject* on = Part(toggle->GetGameObject(), "On", {"On"});
    GameObject* off = Part(toggle->GetGameObject(), "Off", {"Off"});
    toggle->toggleOnObject = on;
    toggle->toggleOffObject = off;
    // The toggle starts on, so the first tap must report false and the second true.
    toggle->initialValue = [](const std::string&) { return true; };
    toggle->toggleCallBack = [&](bool v) { values.push_back(v); };
    Frame();
    EXPECT_TRUE(on->ActiveSelf());
    Tap(toggle);
    EXPECT_EQ(values, std::vector<bool>{false});
    // The value is reported at the tap in both rounds, but the look may lag behind: with a clip
    // the "On" part is still active here, without one it is already hidden.
    EXPECT_EQ(on->ActiveSelf(), clip) << "with a clip the look follows when the clip ends";
    Seconds(CLICK + 0.05f);
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    Tap(toggle);
    Seconds(CLICK + 0.05f);
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    toggle->SetToggleValue(false);
    EXPECT_TRUE(off->ActiveSelf()) << "SetToggleValue shows the value at once";
  }
}

TEST_F(ButtonsTest, DisablingGreysOnlyTheNamedMaterialsAndEnablingRestoresTheirColours) {
  Button* button = Widget<Button>("Button", 0, false);
  // The names are chosen to test matching by part of a name: "Face" fits "FaceMain" and "FaceEdge"
  // but not "Rim".
  GameObject* face = Part(button->GetGameObject(), "Face", {"FaceMain", "Rim", "FaceEdge"});
  auto* renderer = face->GetComponent<MeshRenderer>();
  // A colour of its own for the middle material, so that being left alone can be told apart from
  // being greyed or reset to white.
  renderer->Materials()[1]->SetColor(Color::FromHex(0x123456));
  button->disabledObject = face;
  button->disabledMaterialNames = {"Face"};
  button->enableState = false;
  Frame();
  auto colour = [&](size_t i) { return renderer->Materials()[i]->GetColor(); };
  EXPECT_EQ(colour(0), ButtonObject::DISABLED_COLOR);
  EXPECT_EQ(colour(1), Color::FromHex(0x123456)) << "a material of another name keeps its colour";
  EXPECT_EQ(colour(2), ButtonObject::DISABLED_COLOR);
  button->SetEnable(true);
  EXPECT_EQ(colour(0), Color::White());
  EXPECT_EQ(colour(2), Color::White());
  button->disabledMaterialNames.clear();
  button->SetEnable(false);
  EXPECT_EQ(colour(1), ButtonObject::DISABLED_COLOR) << "no names: every material greys";
}

TEST_F(ButtonsTest, AButtonGroupEnablesByNameByPredicateOrByTheArgument) {
  auto* group = GameObject::Create("Buttons")->AddComponent<ButtonGroup>();
  Button* a = Widget<Button>("A", -2, false);
  Button* b = Widget<Button>("B", 0, false);
  // Two buttons share the name B on purpose: a predicate set for "B" governs both, while GetButton
  // returns the first in the list.
  Button* b2 = Widget<Button>("B", 2, false);
  group->buttons = {a, b, b2};
  group->UpdateButtonEnableState(false);
  EXPECT_FALSE(a->IsEnable());
  EXPECT_FALSE(b2->IsEnable()) << "before any predicate, the argument decides for all";
  bool open = true;
  group->SetButtonEnabler("B", [&] { return open; });
  // The argument is false, yet both B buttons become enabled: a predicate wins over the argument,
  // which now decides only for A.
  group->UpdateButtonEnableState(false);
  EXPECT_FALSE(a->IsEnable());
  EXPECT_TRUE(b->IsEnable());
  EXPECT_TRUE(b2->IsEnable());
  open = false;
  // The predicate for B would now answer false, so B staying enabled proves that it was not asked.
  // The call without a name below asks it and disables B.
  group->UpdateButtonEnableState("A");
  EXPECT_TRUE(b->IsEnable()) << "only the named buttons are asked";
  group->UpdateButtonEnableState();
  EXPECT_FALSE(b->IsEnable());
  group->SetEnable("A", true);
  EXPECT_TRUE(a->IsEnable());
  EXPECT_EQ(group->GetButton("B"), b);
  EXPECT_EQ(group->GetButton("C"), nullptr);
  group->buttons.emplace_back(Widget<Button>("C", 4, false));
  // The predicate still answers false at this point, so B can be enabled only because the changed
  // list made the group forget it and use the argument.
  group->UpdateButtonEnableState(true);
  EXPECT_TRUE(b->IsEnable()) << "a new button drops the predicates made for the old list";
}

TEST_F(ButtonsTest, TheClickPlaysThroughTheUiSoundUnlessMutedOrSwitchedOff) {
  auto sound = std::make_shared<UiSound>();
  bool effectsOn = true;
  std::vector<std::string> played;
  // Asked at the time of a click, so changing effectsOn later in the test takes effect without
  // setting up the buttons again.
  sound->soundEffectOn = [&] { return effectsOn; };
  sound->playSingle = [&](const AudioClipPtr& clip) { played.push_back(clip ? "own" : "none"); };
  sound->playButtonClick = [&] { played.push_back("default"); };
  Button* plain = Widget<Button>("Plain", -3, true);
  Button* own = Widget<Button>("Own", 0, true);
  // Ten silent samples are enough, because the test only checks which function receives the clip
  // and nothing is really played.
  own->clickSFX = std::make_shared<AudioClip>("Own", 44100, 1, std::vector<int16_t>(10));
  Button* muted = Widget<Button>("Muted", 3, true);
  muted->mute = true;
  for (Button* b : {plain, own, muted})
    b->uiSound = sound;
  Frame();
  for (Button* b : {plain, own, muted}) {
    Tap(b);
    // Each clip has to end before the next tap; otherwise the block would drop the tap and the
    // sound would be missing for the wrong reason.
    Seconds(CLICK + 0.05f);
  }
  // Plain uses the shared click, Own hands over its clip, and Muted adds no entry at all.
  EXPECT_EQ(played, (std::vector<std::string>{"default", "own"}));
  effectsOn = false;
  Tap(plain);
  Seconds(CLICK + 0.05f);
  EXPECT_EQ(played.size(), 2u) << "sound effects off";
}

TEST_F(ButtonsTest, AButtonSwitchedOffDuringItsClipLetsGoOfTheBlock) {
  Button* button = Widget<Button>("Button", 0, true);
  Frame();
  Tap(button);
  ASSERT_TRUE(blocker->IsInputBlocked());
  // No frame runs between this and the checks, so the block must be released as part of the
  // deactivation. A hidden button's clip could not be relied on to end it, and all controls would
  // stay blocked.
  button->GetGameObject()->SetActive(false);
  EXPECT_FALSE(blocker->IsInputBlocked());
  EXPECT_FALSE(button->IsClicked());
}

TEST_F(ButtonsTest, ThePressedLookShowsWhileTheFingerHoldsAnEnabledButton) {
  Button* button = Widget<Button>("Button", 0, false);
  GameObject* pressed = Part(button->GetGameObject(), "Pressed", {"Shade"});
  button->pressedLook = pressed;
  Frame();
  EXPECT_FALSE(pressed->ActiveSelf());
  // Input is injected in screen coordinates, so the button's world position is first projected
  // through the camera.
  Vec3 at = camera->WorldToScreenPoint(button->GetTransform().Position());
  input->InjectPointerDown(at.x, at.y);
  // An injected event is handled when the next frame runs, so each press or release is followed by
  // one before the look is checked.
  Frame();
  EXPECT_TRUE(pressed->ActiveSelf());
  input->InjectPointerUp(at.x, at.y);
  Frame();
  EXPECT_FALSE(pressed->ActiveSelf());
  button->SetEnable(false);
  input->InjectPointerDown(at.x, at.y);
  Frame();
  EXPECT_FALSE(pressed->ActiveSelf()) << "a disabled button does not look pressed";
}

TEST_F(ButtonsTest, ARippleGrowsAndFadesThenRemovesItselfAndOneOfNoDurationEndsAtOnce) {
  for (float duration : {0.5f, 0.0f}) {
    SCOPED_TRACE(duration);
    GameObject* ripple = Part(nullptr, "Ripple", {"RippleEffect"});
    auto* effect = ripple->AddComponent<RippleEffect>();
    Frame();
    // Scale runs from 1 to 3 and alpha from 1 to 0. Halfway through the 0.5 seconds, at 0.25, that
    // makes a scale of 2 and an alpha of 0.5; the tolerances allow for whole frames.
    effect->StartRippleEffect({1, 1, 1}, {3, 3, 1}, Color(1, 1, 1, 1), Color(1, 1, 1, 0), duration);
    // A plain pointer would dangle once the ripple destroys its object; this reference tests false
    // instead.
    Ref<GameObject> alive(ripple);
    if (duration > 0) {
      Seconds(0.25f);
      EXPECT_NEAR(ripple->transform.LocalScale().x, 2, 0.1f);
      EXPECT_NEAR(ripple->GetComponent<MeshRenderer>()->Materials()[0]->GetColor().a, 0.5f, 0.05f);
      // Brings the total to 0.55 seconds, just past the end of the effect.
      Seconds(0.3f);
    } else {
      // With a duration of zero there is no halfway point to check, only that the object is gone
      // within two frames.
      Frame();
      Frame();
    }
    EXPECT_FALSE(alive) << "the ripple's object is gone";
  }
}

}  // namespace
}  // namespace mr::ui::test
