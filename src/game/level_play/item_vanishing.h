// The fly-away of a taken item: its model flies from the road to a point just in front of the
// main camera, turning to an end angle, waits a moment and then the item disappears. A routine
// the level scene starts on itself when the player car reports a pick-up.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace mr {

class GameObject;

/// How far in front of the camera the model ends its flight (world units).
constexpr float ITEM_FLY_TARGET_DISTANCE = 3.0f;
/// How long the model stays in front of the camera before the item is hidden (game seconds).
constexpr float ITEM_FLY_LINGER = 0.5f;

/// The point the model flies to: ITEM_FLY_TARGET_DISTANCE along the camera's forward direction;
/// fallback when there is no camera.
Vec3 ItemFlyTarget(const Ref<GameObject>& mainCamera, const Vec3& fallback);

/// Runs the fly-away of itemObject (which carries an ItemVanisher). The target point is read from
/// mainCamera every frame; without a camera the model stays where it is. endAngle components
/// beyond a whole turn make the model spin more than once on its way.
Routine ItemVanishing(Ref<GameObject> itemObject, Vec3 endAngle, Ref<GameObject> mainCamera);

}  // namespace mr
