// What laying out a level-sized screen costs: a heads-up display and a pause dialog, 40 UI
// objects (texts, icons, buttons, the mini-map frame) in nested rows and columns, with a tree
// for each orientation. A full pass prepares both trees (build, check, bind, measure, place)
// and applies the one of the screen's orientation; it runs whenever the screen turns or
// resizes, so it must cost far less than a frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"
#include "game/ui/camera_setting.h"
#include "game/ui/layout_manager.h"
#include "game/ui/layout_object.h"
#include "game/ui/linear_layout.h"
#include "game/ui/screen_layout.h"

namespace {

using mr::GameObject;
using mr::ui::LayoutOrientation;
using mr::ui::LayoutSize;
using mr::ui::SCREEN_ORIENTATION;

// The fixture behind the benchmark: it builds one set of UI objects and two layout trees that
// share them, then runs the layout pass on demand. The objects hang directly under root, while the
// trees consist of separate nodes that point at them, so both trees can place the same object.
class Screen {
 public:
  // BuildObjects has to run before BuildTree, because the trees copy the object pointers into
  // their leaves. The camera setting is made once and reused, so its creation is not part of the
  // measured time.
  explicit Screen(int width, int height) {
    mr::Device::SetScreenSize(width, height);
    GameObject* cameraObject = GameObject::Create("UICamera");
    cameraObject->transform.SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<mr::Camera>();
    root = GameObject::Create("Hud");
    screen = root->AddComponent<mr::ui::ScreenLayout>();
    screen->layoutCamera = camera;
    BuildObjects();
    for (SCREEN_ORIENTATION o : {SCREEN_ORIENTATION::Landscape, SCREEN_ORIENTATION::Portrait})
      BuildTree(o);
    orientation = mr::ui::ScreenOrientationOf(width, height);
    setting = mr::ui::CameraSetting::Create(*camera, 10);
  }

  // Both calls get the orientation worked out once in the constructor, so a screen size changed
  // later is not noticed here.
  void FullPass() {
    screen->PrepareLayout(orientation, setting);
    screen->UpdateLayout(orientation);
  }
  // Counts what Label, Icon and Button recorded, so a button counts once although it is three game
  // objects. The total is 40: 19 single pointers, 16 entries in counters, lines, actions and
  // stars, and 5 extras.
  size_t Objects() const { return objects.size(); }

 private:
  // The text is parented to root and not to a layout node; Leaf links it to a tree later by
  // pointer.
  GameObject* Label(const std::string& name, const std::string& text) {
    GameObject* o = GameObject::Create(name, &root->transform);
    auto* label = o->AddComponent<mr::TextLabel>();
    label->SetText(text);
    label->SetFontSize(0.4f);
    objects.push_back(o);
    return o;
  }
  GameObject* Icon(const std::string& name) {
    GameObject* o = GameObject::Create(name, &root->transform);
    o->AddComponent<mr::MeshRenderer>()->SetMesh(mr::MeshPrimitives::Disc(16));
    objects.push_back(o);
    return o;
  }
  /// A button: a face with a label on it.
  GameObject* Button(const std::string& name, const std::string& text) {
    GameObject* o = GameObject::Create(name, &root->transform);
    GameObject* face = GameObject::Create(name + "Face", &o->transform);
    // The stretch sits on the face alone. The label is its sibling, not its child, so the text
    // keeps its proportions, and moving the parent moves both.
    face->transform.SetLocalScale({2.4f, 0.8f, 1});
    face->AddComponent<mr::MeshRenderer>()->SetMesh(mr::MeshPrimitives::Quad());
    GameObject* label = GameObject::Create(name + "Label", &o->transform);
    label->AddComponent<mr::TextLabel>()->SetText(text);
    objects.push_back(o);
    return o;
  }

  // Fills every object pointer and list that BuildTree reads. An object added here also needs a
  // place in BuildTree, otherwise neither tree refers to it and it only raises the count.
  void BuildObjects() {
    score = Label("Score", "Score 12,480");
    best = Label("Best", "Best 40,210");
    level = Label("Level", "Level 7");
    time = Label("Time", "01:23:45");
    for (int i = 0; i < 3; ++i) {
      // Icon and text are pushed in turn, and BuildTree walks the list two at a time, so this
      // order must stay.
      counters.push_back(Icon("CounterIcon" + std::to_string(i)));
      counters.push_back(Label("CounterText" + std::to_string(i), "x 120"));
    }
    pause = Button("Pause", "II");
    miniMap = Icon("MiniMap");
    key = Icon("Key");
    message = Label("Message", "Turn inside the yellow zone");
    countdown = Label("Countdown", "3");
    left = Button("Left", "<");
    right = Button("Right", ">");
    wheel = Icon("Wheel");
    speed = Label("Speed", "84 km/h");
    // The pause dialog.
    panel = Icon("DialogPanel");
    title = Label("DialogTitle", "Paused");
    for (int i = 0; i < 4; ++i)
      lines.push_back(Label("DialogLine" + std::to_string(i), "Coins collected 1,234"));
    for (const char* name : {"Continue", "Replay", "Home"})
      actions.push_back(Button(name, name));
    for (int i = 0; i < 3; ++i)
      stars.push_back(Icon("Star" + std::to_string(i)));
    toast = Label("Toast", "New best record!");
    banner = Icon("Banner");
    hint = Label("Hint", "Tap a side to turn");
    fps = Label("Debug", "60 fps");
    for (const char* name : {"Combo", "Police", "Distance"}) extras.push_back(Label(name, "x 3"));
    for (int i = 0; i < 2; ++i) extras.push_back(Icon("Badge" + std::to_string(i)));
  }

  // Creates one top-level band for an orientation, under the object that carries the ScreenLayout.
  // BuildTree asks for three, so the two trees give six managers, told apart by screenOrientation
  // and by name: "Top" becomes "TopL" or "TopP".
  mr::ui::LayoutManager* RootOf(SCREEN_ORIENTATION o, const std::string& name, LayoutOrientation stack) {
    GameObject* obj = GameObject::Create(name + (o == SCREEN_ORIENTATION::Portrait ? "P" : "L"), &root->transform);
    auto* m = obj->AddComponent<mr::ui::LayoutManager>();
    m->screenOrientation = o;
    m->layoutOrientation = stack;
    return m;
  }
  // Adds a nested row or column under a manager or another Linear. In BuildTree the direct
  // children of a band ask for matchParent, and deeper groups keep the default wrapContents.
  mr::ui::LinearLayout* Linear(mr::Component* parent, LayoutOrientation stack,
                               LayoutSize width = LayoutSize::wrapContents) {
    GameObject* obj = GameObject::Create("Linear", &parent->GetTransform());
    auto* l = obj->AddComponent<mr::ui::LinearLayout>();
    l->layoutOrientation = stack;
    l->layoutWidth = width;
    l->layoutMargin = {8, 8, 8, 8};
    return l;
  }
  // The node takes its name from the object and points at it, so one object can have a leaf in
  // each tree. A height above zero switches the node to fixedPixels; zero leaves the component's
  // default height.
  void Leaf(mr::Component* parent, GameObject* object, float heightPixels = 0) {
    GameObject* obj = GameObject::Create(object->Name() + "Leaf", &parent->GetTransform());
    auto* leaf = obj->AddComponent<mr::ui::LayoutObject>();
    leaf->layoutObject = object;
    if (heightPixels > 0) {
      leaf->layoutHeight = LayoutSize::fixedPixels;
      leaf->fixedHeight = heightPixels;
    }
    leaf->layoutMargin = {4, 6, 6, 4};
  }

  // Runs once per orientation over the same objects. The flag below turns the stacking direction
  // of bar, buttons and status and changes the mini-map's height; the rest of the structure is the
  // same in both trees.
  void BuildTree(SCREEN_ORIENTATION o) {
    bool wide = o == SCREEN_ORIENTATION::Landscape;
    // Top: the score block, the counters and the pause button.
    auto* top = RootOf(o, "Top", LayoutOrientation::vertical);
    auto* bar =
        Linear(top, wide ? LayoutOrientation::horizontal : LayoutOrientation::vertical, LayoutSize::matchParent);
    auto* scores = Linear(bar, LayoutOrientation::vertical);
    for (GameObject* g : {score, best, level, time})
      Leaf(scores, g, 40);
    auto* counterRow = Linear(bar, LayoutOrientation::horizontal);
    // Needs an even number of entries, since each turn reads i and i + 1. With six entries i takes
    // 0, 2 and 4, which gives three pairs of icon and text.
    for (size_t i = 0; i < counters.size(); i += 2) {
      auto* pair = Linear(counterRow, LayoutOrientation::horizontal);
      Leaf(pair, counters[i], 48);
      Leaf(pair, counters[i + 1], 40);
    }
    auto* corner = Linear(bar, LayoutOrientation::vertical);
    Leaf(corner, pause, 96);
    Leaf(corner, miniMap, wide ? 220 : 180);
    Leaf(corner, key, 64);
    // Middle: messages and the pause dialog.
    auto* middle = RootOf(o, "Middle", LayoutOrientation::vertical);
    middle->verticalAlign = mr::ui::LayoutVerticalAlignment::center;
    auto* centre = Linear(middle, LayoutOrientation::vertical, LayoutSize::matchParent);
    Leaf(centre, message, 48);
    Leaf(centre, countdown, 120);
    auto* dialog = Linear(centre, LayoutOrientation::vertical);
    // The panel is the one object without a leaf: it is attached as the dialog's background
    // instead of being an entry in its column.
    dialog->backgroundObject = panel;
    Leaf(dialog, title, 64);
    auto* starRow = Linear(dialog, LayoutOrientation::horizontal);
    for (GameObject* s : stars)
      Leaf(starRow, s, 72);
    for (GameObject* l : lines)
      Leaf(dialog, l, 36);
    auto* buttons = Linear(dialog, wide ? LayoutOrientation::horizontal : LayoutOrientation::vertical);
    for (GameObject* a : actions)
      Leaf(buttons, a, 88);
    Leaf(centre, toast, 44);
    // Bottom: the turn buttons, the steering wheel, the speed and the banner's place.
    auto* bottom = RootOf(o, "Bottom", LayoutOrientation::vertical);
    bottom->verticalAlign = mr::ui::LayoutVerticalAlignment::bottom;
    auto* controls = Linear(bottom, LayoutOrientation::horizontal, LayoutSize::matchParent);
    Leaf(controls, left, 160);
    auto* dash = Linear(controls, LayoutOrientation::vertical);
    Leaf(dash, wheel, 140);
    Leaf(dash, speed, 36);
    Leaf(dash, hint, 32);
    Leaf(controls, right, 160);
    auto* foot = Linear(bottom, LayoutOrientation::horizontal, LayoutSize::matchParent);
    Leaf(foot, banner, 90);
    Leaf(foot, fps, 24);
    // This group belongs to bar in the top band, although it is built after the bottom one. It
    // stacks across bar's own direction: a column within the landscape row, a row within the
    // portrait column.
    auto* status = Linear(bar, wide ? LayoutOrientation::vertical : LayoutOrientation::horizontal);
    for (GameObject* e : extras) Leaf(status, e, 32);
  }

  mr::Camera* camera = nullptr;
  GameObject* root = nullptr;
  mr::ui::ScreenLayout* screen = nullptr;
  std::shared_ptr<mr::ui::CameraSetting> setting;
  SCREEN_ORIENTATION orientation = SCREEN_ORIENTATION::Landscape;
  std::vector<GameObject*> objects;
  // These pointers have no initial value and become valid in BuildObjects, so nothing may read
  // them before it has run.
  GameObject *score, *best, *level, *time, *pause, *miniMap, *key, *message, *countdown, *left, *right, *wheel, *speed,
      *panel, *title, *toast, *banner, *hint, *fps;
  std::vector<GameObject*> counters, lines, actions, stars, extras;
};

// The screen is built outside the timed loop, so only FullPass is measured. The engine is declared
// first so that it exists before the screen creates its game objects. Argument 1 selects
// landscape, any other value portrait.
void BM_FullLayoutPass(benchmark::State& state) {
  mr::Engine engine;
  bool wide = state.range(0) == 1;
  Screen screen(wide ? 1280 : 720, wide ? 720 : 1280);
  for (auto _ : state)
    screen.FullPass();
  state.counters["ui_objects"] = static_cast<double>(screen.Objects());
  state.SetLabel(wide ? "landscape 1280x720" : "portrait 720x1280");
  // The size is set through a static call and outlasts this run, so it goes back to landscape for
  // whatever runs next in the same process.
  mr::Device::SetScreenSize(1280, 720);
}
BENCHMARK(BM_FullLayoutPass)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
