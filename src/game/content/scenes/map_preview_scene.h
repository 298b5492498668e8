// The developer scene "MapPreview": generates one map (--map NAME, "DesertMap_01.csv" when not
// given) in the desert and shows it from high above the centre and from the chase camera's
// height behind each start point in turn, switching every few seconds and on a tap, click or
// Space; a mini map sits in a corner and a label names the map and the view. Spinning items
// stand on the roads ahead of the start points, and each chase view lights the turn zone of the
// crossing ahead, so that their looks can be judged.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/map/vec2i.h"

namespace mr {

class Camera;
class Engine;
class LevelMap;
class MapBlock;
class TextLabel;
namespace ui {
class ScreenLayoutHost;
}

class MapPreviewScene : public Behaviour {
 public:
  /// A camera pose of the preview.
  struct View {
    std::string name;
    Vec3 position;
    Quat rotation;
    /// Fog and shadows suited to the distance the view looks from.
    float fogStart = 0, fogEnd = 0, shadowDistance = 0;
  };

  static constexpr const char* DEFAULT_MAP = "DesertMap_01.csv";
  /// Seconds each view is held before the next.
  float holdTime = 5;
  /// Seconds the camera takes to glide from one view to the next.
  float glideTime = 0.8f;
  /// The chase camera's place relative to the car: behind it and above it.
  float chaseBack = 6, chaseHeight = 5;

  std::string mapName = DEFAULT_MAP;

  void Start() override;
  void Update() override;

  /// The generated map; none until Start has run (or when the map failed to load).
  LevelMap* Map() const;
  Camera* WorldCamera() const;
  Camera* MiniMapCamera() const;
  const std::vector<View>& Views() const { return views; }
  size_t CurrentView() const { return current; }
  /// Moves on to the next view (what a tap does).
  void NextView();

  /// The pose high over the map's centre, tilted, that frames the whole map for this camera.
  static View TopView(const LevelMap& map, Camera& camera);
  /// The pose back metres behind and height above a start cell, looking down the road.
  static View ChaseView(const LevelMap& map, Vec2i coords, const Vec3& heading, float back, float height);

 private:
  void BuildViews();
  void PlaceItems();
  void ShowView(size_t index, bool glide);
  void UpdateLabel();
  /// The screen turned or resized: the text wraps to the new width, the views fit the new shape.
  void ScreenChanged();

  Ref<ui::ScreenLayoutHost> host;
  Ref<LevelMap> map;
  Ref<Camera> camera;
  Ref<Camera> miniMap;
  Ref<TextLabel> label;
  Ref<GameObject> viewMark;
  Ref<MapBlock> litCrossing;
  std::vector<View> views;
  size_t current = 0;
  float heldFor = 0;
  float glideLeft = 0;
  Vec3 glideFromPosition;
  Quat glideFromRotation;
};

void RegisterMapPreviewScene(Engine& engine);

}  // namespace mr
