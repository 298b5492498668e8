// Position, rotation and scale of a scene object relative to its parent, and the ordered
// hierarchy of children. World values are derived from the parent chain and cached; a move
// marks the transform and its descendants dirty, and a TransformWatcher hears of the moves of
// the transforms it watches, so that systems redo only what moved instead of polling everything.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace mr {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* GetGameObject() const { return owner; }

  Vec3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(const Vec3& p);
  Quat LocalRotation() const { return localRotation; }
  void SetLocalRotation(const Quat& q);
  Vec3 LocalScale() const { return localScale; }
  void SetLocalScale(const Vec3& s);
  Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(const Vec3& deg) { SetLocalRotation(Quat::Euler(deg)); }

  Vec3 Position() const;
  void SetPosition(const Vec3& p);
  Quat Rotation() const;
  void SetRotation(const Quat& q);
  /// World rotation as Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(const Vec3& deg) { SetRotation(Quat::Euler(deg)); }
  /// Approximate world scale (exact without rotated, non-uniformly scaled parents).
  Vec3 LossyScale() const;

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }

  void Translate(const Vec3& delta, Space space = Space::Self);
  /// Rotates by Euler angles in degrees, about the own axes (Self) or the world axes.
  void Rotate(const Vec3& eulerDeg, Space space = Space::Self);
  void Rotate(const Vec3& axis, float angleDeg, Space space = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float angleDeg);
  void LookAt(const Vec3& target, const Vec3& up = Vec3::Up());

  Vec3 TransformPoint(const Vec3& p) const { return LocalToWorld().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(const Vec3& p) const { return WorldToLocal().MultiplyPoint(p); }
  Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return Rotation().Inverse() * d; }
  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().InverseAffine(); }

  Transform* Parent() const { return parent; }
  Transform* Root();
  /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  size_t ChildCount() const { return children.size(); }
  Transform* GetChild(size_t index) const { return children.at(index); }
  const std::vector<Transform*>& Children() const { return children; }
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  /// Finds a descendant by name or by a path of names separated by '/'; nullptr when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;

  /// Increases whenever this transform or one of its ancestors moves after the last read.
  /// O(1); brings the world matrix up to date.
  uint64_t Version() const;

  ~Transform();

 private:
  friend class GameObject;
  friend class Engine;
  friend class TransformWatcher;
  void MarkDirty();
  void MarkWorldDirty();
  void TellWatchers();
  void Detach();

  GameObject* owner;
  Transform* parent = nullptr;
  std::vector<Transform*> children;
  Vec3 localPosition{};
  Quat localRotation{};
  Vec3 localScale{1, 1, 1};
  mutable Mat4 worldMatrix;
  mutable bool worldDirty = true;
  uint8_t watchedBy = 0;  // one bit per TransformWatcher
  uint8_t queuedIn = 0;   // the watchers whose moved list holds this transform
  uint64_t version = 1;
};

/// Hears of the moves of the transforms it watches: each one that moved (itself or an
/// ancestor) since the last TakeMoved is listed once. A watched transform that is listed is
/// dirty or was; one that is not is clean, so the first move after each TakeMoved is heard.
/// At most eight watchers exist at a time (the physics world and the render system use one);
/// a watcher may hear of a transform that an earlier watcher of its slot left watched, so it
/// checks what it hears against what it knows (and unwatches the others).
class TransformWatcher {
 public:
  TransformWatcher();
  ~TransformWatcher();
  TransformWatcher(const TransformWatcher&) = delete;
  TransformWatcher& operator=(const TransformWatcher&) = delete;

  void Watch(Transform& transform);
  void Unwatch(Transform& transform);
  bool Watches(const Transform& transform) const { return (transform.watchedBy & bit) != 0; }
  /// The watched transforms that moved since the last call, in the order they first moved,
  /// their world matrices up to date. Valid until the next call.
  const std::vector<Transform*>& TakeMoved();

 private:
  friend class Transform;
  uint8_t bit = 0;
  std::vector<Transform*> moved;
  std::vector<Transform*> taken;
};

}  // namespace mr
