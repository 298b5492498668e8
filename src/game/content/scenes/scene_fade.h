// The fade every playable scene has: a black veil in front of its UI camera that clears when the
// scene starts ("FadeIn", then FadeInComplete) and darkens before it changes ("FadeOut"), with
// the scene changer on the same object.
#pragma once

namespace mr {

class Camera;
class SceneChanger;

/// Seconds of each fade.
constexpr float SCENE_FADE_SECONDS = 0.35f;

/// Creates "SceneFade" in front of the camera (orthographic, drawing the UI layer), starting
/// with the fade-in.
SceneChanger* CreateSceneFade(Camera& uiCamera);

}  // namespace mr
