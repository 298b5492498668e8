/*
 * Describes the things a level can hold as prefabs, each a name with a function that builds a
 * fresh object tree. Items and the end point share the trigger and the mini map mark, but only
 * items get a vanisher, which is handed the parts it has to know. The two info functions at the
 * end pair each prefab with its type and name for the map's dictionary.
 */
#include "game/content/templates/item_templates.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/content/art/ground_shadow.h"
#include "game/content/art/map_looks.h"
#include "game/level_play/item_rotater.h"
#include "game/level_play/item_vanisher.h"

namespace mr {
namespace {

// Items stand on a cell centre; the trigger is smaller than the road so that only a car driving
// over the cell takes them.
constexpr float ITEM_TRIGGER_SIZE = 1.2f;
constexpr float ITEM_SHADOW_SIZE = 0.55f;
constexpr float ITEM_MODEL_HEIGHT = 0.6f;
constexpr float MINI_MAP_MARK_HEIGHT = 4.0f;

struct Spin {
  Vec3 axis;
  float speed;
};

// Gives each kind its own turn, from 90 for the diamond to 200 for the banana; the coin has no
// case and takes the default.
Spin SpinOf(ItemType type) {
  switch (type) {
    case ItemType::Key:
      return {{0, 1, 0}, 150};
    case ItemType::Gold:
      return {{0, 1, 0}, 120};
    case ItemType::Diamond:
      // The axis leans about 14 degrees towards z, since atan(0.25) is 14, so the diamond wobbles
      // as it turns.
      return {{0, 1, 0.25f}, 90};
    case ItemType::Banana:
      return {{0, 1, 0}, 200};
    default:
      return {{0, 1, 0}, 180};
  }
}

bool Sparkles(ItemType type) { return type == ItemType::Key || type == ItemType::Gold || type == ItemType::Diamond; }

GameObject* AddMiniMapMark(GameObject& root, ItemType type) {
  GameObject* mark = GameObject::Create("MiniMapMark", &root.transform);
  mark->transform.SetLocalPosition({0, MINI_MAP_MARK_HEIGHT, 0});
  AddMiniMapMarkLook(*mark, type);
  return mark;
}

void AddTrigger(GameObject& root, float height) {
  auto* box = root.AddComponent<BoxCollider>();
  // Half the height up, so the box stands on the root's origin: a height of 2 gives a centre at 1
  // and a span from 0 to 2.
  box->SetCenter({0, height / 2, 0});
  box->SetSize({ITEM_TRIGGER_SIZE, height, ITEM_TRIGGER_SIZE});
  box->SetTrigger(true);
}

// The one list behind both the decoration names and their prefabs, which keeps the two in step and
// in the same order.
const char* const DECORATIONS[] = {"Cactus", "SaguaroCactus", "Rock", "Boulder", "Dune", "Palm"};

}  // namespace

Prefab ItemTemplate(const std::string& name, ItemType type) {
  // Both values are captured by copy, so the builder does not depend on the caller's string still
  // existing when it runs.
  return Prefab(name, [name, type] {
    GameObject* root = GameObject::Create(name);
    // All kinds but the key share one tag; the vanisher's itemType is what tells them apart.
    root->SetTag(type == ItemType::Key ? "Key" : "Item");
    AddTrigger(*root, 1.0f);
    auto* vanisher = root->AddComponent<ItemVanisher>();
    vanisher->itemType = type;

    GameObject* model = GameObject::Create("Model", &root->transform);
    model->transform.SetLocalPosition({0, ITEM_MODEL_HEIGHT, 0});
    auto* rotater = model->AddComponent<ItemRotater>();
    Spin spin = SpinOf(type);
    rotater->rotationAxis = spin.axis;
    rotater->ROTATE_SPEED = spin.speed;
    AddItemLook(*model, type);
    // Model, mark, shadow and sparkle are siblings under the root, so the vanisher needs a
    // reference to each. A new visible part has to be handed over here as well.
    vanisher->itemObject = model;
    vanisher->miniMapMark = AddMiniMapMark(*root, type);
    vanisher->others.emplace_back(GroundShadow::Add(*root, ITEM_SHADOW_SIZE, ITEM_SHADOW_SIZE));
    if (Sparkles(type)) {
      GameObject* sparkle = GameObject::Create("Sparkle", &root->transform);
      sparkle->transform.SetLocalPosition({0, ITEM_MODEL_HEIGHT, 0});
      AddSparkleLook(*sparkle);
      vanisher->others.emplace_back(sparkle);
    }
    return root;
  });
}

Prefab EndPointTemplate() {
  return Prefab("EndPoint2x2", [] {
    GameObject* root = GameObject::Create("EndPoint2x2");
    root->SetTag("EndPoint");
    AddTrigger(*root, 2.0f);
    GameObject* gate = GameObject::Create("Gate", &root->transform);
    AddEndPointLook(*gate);
    GameObject* beacon = GameObject::Create("Beacon", &root->transform);
    beacon->transform.SetLocalPosition({0, 2.2f, 0});
    // Only the axis is set; the speed stays at the component's own default.
    beacon->AddComponent<ItemRotater>()->rotationAxis = {0, 1, 0};
    AddBeaconLook(*beacon);
    AddMiniMapMark(*root, ItemType::EndPoint);
    return root;
  });
}

Prefab DecorationTemplate(const std::string& name) {
  return Prefab(name, [name] {
    GameObject* root = GameObject::Create(name);
    AddDecorationLook(*root, name);
    return root;
  });
}

std::vector<TemplateInfo> ItemTemplateInfos() {
  return {
      {ItemType::Key, "Key", ItemTemplate("Key", ItemType::Key)},
      {ItemType::Diamond, "Diamond", ItemTemplate("Diamond", ItemType::Diamond)},
      {ItemType::Gold, "Gold", ItemTemplate("Gold", ItemType::Gold)},
      {ItemType::Coin, "Coin", ItemTemplate("Coin", ItemType::Coin)},
      {ItemType::Banana, "Banana", ItemTemplate("Banana", ItemType::Banana)},
      {ItemType::EndPoint, "EndPoint2x2", EndPointTemplate()},
  };
}

std::vector<std::string> DecorationTemplateNames() { return {std::begin(DECORATIONS), std::end(DECORATIONS)}; }

std::vector<TemplateInfo> DecorationTemplateInfos() {
  std::vector<TemplateInfo> infos;
  for (const char* name : DECORATIONS)
    infos.push_back({ItemType::Decoration, name, DecorationTemplate(name)});
  return infos;
}

}  // namespace mr
