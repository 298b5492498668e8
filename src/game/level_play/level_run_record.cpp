#include "game/level_play/level_run_record.h"

#include "engine/core/game_object.h"

namespace mr {

LevelRunRecord& LevelRunRecord::Get() {
  // Asked for at every pick-up and turn: a search of every object of the level each time
  // would cost more than the rest of such a frame.
  static Ref<LevelRunRecord> kept;
  if (LevelRunRecord* record = kept.Get()) return *record;
  LevelRunRecord* record = FindObjectOfType<LevelRunRecord>(true);
  if (!record) {
    GameObject* object = GameObject::Create("LevelRunRecord");
    DontDestroyOnLoad(object);
    record = object->AddComponent<LevelRunRecord>();
  }
  kept = record;
  return *record;
}

}  // namespace mr
