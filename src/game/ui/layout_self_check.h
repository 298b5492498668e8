// The layout self-check designers read in a run's summary: how many pairs of visible UI objects
// of one screen overlap on the screen, and how many are not wholly on it. Objects the layout
// tree itself stacks are not a pair: a container's background and everything laid out inside
// that container, and an object and the objects below it in the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/render/camera.h"

namespace mr {
class GameObject;
}

namespace mr::ui {

class ScreenLayout;

struct LayoutCheck {
  int overlaps = 0;
  int offscreen = 0;
  /// One line per finding, naming the objects.
  std::vector<std::string> problems;
};

/// Checks the trees each screen applies now (its current orientation's prepared roots), through
/// each screen's layout camera or else `camera`, on a screen of the given size. Hidden screens
/// and inactive objects are not looked at.
LayoutCheck CheckLayouts(const std::vector<ScreenLayout*>& screens, const Camera& camera, int screenWidth,
                         int screenHeight);

/// The screen rectangle, in pixels, of what the object and its active descendants draw (meshes
/// and texts; rotations are ignored, as the layout ignores them); false when they draw nothing.
bool DrawnScreenRect(const GameObject& object, const Camera& camera, ScreenRect& out);

}  // namespace mr::ui
