// The left and right turn buttons of the screen UI: a round face in the button's colour with a
// chevron pointing to the turn's side, and a collider a little larger than the face for taps.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace mr {

class GameObject;
class Transform;
namespace ui {
class TurnButton;
}  // namespace ui

/// A button under parent (on the UI layer); its callback is the caller's to set.
ui::TurnButton* CreateTurnButton(const std::string& name, Transform* parent, bool left);

/// An unlit, alpha-blended material for flat UI parts.
MaterialPtr UiMaterial(const std::string& name, const Color& color);

}  // namespace mr
