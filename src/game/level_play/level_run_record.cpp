#include "game/level_play/level_run_record.h"

#include "engine/core/game_object.h"

namespace mr {

LevelRunRecord& LevelRunRecord::Get() {
  if (LevelRunRecord* record = FindObjectOfType<LevelRunRecord>(true)) return *record;
  GameObject* object = GameObject::Create("LevelRunRecord");
  DontDestroyOnLoad(object);
  return *object->AddComponent<LevelRunRecord>();
}

}  // namespace mr
