// The heavy part of building a level scene, left to the loading screen: the music, the level's
// map file loaded and generated a slice per frame, the desert round it and the mini map's camera.
#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"

namespace mr {

class GameObject;
class LevelMap;
class LevelSceneManager;
class MiniMapFrame;
class Scene;

struct LevelMapBuild {
  /// The map file to build, asked for when its turn comes.
  std::function<std::string()> mapFile;
  /// Receives the level's music clip.
  std::function<void()> loadMusic;
  /// Called with the finished map and the desert round it.
  std::function<void(LevelMap&, GameObject& desert)> built;
};

/// Adds the build steps; the map becomes level->levelMap, its mini map shows in miniMap.
void AddLevelMapBuildSteps(Scene& scene, const Ref<LevelSceneManager>& level, const Ref<MiniMapFrame>& miniMap,
                           LevelMapBuild steps);

}  // namespace mr
