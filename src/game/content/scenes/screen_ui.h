// The screen UI of the developer scenes: a perspective UI camera far behind the map's plane, one
// screen layout holding the UI objects with its show and hide clips, the host that lays it out
// for the screen's shape (and again the moment the window turns or resizes), and a few words to
// place objects at the screen's corners and edges, one tree per orientation:
//
//   ScreenUi ui("DriveTestScreen");
//   GameObject* hint = ui.Object("Hint");              // build the object under it
//   ui.Place(ui.Group(Orientation::Landscape, Top, Center), hint);
//   ui.Place(ui.Group(Orientation::Portrait, Top, Center), hint);
//   ui.Layout()->Show(true);
//
// Sizes are world units on the UI plane, whose shorter side spans SHORT_SIDE units however the
// screen is held or shaped; gaps are screen pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/ui/layout_types.h"
#include "game/ui/linear_layout.h"
#include "game/ui/screen_orientation.h"

namespace mr {

class Camera;
class GameObject;
class LevelMap;
namespace ui {
class LayoutManager;
class LayoutObject;
class ScreenLayout;
class ScreenLayoutHost;
}  // namespace ui

class ScreenUi {
 public:
  using Orientation = ui::SCREEN_ORIENTATION;
  using Vertical = ui::LayoutVerticalAlignment;
  using Horizontal = ui::LayoutHorizontalAlignment;

  /// World units across the UI plane's shorter side.
  static constexpr float SHORT_SIDE = 10;
  /// Pixels kept free between the UI and the screen's edge, and round each placed object.
  static constexpr float EDGE_GAP = 14;
  static constexpr float GAP = 8;

  /// Makes the UI camera ("UICamera"), the screen named `name` and its host.
  explicit ScreenUi(const std::string& name);
  /// Another screen of the same camera and host, its plane `nearer` units closer to the camera:
  /// it draws over this one and takes taps first (dialogs, toasts, cards). With clips, it gets
  /// the screen's show and hide clips; without, the caller gives it the animation it needs.
  ScreenUi Overlay(const std::string& name, float nearer, bool clips = false) const;

  Camera* UiCamera() const { return camera; }
  GameObject* Screen() const { return screen; }
  ui::ScreenLayout* Layout() const { return layout; }
  ui::ScreenLayoutHost* Host() const { return host; }

  /// A UI object under the screen, on the UI layer (so are the objects made below it).
  GameObject* Object(const std::string& name) const;
  /// "Hint": a text (lines centred) on a dark panel ("HintPanel") that fits it.
  GameObject* Hint(const std::string& text, float fontSize) const;
  /// A tree root of one orientation, stacking its rows from the top, the middle or the bottom.
  ui::LayoutManager* Root(Orientation orientation, Vertical vertical) const;
  /// A full-width row (or column) of a root or a container, its objects aligned as asked.
  ui::LinearLayout* Row(ui::LayoutManager* root, Horizontal horizontal,
                        ui::LayoutOrientation stack = ui::LayoutOrientation::horizontal) const;
  ui::LinearLayout* Row(ui::LayoutContainer* parent, Horizontal horizontal,
                        ui::LayoutOrientation stack = ui::LayoutOrientation::horizontal) const;
  /// A group at a corner, an edge or the middle of the screen held one way: Row(Root(...)).
  ui::LinearLayout* Group(Orientation orientation, Vertical vertical, Horizontal horizontal,
                          ui::LayoutOrientation stack = ui::LayoutOrientation::horizontal) const;
  /// Places an object at its natural size (times scale), with `gap` pixels kept free round it.
  ui::LayoutObject* Place(ui::LayoutContainer* group, GameObject* object, float scale = 1, float gap = GAP) const;

 private:
  GameObject* Node(const std::string& name, GameObject* parent) const;
  ui::LinearLayout* NewRow(GameObject* parent, Horizontal horizontal, Vertical vertical,
                           ui::LayoutOrientation stack) const;

  ScreenUi() = default;

  Camera* camera = nullptr;
  GameObject* screen = nullptr;
  ui::ScreenLayout* layout = nullptr;
  ui::ScreenLayoutHost* host = nullptr;
};

/// A mini map in a frame the screen layout places: the mini-map camera draws inside the frame's
/// border, and follows it whenever the layout or the screen's show clip moves it.
class MiniMapFrame : public Behaviour {
 public:
  /// Builds the frame (a border of four bars, `height` world units high and as wide as the map's
  /// shape asks) as a UI object under the screen; the behaviour sits on it.
  static MiniMapFrame* Create(const ScreenUi& ui, const std::string& name, float height);

  Ref<Camera> uiCamera;
  Ref<ui::ScreenLayoutHost> host;
  Ref<Camera> miniMapCamera;
  /// When set, the camera is fitted to the map each time its rectangle changes.
  const LevelMap* map = nullptr;

  /// Makes the mini-map camera of a generated map, shapes the frame like the map and lays the
  /// screen out again with it.
  Camera* Show(const LevelMap& levelMap);

  /// Reshapes the frame for a map of width / depth `aspect`; the layout must be prepared again.
  void SetAspect(float aspect);
  /// Moves the camera's rectangle to the frame's inside now (also done after every frame).
  void Follow();
  void LateUpdate() override { Follow(); }

 private:
  float height = 2.6f;
  float aspect = 1;
  float border = 0.08f;
  /// What the last measure of the frame's place saw (see Follow).
  Ref<Camera> followed;
  std::vector<double> followedState;
};

}  // namespace mr
