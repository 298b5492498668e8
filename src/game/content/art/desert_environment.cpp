#include "game/content/art/desert_environment.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/light.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/content/art/art_materials.h"
#include "game/content/art/building_meshes.h"
#include "game/content/art/paved_ground.h"
#include "game/content/art/scenery_meshes.h"
#include "game/content/art/shape_kit.h"
#include "game/map/level_map.h"

namespace mr {
namespace {

constexpr float GROUND_SIZE = 4000;
constexpr int HORIZON_MESAS = 16;
constexpr int SCATTERED = 60;
/// Scenery round the town keeps this far from its border wall.
constexpr float CLEARANCE = 4;

void AddScenery(GameObject& root, const std::string& kind, const Vec3& position, const Vec3& scale, float yaw) {
  MeshPtr mesh = kind == "Mesa" ? BuildingMeshes::Get("Mesa", {1, 1}, 1).mesh : SceneryMeshes::Decoration(kind);
  if (!mesh) return;
  GameObject* o = GameObject::Create(kind, &root.transform);
  o->transform.SetLocalPosition(position);
  o->transform.SetLocalEulerAngles({0, yaw, 0});
  o->transform.SetLocalScale(scale);
  auto* renderer = o->AddComponent<MeshRenderer>();
  renderer->Set(mesh, ArtMaterials::Painted());
  renderer->SetStatic(true);
}

// The sand's tiles over the whole ground (world units), less the town's paved ground: what is
// paved hides the sand under it from every view above, yet a rasteriser would still draw it.
// The paved areas are gathered on a grid of `step` over the town's rectangle and merged into
// few rectangles; the sand reaches a little in under their edges.
MeshPtr SandAround(const std::vector<PavedGround::Area>& paved, float halfWidth, float halfDepth, float step) {
  const int columns = std::max(1, static_cast<int>(std::lround(2 * halfWidth / step)));
  const int rows = std::max(1, static_cast<int>(std::lround(2 * halfDepth / step)));
  std::vector<char> covered(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
  auto at = [&](int i, int j) -> char& { return covered[static_cast<size_t>(i) + static_cast<size_t>(j) * columns]; };
  const float EDGE = 1e-3f;
  for (const PavedGround::Area& a : paved) {
    // The grid squares wholly inside the area.
    int i0 = std::max(0, static_cast<int>(std::ceil((a.x0 + halfWidth - EDGE) / step)));
    int i1 = std::min(columns, static_cast<int>(std::floor((a.x1 + halfWidth + EDGE) / step)));
    int j0 = std::max(0, static_cast<int>(std::ceil((a.z0 + halfDepth - EDGE) / step)));
    int j1 = std::min(rows, static_cast<int>(std::floor((a.z1 + halfDepth + EDGE) / step)));
    for (int j = j0; j < j1; ++j) {
      for (int i = i0; i < i1; ++i)
        at(i, j) = 1;
    }
  }
  // Greedy rectangles: along a row as far as it is paved, then down while the whole run is.
  const float REACH = 0.1f;  // how far the sand stays in under the paving's edges
  std::vector<std::vector<Vec3>> holes;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      if (at(i, j) != 1) continue;
      int w = 1;
      while (i + w < columns && at(i + w, j) == 1)
        ++w;
      int h = 1;
      while (j + h < rows && std::all_of(&at(i, j + h), &at(i, j + h) + w, [](char c) { return c == 1; }))
        ++h;
      for (int y = j; y < j + h; ++y)
        std::fill(&at(i, y), &at(i, y) + w, 2);
      float x0 = -halfWidth + static_cast<float>(i) * step + REACH, x1 = x0 + static_cast<float>(w) * step - 2 * REACH;
      float z0 = -halfDepth + static_cast<float>(j) * step + REACH, z1 = z0 + static_cast<float>(h) * step - 2 * REACH;
      if (x1 > x0 && z1 > z0) holes.push_back(ShapeKit::Rectangle(x0, z0, x1, z1));
    }
  }
  ShapeKit kit;
  const int TILES = 32;  // of 125 units, as the plane it replaces
  const float tile = GROUND_SIZE / TILES;
  for (int j = 0; j < TILES; ++j) {
    for (int i = 0; i < TILES; ++i) {
      float x0 = -GROUND_SIZE / 2 + static_cast<float>(i) * tile, z0 = -GROUND_SIZE / 2 + static_cast<float>(j) * tile;
      bool overTown = x0 < halfWidth && x0 + tile > -halfWidth && z0 < halfDepth && z0 + tile > -halfDepth;
      if (overTown) {
        kit.Ledge(ShapeKit::Rectangle(x0, z0, x0 + tile, z0 + tile), holes, Color::White());
      } else {
        kit.Flat({x0 + tile / 2, 0, z0 + tile / 2}, tile, tile, Color::White());
      }
    }
  }
  return kit.Build("Sand");
}

}  // namespace

GameObject* DesertEnvironment::Create(float halfWidth, float halfDepth) {
  GameObject* root = GameObject::Create("DesertEnvironment");

  // The sun stands high in the south-west, so that shadows fall towards the camera's right.
  GameObject* sun = GameObject::Create("Sun", &root->transform);
  sun->transform.SetEulerAngles({52, 35, 0});
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->color = SUN_COLOR;
  light->intensity = 0.78f;
  light->ambientColor = AMBIENT_COLOR;

  GameObject* ground = GameObject::Create("Ground", &root->transform);
  ground->transform.SetLocalScale({GROUND_SIZE, 1, GROUND_SIZE});
  // In tiles of 125 units: one quad 4 km wide lets a rasteriser's depth (the browser's
  // SwiftShader) drift enough over it that the sand shows through the asphalt 0.02 above.
  auto* sand = ground->AddComponent<MeshRenderer>();
  sand->Set(MeshPrimitives::Plane(32), ArtMaterials::Sand());
  sand->SetStatic(true);

  // Mesas on the horizon, half lost in the haze, and cacti, rocks and dunes round the town.
  float reach = std::max(halfWidth, halfDepth);
  for (int i = 0; i < HORIZON_MESAS; ++i) {
    float k = static_cast<float>(i);
    float angle = (k + 0.6f * ArtHash(k, 1, 11)) * 360.0f / HORIZON_MESAS;
    float distance = reach + 230 + 200 * ArtHash(k, 2, 11);
    Vec3 at = Quat::Euler(0, angle, 0) * Vec3(0, 0, distance);
    float size = 50 + 60 * ArtHash(k, 3, 11);
    AddScenery(*root, "Mesa", at, {size, 9 + 16 * ArtHash(k, 4, 11), size * (0.5f + 0.4f * ArtHash(k, 5, 11))},
               angle + 90);
  }
  static const char* const KINDS[] = {"Cactus", "SaguaroCactus", "Rock", "Boulder", "Dune", "Rock", "SaguaroCactus"};
  for (int i = 0; i < SCATTERED; ++i) {
    float k = static_cast<float>(i);
    float angle = ArtHash(k, 6, 13) * 360.0f;
    Vec3 dir = Quat::Euler(0, angle, 0) * Vec3(0, 0, 1);
    // Out from the town's rectangle along dir, then a little further.
    float tx = std::fabs(dir.x) > 1e-4f ? (halfWidth + CLEARANCE) / std::fabs(dir.x) : 1e9f;
    float tz = std::fabs(dir.z) > 1e-4f ? (halfDepth + CLEARANCE) / std::fabs(dir.z) : 1e9f;
    float distance = std::min(tx, tz) + 2 + 45 * ArtHash(k, 7, 13) * ArtHash(k, 8, 13);
    const char* kind = KINDS[static_cast<size_t>(ArtHash(k, 9, 13) * 7) % 7];
    float s = 0.7f + 0.8f * ArtHash(k, 10, 13);
    AddScenery(*root, kind, dir * distance, {s, s, s}, ArtHash(k, 12, 13) * 360);
  }

  RenderSettings& settings = RenderSettings::Current();
  settings.fog = true;
  settings.fogColor = HAZE_COLOR;
  settings.skyColor = SKY_COLOR;
  settings.fogStart = reach + 20;
  settings.fogEnd = reach + 620;
  settings.shadows = true;
  settings.shadowDistance = 80;
  return root;
}

GameObject* DesertEnvironment::Create(const LevelMap& map) {
  float halfWidth = static_cast<float>(map.mapSize.x) * map.mapCellUnit / 2;
  float halfDepth = static_cast<float>(map.mapSize.y) * map.mapCellUnit / 2;
  GameObject* root = Create(halfWidth, halfDepth);
  const Scene* scene = map.GetGameObject() ? map.GetGameObject()->GetScene() : nullptr;
  Transform* ground = root->transform.Find("Ground");
  MeshRenderer* sand = ground ? ground->GetGameObject()->GetComponent<MeshRenderer>() : nullptr;
  if (scene && sand) {
    std::vector<PavedGround::Area> paved = PavedGround::In(*scene);
    if (!paved.empty()) {
      // In world units, so that the sand's cuts are as fine as the town's cells.
      ground->SetLocalScale({1, 1, 1});
      sand->SetMesh(SandAround(paved, halfWidth, halfDepth, map.mapCellUnit / 2));
    }
  }
  return root;
}

void DesertEnvironment::SetUpWorldCamera(Camera& camera) {
  camera.SetClearFlags(CameraClearFlags::Skybox);
  camera.SetBackgroundColor(HAZE_COLOR);
  camera.SetCullingMask(WORLD_CAMERA_MASK);
  camera.SetFarClipPlane(std::max(camera.FarClipPlane(), RenderSettings::Current().fogEnd + 50));
}

void DesertEnvironment::FitMiniMapCamera(Camera& camera, const LevelMap& map) {
  float w = static_cast<float>(map.mapSize.x) * map.mapCellUnit,
        h = static_cast<float>(map.mapSize.y) * map.mapCellUnit;
  float aspect = camera.Aspect() > 0 ? camera.Aspect() : 1;
  camera.SetOrthographicSize(std::max(h / 2, w / 2 / aspect) * 1.04f);
}

Camera* DesertEnvironment::CreateMiniMapCamera(const LevelMap& map, const ScreenRect& rect) {
  GameObject* object = GameObject::Create("MiniMapCamera");
  object->transform.SetPosition(map.GetTransform().Position() + Vec3(0, 60, 0));
  object->transform.SetEulerAngles({90, 0, 0});
  auto* camera = object->AddComponent<Camera>();
  camera->SetOrthographic(true);
  camera->SetRect(rect);
  camera->SetDepth(1);
  camera->SetNearClipPlane(1);
  camera->SetFarClipPlane(120);
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(MINI_MAP_GROUND);
  camera->SetCullingMask(MINI_MAP_CAMERA_MASK);
  FitMiniMapCamera(*camera, map);
  return camera;
}

}  // namespace mr
