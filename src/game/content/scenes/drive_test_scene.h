// The developer scene "DriveTest": a generated map (--map, default DesertMap_01.csv), the player
// car of the difficulty's handling on a start point (--difficulty easy or normal: the easy car;
// hard or extreme: the hard car), a camera that follows the car from behind and above, a sun,
// and two on-screen turn buttons with a steering wheel.
// The Left and Right arrow keys (or clicks on the buttons) turn; --autoturn on turns by itself.
#pragma once

namespace mr {

class Engine;

void RegisterDriveTestScene(Engine& engine);

}  // namespace mr
