/*
 * Flies a taken item's model to a point ahead of the camera, as a routine spread over many frames.
 * PrepareVanishing comes first, then the start pose and time are taken once, and each frame blends
 * from that pose towards a freshly read target. Objects can disappear between frames, so they are
 * held as references and looked up again after each wait.
 */
#include "game/level_play/item_vanishing.h"

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/level_play/item_vanisher.h"

namespace mr {

Vec3 ItemFlyTarget(const Ref<GameObject>& mainCamera, const Vec3& fallback) {
  const GameObject* camera = mainCamera.Get();
  if (!camera) return fallback;
  return camera->transform.Position() + camera->transform.Forward().Normalized() * ITEM_FLY_TARGET_DISTANCE;
}

Routine ItemVanishing(Ref<GameObject> itemObject, Vec3 endAngle, Ref<GameObject> mainCamera) {
  GameObject* item = itemObject.Get();
  if (!item) co_return;
  ItemVanisher* vanisher = item->GetComponent<ItemVanisher>();
  if (!vanisher) throw Error("item '" + item->Name() + "' has no ItemVanisher to fly away with.");
  vanisher->PrepareVanishing();
  Ref<ItemVanisher> vanisherRef(vanisher);
  Ref<GameObject> model = vanisher->itemObject;
  if (!model) throw Error("item '" + item->Name() + "' has no model to fly away with.");

  const Vec3 startAngle = model->transform.LocalEulerAngles();
  const Vec3 startPoint = model->transform.Position();
  const float startTime = Time::GameTime();
  co_await NextFrame{};

  while (true) {
    float t = Time::GameTime() - startTime;
    // The flight lasts one game second, so the elapsed time is also the blend factor: after 0.25 s
    // the model is a quarter of the way.
    if (t >= 1.0f) break;
    GameObject* m = model.Get();
    if (!m) co_return;
    float k = Clamp01(t);
    m->transform.SetPosition(Vec3::Lerp(startPoint, ItemFlyTarget(mainCamera, startPoint), k));
    m->transform.SetLocalEulerAngles(Vec3::Lerp(startAngle, endAngle, k));
    co_await NextFrame{};
  }
  // The loop ends without drawing the last pose; with frames at 0.98 and 1.01 the model would stop
  // at 98 percent, so the end is set here.
  if (GameObject* m = model.Get()) {
    m->transform.SetPosition(ItemFlyTarget(mainCamera, startPoint));
    m->transform.SetLocalEulerAngles(endAngle);
  }
  co_await WaitSeconds{ITEM_FLY_LINGER};
  // Switches off the object that carries the vanisher, not just the model.
  if (ItemVanisher* v = vanisherRef.Get()) v->GetGameObject()->SetActive(false);
}

}  // namespace mr
