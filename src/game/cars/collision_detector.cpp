/*
 * Builds one debug line per contact event from the tags of both objects plus whatever detail is
 * available, and leaves before any string is built when debug logging is off.
 */
#include "game/cars/collision_detector.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/map/map_block.h"
#include "game/map/map_block_type.h"

namespace mr {

void CollisionDetector::OnCollisionEnter(const Collision& collision) {
  if (!Log::DebugEnabled()) return;
  std::string line = "collision " + GetGameObject()->Tag() + " / " +
                     (collision.gameObject ? collision.gameObject->Tag() : std::string("none"));
  // Reading element 0 of an empty contact list would be out of range, so normal and point are left
  // out then.
  if (!collision.contacts.empty()) {
    line += " normal " + Format::Vector(collision.contacts[0].normal, 3) + " at " +
            Format::Vector(collision.contacts[0].point, 2);
  }
  line += " from " + Format::Vector(GetTransform().Position(), 2) + " heading " +
          Format::F(GetTransform().EulerAngles().y, 1);
  Log::Debug(line);
}

void CollisionDetector::OnTriggerEnter(Collider& other) {
  if (!Log::DebugEnabled()) return;
  GameObject* object = other.GetGameObject();
  std::string line = "trigger " + GetGameObject()->Tag() + " / " + object->Tag();
  if (object->CompareTag("Road") || object->CompareTag("TurningPoint")) {
    // The tag alone does not prove that a MapBlock is attached; without one the line keeps just
    // the two tags.
    if (const MapBlock* block = object->GetComponent<MapBlock>()) {
      line += " block " + block->blockName + " " + block->GetMapCoords().ToString() + " " +
              MapBlockTypeName(block->blockType);
    }
  }
  Log::Debug(line);
}

}  // namespace mr
