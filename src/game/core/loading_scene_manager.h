// The loading screen: lays its screens out when it starts, then shows how much of the next
// scene is built, as a percentage and a bar, updated after the loader's routine each frame so
// that the last frame before the switch reads 100%.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace mr {

class GameObject;
class TextLabel;
namespace ui {
class ScreenLayoutHost;
}

class LoadingSceneManager : public Behaviour {
 public:
  /// "0%" ... "100%".
  Ref<TextLabel> percentText;
  /// Optional: its x scale goes from 0 to fullBarWidth with the progress (its pivot at the
  /// bar's left end).
  Ref<GameObject> progressBar;
  float fullBarWidth = 1;
  /// The scene's host of its screen layouts, which also lays them out again when the screen
  /// turns; without one the screens are laid out once with the main camera's view.
  Ref<ui::ScreenLayoutHost> layoutHost;

  void Start() override;
  void LateUpdate() override;
  /// The progress shown (0 to 100).
  float ShownProgress() const { return shown; }

 private:
  void Show(float progress);
  void PrepareLayouts();
  float shown = 0;
};

}  // namespace mr
