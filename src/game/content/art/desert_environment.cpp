#include "game/content/art/desert_environment.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/content/art/art_materials.h"
#include "game/content/art/building_meshes.h"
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
  return Create(static_cast<float>(map.mapSize.x) * map.mapCellUnit / 2,
                static_cast<float>(map.mapSize.y) * map.mapCellUnit / 2);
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
