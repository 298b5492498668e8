// The developer scenes' screen overlay: an orthographic camera of its own, far from the map,
// that draws only the UI layer over the other cameras. Its view is 2 x halfHeight units high,
// so UI objects are placed in units of the screen's height whatever the window's size.
#pragma once

#include "engine/core/math.h"

namespace mr {

class Camera;

/// Creates "UICamera" (tagged so) at position, looking along +z; UI objects 0.1 to 20 units in
/// front of it are drawn.
Camera* CreateScreenUiCamera(const Vec3& position, float halfHeight);

}  // namespace mr
