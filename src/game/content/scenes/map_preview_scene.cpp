/*
 * Shows one map in its desert and leads the camera through a ring of views, gliding from one to
 * the next on a timer or a tap. Start sets up the camera, label and mini map, generates the map,
 * then places sample items, builds the views and shows the first. The views lie in pairs, a top
 * view and then a chase view for each start point, so an odd index means a chase view and index /
 * 2 is its start point; ShowView and UpdateLabel depend on that. If the map cannot be generated
 * the list stays empty, the label tells why and Update does nothing.
 */
#include "game/content/scenes/map_preview_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/platform/launch_options.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/text_label.h"
#include "game/content/art/art_materials.h"
#include "game/content/art/desert_environment.h"
#include "game/content/art/shape_kit.h"
#include "game/content/scenes/screen_ui.h"
#include "game/content/templates/map_templates.h"
#include "game/level/item.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/level_map_generator.h"
#include "game/map/map_block.h"
#include "game/map/template_holder.h"
#include "game/map/turn_zone_controller.h"
#include "game/ui/screen_layout.h"
#include "game/ui/screen_layout_host.h"

namespace mr {
namespace {

// The top view's tilt below the horizon, in degrees; 90 would look straight down.
constexpr float TOP_PITCH = 56;
/// The mini map's frame, in tenths of the screen's shorter side.
constexpr float MINI_MAP_HEIGHT = 3;
/// The part of the picture the top view leaves free at its top for the label.
constexpr float LABEL_SPACE = 0.1f;

/// How wide the view's description may run: the screen's width less the gaps at its sides.
float LabelWrapWidth() {
  // At least 1, so a screen that reports no size cannot cause a division by zero.
  float w = static_cast<float>(std::max(1, Device::ScreenWidth()));
  float h = static_cast<float>(std::max(1, Device::ScreenHeight()));
  // SHORT_SIDE units span the shorter side of the screen. At 1920 x 1080 the text may run 1.78 *
  // SHORT_SIDE - 0.8, at 1080 x 1920 SHORT_SIDE - 0.8.
  return ScreenUi::SHORT_SIDE * w / std::min(w, h) - 0.8f;
}

// Eases in and out with no speed at either end: 0.25 gives 0.156, 0.5 gives 0.5 and 0.75 gives
// 0.844.
float Smooth(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

// A place off the map or without a cell counts as no road, which lets PlaceItems stop its walk on
// this one test.
bool IsRoad(const LevelMap& map, Vec2i c) {
  if (!map.IsInside(c)) return false;
  const LevelMapCell* cell = map.GetMapCell(c);
  return cell && cell->BlockType() == MapBlockType::Road;
}

std::string MapSizeText(const LevelMap& map) {
  return std::to_string(map.mapSize.x) + " x " + std::to_string(map.mapSize.y);
}

// The first template with this name wins, in the order of the holders; a name that none of them
// has counts as decoration.
ItemType ItemTypeOf(const LevelMapGenerator& generator, const std::string& name) {
  for (const Ref<TemplateHolder>& holder : generator.templateHolders) {
    if (!holder) continue;
    for (const TemplateInfo& info : holder->templates) {
      if (info.templateName == name) return info.itemType;
    }
  }
  return ItemType::Decoration;
}

MeshPtr ViewMarkMesh() {
  return ShapeKit::Cached("Preview/ViewMark", [] {
    ShapeKit kit;
    // Flattened to 0.2 high and longer along z than across, so that turning the mark shows a
    // direction on the mini map.
    kit.Add(MeshPrimitives::Frustum(3, 0), {0, 0, 0}, {2.4f, 0.2f, 3.2f}, Color::White());
    return kit.Build("ViewMark");
  });
}

}  // namespace

// Finds the distance by trying it: the real camera is moved to each candidate and asked where the
// map's corners land. The answer therefore depends on the camera's field of view and the screen's
// shape, and is worked out again when the screen changes.
MapPreviewScene::View MapPreviewScene::TopView(const LevelMap& map, Camera& camera) {
  const float w = static_cast<float>(map.mapSize.x) * map.mapCellUnit;
  const float h = static_cast<float>(map.mapSize.y) * map.mapCellUnit;
  Vec3 centre = map.GetTransform().Position();
  Quat rotation = Quat::Euler(TOP_PITCH, 0, 0);
  Vec3 forward = rotation * Vec3::Forward();
  Transform& t = camera.GetTransform();
  // The trials below move the camera, so its pose is kept here and put back before returning.
  Vec3 keepPosition = t.Position();
  Quat keepRotation = t.Rotation();
  // The nearest distance at which the map's corners, and the roofs over them, are all in view.
  auto fits = [&](float distance) {
    t.SetPosition(centre - forward * distance);
    t.SetRotation(rotation);
    for (float y : {0.0f, 4.0f}) {
      for (float sx : {-0.5f, 0.5f}) {
        for (float sz : {-0.5f, 0.5f}) {
          Vec3 v = camera.WorldToViewportPoint(centre + Vec3(sx * w, y, sz * h));
          // A corner must be in front of the camera and 2% inside the left, right and bottom
          // edges; at the top it must stay below 90% of the height, under the label.
          if (v.z <= 0 || v.x < 0.02f || v.x > 0.98f || v.y < 0.02f || v.y > 1 - LABEL_SPACE) return false;
        }
      }
    }
    return true;
  };
  // Halves the range 40 times: 2002.5 is tried first, and if it fits, 1003.75 next. This relies on
  // a greater distance showing more. hi is the last distance that fitted, or 4000 if none did,
  // which is why the view uses hi and not lo.
  float lo = 5, hi = 4000;
  for (int i = 0; i < 40; ++i) {
    float mid = (lo + hi) / 2;
    (fits(mid) ? hi : lo) = mid;
  }
  t.SetPosition(keepPosition);
  t.SetRotation(keepRotation);
  View view;
  view.name = "top view";
  view.position = centre - forward * hi;
  view.rotation = rotation;
  // Half the longer side. For a map of 200 by 150 units seen from 180, the fog runs from 280 to
  // 980 and shadows reach 330.
  float reach = std::max(w, h) / 2;
  view.fogStart = hi + reach;
  view.fogEnd = hi + reach + 700;
  view.shadowDistance = hi + reach * 1.5f;
  return view;
}

// heading has to be of unit length for back to be a true distance. With back 10 and height 6 the
// camera looks at a point 12 ahead of the cell, 22 away along the ground, which is about 15
// degrees down.
MapPreviewScene::View MapPreviewScene::ChaseView(const LevelMap& map, Vec2i coords, const Vec3& heading, float back,
                                                 float height) {
  Vec3 cell = map.GetMapCellPosition(coords);
  View view;
  view.name = "chase view";
  view.position = cell - heading * back + Vec3(0, height, 0);
  // Down the road: at the street a few cells ahead.
  Vec3 target = cell + heading * (back * 1.2f);
  view.rotation = Quat::LookRotation((target - view.position).Normalized());
  float reach = std::max(map.mapSize.x, map.mapSize.y) * map.mapCellUnit / 2;
  // The fog starts at a quarter of the map's longer side, so on a map 200 long it runs from 50 to
  // 650.
  view.fogStart = reach * 0.5f;
  view.fogEnd = reach * 0.5f + 600;
  view.shadowDistance = 70;
  return view;
}

// Null until Start has generated the map, and still null if that failed.
LevelMap* MapPreviewScene::Map() const { return map.Get(); }
Camera* MapPreviewScene::WorldCamera() const { return camera.Get(); }
Camera* MapPreviewScene::MiniMapCamera() const { return miniMap.Get(); }

void MapPreviewScene::Start() {
  // The world camera, set up for the desert.
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  camera = cameraObject->AddComponent<Camera>();
  camera->SetFieldOfView(55);
  camera->SetNearClipPlane(0.3f);

  // The UI: the view's description at the top left, the mini map at the bottom right.
  ScreenUi ui("MapPreviewScreen");
  host = ui.Host();
  GameObject* labelObject = ui.Object("ViewLabel");
  label = labelObject->AddComponent<TextLabel>();
  label->SetFontSize(0.3f);
  label->SetColor(Color::White());
  label->SetSortingOrder(1);
  // UpdateLabel finds this quad as the label's first child, so nothing may be put under the label
  // before it.
  GameObject* backing = GameObject::Create("LabelBacking", &labelObject->transform);
  backing->SetLayer(Layers::UI);
  // Made once and shared by later visits to the scene.
  static MaterialPtr shade = [] {
    MaterialPtr m = Material::Create("LabelShade", Color(0.1f, 0.07f, 0.05f, 0.55f), Shader::Unlit);
    m->SetBlendMode(BlendMode::Fade);
    return m;
  }();
  backing->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Quad(), shade);
  MiniMapFrame* frame = MiniMapFrame::Create(ui, "MiniMap", MINI_MAP_HEIGHT);
  for (ScreenUi::Orientation o : {ScreenUi::Orientation::Landscape, ScreenUi::Orientation::Portrait}) {
    ui.Place(ui.Group(o, ScreenUi::Vertical::top, ScreenUi::Horizontal::left), labelObject);
    ui.Place(ui.Group(o, ScreenUi::Vertical::bottom, ScreenUi::Horizontal::right), frame->GetGameObject());
  }
  // Subscribed before the layout is shown, so ScreenChanged can be called while there is no map
  // yet; it allows for that.
  ui.Host()->LayoutApplied.Subscribe(this, [self = Ref<MapPreviewScene>(this)] {
    if (self) self->ScreenChanged();
  });
  ui.Layout()->Show(true);

  mapName = LaunchOptions::Get("map", DEFAULT_MAP);
  // The first few zones a scene shows are opaque; the preview counts its own.
  TurnZoneController::turnZoneShowUpCount = 0;
  Engine::Current().SetSummaryValue("map", mapName);
  GameObject* generatorObject = CreateMapGenerator();
  auto* generator = generatorObject->GetComponent<LevelMapGenerator>();
  try {
    map = generator->GenerateLevelMap(mapName);
  } catch (const std::exception& e) {
    Log::Error(std::string("MapPreview: ") + e.what());
    // With no views, the UpdateLabel call below leaves this message alone and just wraps it and
    // fits the backing.
    label->SetText("Cannot show " + mapName + ":\n" + e.what());
    frame->GetGameObject()->SetActive(false);
    DesertEnvironment::Create(20, 20);
    DesertEnvironment::SetUpWorldCamera(*camera);
    camera->GetTransform().SetPosition({0, 20, -30});
    camera->GetTransform().SetEulerAngles({30, 0, 0});
    UpdateLabel();
    return;
  }
  Engine::Current().SetSummaryValue("cells", std::to_string(map->mapSize.x * map->mapSize.y));

  DesertEnvironment::Create(*map);
  DesertEnvironment::SetUpWorldCamera(*camera);
  miniMap = frame->Show(*map);

  GameObject* mark = GameObject::Create("ViewMark");
  mark->SetLayer(Layers::MINI_MAP);
  mark->AddComponent<MeshRenderer>()->Set(ViewMarkMesh(), ArtMaterials::MiniMap());
  // Set before the first ShowView, which moves and hides the mark.
  viewMark = mark;

  PlaceItems();
  BuildViews();
  ShowView(0, false);
}

void MapPreviewScene::PlaceItems() {
  auto* generator = FindObjectOfType<LevelMapGenerator>();
  if (!generator || !map) return;
  GameObject* holder = GameObject::Create("Items");
  // The first start point's road shows every kind; the others a few coins and a gold bar.
  const std::vector<std::string> showcase = {"Coin", "Gold", "Key", "Diamond", "Banana", "Coin", "Coin", "EndPoint2x2"};
  const std::vector<std::string> others = {"Coin", "Coin", "Gold"};
  for (size_t s = 0; s < map->startPoints.size(); ++s) {
    const StartPoint& start = map->startPoints[s];
    const std::vector<std::string>& kinds = s == 0 ? showcase : others;
    Vec2i at = start.mapCoords;
    // The cell right in front of the car stays free; then one item a cell while the road runs on.
    for (size_t k = 0; k <= kinds.size(); ++k) {
      // Step k = 0 is the free cell, hence the <= in the loop and kinds[k - 1]: eight kinds take
      // nine steps, the first coin lying two cells from the start. The edge of the map or a cell
      // without road ends the row and drops the remaining kinds.
      Vec2i next;
      if (!GridDirection::Step(start.direction, at, next) || !IsRoad(*map, next)) break;
      at = next;
      if (k == 0) continue;
      const std::string& kind = kinds[k - 1];
      auto it = generator->templateDictionary.find(kind);
      // A kind without a template leaves its cell empty, and the walk goes on from there.
      if (it == generator->templateDictionary.end() || !it->second) continue;
      GameObject* item =
          Instantiate(it->second, map->GetMapCellPosition(at), Quat::LookRotation(start.direction), &holder->transform);
      auto* marker = item->AddComponent<Item>();
      marker->mapCoords = at;
      marker->itemType = ItemTypeOf(*generator, kind);
    }
  }
}

void MapPreviewScene::BuildViews() {
  views.clear();
  if (!map) return;
  // Worked out once and copied for each pair, as the search is the costly part. Three start points
  // give six views; index 5 is the chase view of the third.
  View top = TopView(*map, *camera);
  for (const StartPoint& start : map->startPoints) {
    views.push_back(top);
    views.push_back(ChaseView(*map, start.mapCoords, start.direction, chaseBack, chaseHeight));
  }
}

void MapPreviewScene::ShowView(size_t index, bool glide) {
  if (views.empty()) return;
  // Wraps round, so the view after the last is the first: with six views, 6 becomes 0.
  current = index % views.size();
  heldFor = 0;
  Transform& t = camera->GetTransform();
  // Glides from wherever the camera is now, so a tap in the middle of a glide causes no jump.
  glideFromPosition = t.Position();
  glideFromRotation = t.Rotation();
  glideLeft = glide ? glideTime : 0;
  if (!glide) {
    t.SetPosition(views[current].position);
    t.SetRotation(views[current].rotation);
  }
  // Fog, shadows and the far plane change at once, even when the camera still has to glide. The
  // far plane lies 50 past the end of the fog, so what it cuts off is already fully fogged.
  RenderSettings& settings = RenderSettings::Current();
  settings.fogStart = views[current].fogStart;
  settings.fogEnd = views[current].fogEnd;
  settings.shadowDistance = views[current].shadowDistance;
  camera->SetFarClipPlane(views[current].fogEnd + 50);

  // The mini map shows where a chase view stands, and which way it looks.
  if (GameObject* mark = viewMark.Get()) {
    size_t startIndex = current / 2;
    bool chase = current % 2 == 1 && startIndex < map->startPoints.size();
    mark->SetActive(chase);
    if (chase) {
      const StartPoint& start = map->startPoints[startIndex];
      mark->transform.SetPosition(map->GetMapCellPosition(start.mapCoords) + Vec3(0, 6, 0));
      mark->transform.SetRotation(Quat::LookRotation(start.direction));
    }
  }
  // A chase view lights the turn zone of the next crossing ahead, as the player's car would.
  if (MapBlock* shown = litCrossing.Get()) shown->SwitchOffTurnZone();
  litCrossing = nullptr;
  if (current % 2 == 1 && current / 2 < map->startPoints.size()) {
    const StartPoint& start = map->startPoints[current / 2];
    // With no crossing ahead nothing is lit and litCrossing stays null.
    LevelMapCell* ahead = map->GetTurningPointCellAhead(start.direction, start.mapCoords);
    if (MapBlock* block = ahead ? ahead->mapBlock.Get() : nullptr) {
      block->SwitchOnTurnZone(start.direction);
      litCrossing = block;
    }
  }
  UpdateLabel();
}

void MapPreviewScene::NextView() { ShowView(current + 1, true); }

void MapPreviewScene::UpdateLabel() {
  TextLabel* text = label.Get();
  if (!text) return;
  if (map && !views.empty()) {
    std::string line = mapName + "   " + MapSizeText(*map) + " cells   " + views[current].name;
    if (current % 2 == 1) {
      size_t s = current / 2;
      const StartPoint& start = map->startPoints[s];
      // Counted from 1 for the reader: view index 3 reads as start point 2.
      line += " from start point " + std::to_string(s + 1) + " of " + std::to_string(map->startPoints.size()) + " " +
              start.mapCoords.ToString() + " heading " + GridDirection::Word(start.direction);
    }
    text->SetText(line + "\nTap, click or Space for the next view");
  }
  // The text breaks before the screen's edge; the backing stands behind it.
  text->SetWrapWidth(LabelWrapWidth());
  Transform& backing = text->GetTransform().Children().front()->GetGameObject()->transform;
  backing.SetLocalPosition({0, 0, 0.05f});
  // Leaves 0.15 at the sides and 0.1 above and below the text.
  backing.SetLocalScale({text->RenderedWidth() + 0.3f, text->RenderedHeight() + 0.2f, 1});
  if (ui::ScreenLayoutHost* h = host.Get()) h->PrepareLayouts();
}

void MapPreviewScene::ScreenChanged() {
  TextLabel* text = label.Get();
  // After UpdateLabel the two widths agree, so a layout pass that it sets off itself does not come
  // back into this branch.
  if (text && std::fabs(text->WrapWidth() - LabelWrapWidth()) > 1e-3f) {
    UpdateLabel();  // lays the screen out again with the text's new shape
    return;
  }
  if (!map || views.empty() || glideLeft > 0) return;
  // The top view's distance depends on the screen's shape. The number of views stays the same, as
  // it follows the map's start points, so current remains valid.
  BuildViews();
  camera->GetTransform().SetPosition(views[current].position);
  camera->GetTransform().SetRotation(views[current].rotation);
}

void MapPreviewScene::Update() {
  if (views.empty()) return;
  if (Input::GetPointerDown() || Input::GetKeyDown(Key::Space)) {
    NextView();
    // ShowView has just reset the timers, so the new glide starts with the next frame.
    return;
  }
  float dt = Time::DeltaTime();
  if (glideLeft > 0) {
    glideLeft = std::max(0.0f, glideLeft - dt);
    // With a glide time of 2 and 0.5 left, this is Smooth(0.75), or 0.84 of the way. glideTime
    // cannot be zero here, because glideLeft starts from it and is above zero.
    float t = Smooth(1 - glideLeft / glideTime);
    const View& to = views[current];
    camera->GetTransform().SetPosition(Vec3::Lerp(glideFromPosition, to.position, t));
    camera->GetTransform().SetRotation(Quat::Slerp(glideFromRotation, to.rotation, t));
    return;
  }
  // Moving markers do not exist here, but a resized window changes the aspect: keep following.
  camera->GetTransform().SetPosition(views[current].position);
  camera->GetTransform().SetRotation(views[current].rotation);
  // Counts from the end of the glide, as the gliding branch returns before it; ShowView sets it
  // back to zero.
  heldFor += dt;
  if (heldFor >= holdTime) NextView();
}

void RegisterMapPreviewScene(Engine& engine) {
  engine.RegisterScene("MapPreview", [](Scene&) {
    // The scene starts with this one object; its Start creates the rest.
    GameObject* director = GameObject::Create("MapPreview");
    director->AddComponent<MapPreviewScene>();
  });
}

}  // namespace mr
