/*
 * Builds screen-space UI out of world objects: a camera far from the map looks at a plane of UI
 * objects, and a host lays them out. Callers make an object under the screen, then a root, row and
 * leaf for each orientation, the leaf pointing at the object, and show the layout last. Overlays
 * add nearer planes that share the first screen's camera and host. The mini map's frame is placed
 * in the same way, and its behaviour keeps a second camera's rectangle inside the frame's border,
 * measuring again only when something it depends on has changed.
 */
#include "game/content/scenes/screen_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"
#include "game/content/art/desert_environment.h"
#include "game/content/art/ui_shapes.h"
#include "game/content/art/ui_style.h"
#include "game/content/templates/turn_button_template.h"
#include "game/map/level_map.h"
#include "game/ui/layout_manager.h"
#include "game/ui/layout_object.h"
#include "game/ui/layout_self_check.h"
#include "game/ui/linear_layout.h"
#include "game/ui/screen_layout.h"
#include "game/ui/screen_layout_host.h"
#include "game/ui/utility.h"

namespace mr {
namespace {

// The UI plane stands far behind the map's plane (z < 0 is never part of a town), so the screen
// buttons' colliders never share the ground with the cars.
constexpr Vec3 CAMERA_POSITION{0, 0, -1000};
// The field of view, the far plane, the screen's position and the host's cameraDistance are all
// derived from this, so they stay in step when it changes.
constexpr float PLANE_DISTANCE = 10;

/// The screen's clips: it pops in from a little smaller, or appears at once, and shrinks away.
void AddScreenClips(Animator& animator) {
  const Vec3 small{0.94f, 0.94f, 1};
  animator.AddClip(AnimationClip("Show", 0.25f)
                       .Active(true)
                       .Scale(small, Vec3::One(), Ease::OutBack)
                       .OnStart("StateChangeAnimationStarted", 1)
                       .OnEnd("StateChangeAnimationEnded", 1));
  // Sets the full scale explicitly because Hide leaves the screen at 0.94. It sends the same
  // events and argument as Show, 1 for showing, where Hide sends 2.
  animator.AddClip(AnimationClip("QuickShow", 0)
                       .Active(true)
                       .Scale(Vec3::One(), Vec3::One())
                       .OnStart("StateChangeAnimationStarted", 1)
                       .OnEnd("StateChangeAnimationEnded", 1));
  // The screen is switched off only at 0.2 s, the clip's full length, so that the shrinking is
  // seen.
  animator.AddClip(AnimationClip("Hide", 0.2f)
                       .Scale(Vec3::One(), small, Ease::InQuad)
                       .ActiveAt(0.2f, false)
                       .OnStart("StateChangeAnimationStarted", 2)
                       .OnEnd("StateChangeAnimationEnded", 2));
}

}  // namespace

// The camera comes first because both the layout and the host are given it.
ScreenUi::ScreenUi(const std::string& name) {
  GameObject* cameraObject = GameObject::Create("UICamera");
  cameraObject->SetTag("UICamera");
  cameraObject->transform.SetPosition(CAMERA_POSITION);
  camera = cameraObject->AddComponent<Camera>();
  // Seen held wide, the plane's height (its shorter side) spans SHORT_SIDE units.
  camera->SetFieldOfView(ui::Utility::GetFieldOfView(SHORT_SIDE, PLANE_DISTANCE));
  // Above the world and the mini map, and over what they drew.
  camera->SetDepth(10);
  camera->SetClearFlags(CameraClearFlags::Depth);
  camera->SetCullingMask(Layers::Mask(Layers::UI));
  // With the planes at 0.5 and 20, an overlay can come at most 9.5 units nearer than the base
  // screen before it is clipped.
  camera->SetNearClipPlane(0.5f);
  camera->SetFarClipPlane(PLANE_DISTANCE * 2);

  screen = GameObject::Create(name);
  screen->SetLayer(Layers::UI);
  screen->transform.SetPosition(CAMERA_POSITION + Vec3(0, 0, PLANE_DISTANCE));
  AddScreenClips(*screen->AddComponent<Animator>());
  layout = screen->AddComponent<ui::ScreenLayout>();
  layout->layoutCamera = camera;

  GameObject* hostObject = GameObject::Create(name + "Host");
  host = hostObject->AddComponent<ui::ScreenLayoutHost>();
  host->uiCamera = camera;
  host->cameraDistance = PLANE_DISTANCE;
}

// Only the screen and its layout are new. With nearer = 2 the plane lies 8 units from the camera,
// at z = -992, and the layout is told 8 because the host's own distance describes the base plane.
ScreenUi ScreenUi::Overlay(const std::string& name, float nearer, bool clips) const {
  ScreenUi overlay;
  overlay.camera = camera;
  overlay.host = host;
  float distance = PLANE_DISTANCE - nearer;
  overlay.screen = GameObject::Create(name);
  overlay.screen->SetLayer(Layers::UI);
  overlay.screen->transform.SetPosition(CAMERA_POSITION + Vec3(0, 0, distance));
  if (clips) AddScreenClips(*overlay.screen->AddComponent<Animator>());
  overlay.layout = overlay.screen->AddComponent<ui::ScreenLayout>();
  overlay.layout->layoutCamera = camera;
  overlay.layout->cameraDistance = distance;
  return overlay;
}

// Being a child of the screen, the object is scaled and switched off along with it by the screen's
// clips.
GameObject* ScreenUi::Object(const std::string& name) const {
  GameObject* o = GameObject::Create(name, &screen->transform);
  o->SetLayer(Layers::UI);
  return o;
}

// The panel is sized once, from the label as rendered here, so text or font size changed later
// does not resize it.
GameObject* ScreenUi::Hint(const std::string& text, float fontSize) const {
  GameObject* hint = Object("Hint");
  auto* label = hint->AddComponent<TextLabel>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetAlignment(TextAlignment::Center);
  label->SetColor(UiStyle::TEXT_LIGHT);
  label->SetSortingOrder(1);
  // The game's ink panel with round ends, fitted to the text.
  float w = label->RenderedWidth() + 0.7f, h = label->RenderedHeight() + 0.3f;
  GameObject* panel = GameObject::Create("HintPanel", &hint->transform);
  panel->SetLayer(Layers::UI);
  // Positive z is away from the camera, which puts the panel just behind the text.
  panel->transform.SetLocalPosition({0, 0, 0.02f});
  // Capping the radius at half the height gives a low panel fully round ends, while a taller one
  // keeps the style's radius.
  panel->AddComponent<MeshRenderer>()->Set(UiShapes::Panel(w, h, std::min(h / 2, UiStyle::PANEL_RADIUS)),
                                           UiShapes::Tinted("HintPanel", UiStyle::INK.WithAlpha(0.82f)));
  return hint;
}

GameObject* ScreenUi::Node(const std::string& name, GameObject* parent) const {
  GameObject* o = GameObject::Create(name, &parent->transform);
  o->SetLayer(Layers::UI);  // so that its debug outline is drawn by the UI camera
  return o;
}

// Each call makes a new tree, even for an orientation that already has one.
ui::LayoutManager* ScreenUi::Root(Orientation orientation, Vertical vertical) const {
  auto* root = Node(std::string(ui::ToString(orientation)) + "Root", screen)->AddComponent<ui::LayoutManager>();
  root->screenOrientation = orientation;
  root->layoutOrientation = ui::LayoutOrientation::vertical;
  root->verticalAlign = vertical;
  return root;
}

// The row takes its parent's full width, which gives the horizontal alignment room to act in.
ui::LinearLayout* ScreenUi::NewRow(GameObject* parent, Horizontal horizontal, Vertical vertical,
                                   ui::LayoutOrientation stack) const {
  auto* row = Node("Row", parent)->AddComponent<ui::LinearLayout>();
  row->layoutOrientation = stack;
  row->layoutWidth = ui::LayoutSize::matchParent;
  row->horizontalAlign = horizontal;
  // Objects of a row along the top or the bottom line up on the screen's edge, not on the middle
  // of the row's tallest object.
  row->verticalAlign = vertical;
  return row;
}

// The edge gap is added only to rows directly under a root. Rows nested in a container go without
// it, or the gap would be counted twice.
ui::LinearLayout* ScreenUi::Row(ui::LayoutManager* root, Horizontal horizontal, ui::LayoutOrientation stack) const {
  ui::LinearLayout* row = NewRow(root->GetGameObject(), horizontal, root->verticalAlign, stack);
  row->layoutMargin = {EDGE_GAP, EDGE_GAP, EDGE_GAP, EDGE_GAP};
  return row;
}

ui::LinearLayout* ScreenUi::Row(ui::LayoutContainer* parent, Horizontal horizontal, ui::LayoutOrientation stack) const {
  return NewRow(parent->GetGameObject(), horizontal, parent->verticalAlign, stack);
}

// Objects meant to share a corner must go into the one group returned, since a second call starts
// a separate root.
ui::LinearLayout* ScreenUi::Group(Orientation orientation, Vertical vertical, Horizontal horizontal,
                                  ui::LayoutOrientation stack) const {
  return Row(Root(orientation, vertical), horizontal, stack);
}

// The leaf only refers to the object, which keeps its parent. That is how one object can have a
// place in both the landscape and the portrait tree.
ui::LayoutObject* ScreenUi::Place(ui::LayoutContainer* group, GameObject* object, float scale, float gap) const {
  auto* leaf = Node(object->Name() + "Place", group->GetGameObject())->AddComponent<ui::LayoutObject>();
  leaf->layoutObject = object;
  leaf->wrapCotnentsScale = {scale, scale, 1};
  leaf->layoutMargin = {gap, gap, gap, gap};
  // In a column, objects take the column's side.
  leaf->horizontalAlign = group->horizontalAlign;
  leaf->verticalAlign = group->verticalAlign;
  return leaf;
}

MiniMapFrame* MiniMapFrame::Create(const ScreenUi& ui, const std::string& name, float height) {
  GameObject* frame = ui.Object(name);
  // One material shared by the bars of every frame, made on first use.
  static const MaterialPtr edge = [] {
    MaterialPtr m = Material::Create("MiniMapFrame", UiStyle::INK, Shader::Unlit);
    m->SetBlendMode(BlendMode::Fade);
    return m;
  }();
  // SetAspect finds the bars by child index, so this order must match its tables, and nothing may
  // be put before them under the frame.
  for (const char* bar : {"Top", "Bottom", "Left", "Right"}) {
    GameObject* part = GameObject::Create(std::string("Frame") + bar, &frame->transform);
    part->SetLayer(Layers::UI);
    part->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Quad(), edge);
  }
  auto* follower = frame->AddComponent<MiniMapFrame>();
  follower->uiCamera = ui.UiCamera();
  follower->host = ui.Host();
  follower->height = height;
  // A square shape until Show knows the map. The height must be set before this, as the bars are
  // sized from it.
  follower->SetAspect(1);
  // A new layout moves the camera in the same frame.
  ui.Host()->LayoutApplied.Subscribe(follower, [f = Ref<MiniMapFrame>(follower)] {
    if (f) f->Follow();
  });
  return follower;
}

// Zero or a negative value falls back to a square. The bars are laid inside the outer size: with
// height 2.6, aspect 1.5 and border 0.08 the frame is 3.9 wide, the top bar's centre is at y =
// 1.26 and the right bar's at x = 1.91.
void MiniMapFrame::SetAspect(float value) {
  aspect = value > 0 ? value : 1;
  float h = height, w = height * aspect, b = border;
  Transform& t = GetTransform();
  const Vec3 places[4] = {{0, (h - b) / 2, 0}, {0, -(h - b) / 2, 0}, {-(w - b) / 2, 0, 0}, {(w - b) / 2, 0, 0}};
  const Vec3 sizes[4] = {{w, b, 1}, {w, b, 1}, {b, h, 1}, {b, h, 1}};
  for (size_t i = 0; i < 4 && i < t.ChildCount(); ++i) {
    t.GetChild(i)->SetLocalPosition(places[i]);
    t.GetChild(i)->SetLocalScale(sizes[i]);
  }
}

// Keeps a plain pointer to the map, which must outlive its use in Follow. The frame is reshaped
// first, then laid out, then measured, since each step depends on the one before.
Camera* MiniMapFrame::Show(const LevelMap& levelMap) {
  map = &levelMap;
  // A provisional rectangle, replaced once Follow has measured the frame.
  Camera* camera = DesertEnvironment::CreateMiniMapCamera(levelMap, {0, 0, 0.2f, 0.2f});
  miniMapCamera = camera;
  SetAspect(static_cast<float>(levelMap.mapSize.x) / static_cast<float>(std::max(1, levelMap.mapSize.y)));
  if (ui::ScreenLayoutHost* h = host.Get()) h->PrepareLayouts();
  Follow();
  return camera;
}

void MiniMapFrame::Follow() {
  Camera* mini = miniMapCamera.Get();
  Camera* ui = uiCamera.Get();
  if (!mini || !ui) return;
  bool shown = GetGameObject()->ActiveInHierarchy();
  // The mini map is drawn by its own camera, not as part of the frame, so hiding the frame would
  // not hide it without this.
  if (mini->Enabled() != shown) mini->SetEnabled(shown);
  if (!shown) return;
  // The frame's place on the screen changes only when a bar, the UI camera or the screen does:
  // measuring its drawn bounds every frame would cost more than the rest of the level screen.
  std::vector<double> seen = {static_cast<double>(ui->GetTransform().Version()),
                              ui->OrthographicSize(),
                              ui->FieldOfView(),
                              ui->Aspect(),
                              static_cast<double>(Device::ScreenWidth()),
                              static_cast<double>(Device::ScreenHeight())};
  for (size_t i = 0; i < GetTransform().ChildCount(); ++i) {
    const Transform* bar = GetTransform().GetChild(i);
    seen.push_back(static_cast<double>(bar->Version()));
    seen.push_back(bar->GetGameObject()->ActiveSelf() ? 1 : 0);
  }
  // The camera's own rectangle is part of the state, so a change made to it elsewhere also leads
  // to a new measure.
  ScreenRect rect = mini->Rect();
  for (float v : {rect.x, rect.y, rect.width, rect.height})
    seen.push_back(v);
  if (mini == followed.Get() && seen == followedState) return;
  followed = mini;
  followedState = seen;
  ScreenRect outer;
  if (!ui::DrawnScreenRect(*GetGameObject(), *ui, outer)) return;
  // Inside the border, in parts of the screen.
  float fx = border / (height * aspect), fy = border / height;
  float sw = static_cast<float>(std::max(1, Device::ScreenWidth()));
  float sh = static_cast<float>(std::max(1, Device::ScreenHeight()));
  // The measured bounds are in pixels, the camera's rectangle in fractions of the screen. A 3.9 x
  // 2.6 frame drawn 300 x 200 pixels large has a border of about 6.2 pixels, leaving about 287.7 x
  // 187.7 for the map.
  ScreenRect inner{(outer.x + fx * outer.width) / sw, (outer.y + fy * outer.height) / sh,
                   outer.width * (1 - 2 * fx) / sw, outer.height * (1 - 2 * fy) / sh};
  ScreenRect now = mini->Rect();
  bool moved = std::fabs(now.x - inner.x) > 1e-5f || std::fabs(now.y - inner.y) > 1e-5f ||
               std::fabs(now.width - inner.width) > 1e-5f || std::fabs(now.height - inner.height) > 1e-5f;
  // This ends the repeat measuring: the pass after a move finds the rectangle within tolerance and
  // keeps the stored state, so later frames return early.
  if (!moved) return;
  mini->SetRect(inner);
  // Fitted after SetRect, so that the fit works from the new rectangle.
  if (map) DesertEnvironment::FitMiniMapCamera(*mini, *map);
  followedState.clear();  // measured again next frame, with the camera's new rectangle
}

}  // namespace mr
