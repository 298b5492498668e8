/*
 * Stores local position, rotation and scale, and works out world matrices only when they are read.
 * A change marks the transform and its descendants dirty, gives them new versions and queues them
 * with their watchers; LocalToWorld later rebuilds a dirty matrix, ancestors first. Since the
 * marking stops at transforms already dirty, a version or watcher can follow further moves only
 * from a clean one, which is why Version and TakeMoved clean what they handle.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/core/game_object.h"

namespace mr {
namespace {
// One counter serves all transforms, so a version drawn from it is not given out twice.
uint64_t nextVersion = 1;
// Each watcher has one bit in an 8-bit mask, which sets this limit.
constexpr int MAX_WATCHERS = 8;
TransformWatcher* watchers[MAX_WATCHERS] = {};
}  // namespace

// Removes this transform from every list of moves it is still queued in, so no watcher is later
// handed a dangling pointer. The loop ends early once no bits are left.
Transform::~Transform() {
  for (int i = 0; i < MAX_WATCHERS && queuedIn; ++i) {
    uint8_t b = static_cast<uint8_t>(1u << i);
    if (!(queuedIn & b)) continue;
    queuedIn &= static_cast<uint8_t>(~b);
    if (TransformWatcher* w = watchers[i])
      w->moved.erase(std::remove(w->moved.begin(), w->moved.end(), this), w->moved.end());
  }
}

void Transform::MarkDirty() {
  // Done here as well because MarkWorldDirty returns early on a dirty transform, and a second
  // change must still alter the version.
  version = ++nextVersion;
  TellWatchers();
  MarkWorldDirty();
}

void Transform::MarkWorldDirty() {
  // A dirty transform's descendants are dirty as well (a clean child implies a clean parent),
  // so the walk stops at the first one that is already dirty. Whoever reads a version reads a
  // clean transform, so the first move after a read always comes through here.
  if (worldDirty) return;
  worldDirty = true;
  version = ++nextVersion;
  TellWatchers();
  for (Transform* c : children)
    c->MarkWorldDirty();
}

void Transform::TellWatchers() {
  // Watchers that want this transform but do not have it queued yet. With watchedBy 0101 and
  // queuedIn 0001 only bit 2 remains, so a transform stands at most once in each list.
  uint8_t waiting = watchedBy & static_cast<uint8_t>(~queuedIn);
  if (!waiting) return;
  queuedIn |= waiting;
  for (int i = 0; i < MAX_WATCHERS; ++i) {
    if (waiting & (1u << i)) watchers[i]->moved.push_back(this);
  }
}

uint64_t Transform::Version() const {
  if (worldDirty) LocalToWorld();
  return version;
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
  localRotation = q.Normalized();
  MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale = s;
  MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
  if (worldDirty) {
    Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
    // The parent is cleaned first, which keeps the rule that a clean child has a clean parent.
    worldMatrix = parent ? parent->LocalToWorld() * local : local;
    worldDirty = false;
  }
  return worldMatrix;
}

Vec3 Transform::Position() const {
  if (!parent) return localPosition;
  const Mat4& m = LocalToWorld();
  // Elements 12 to 14 hold the translation of the column-major matrix.
  return {m.m[12], m.m[13], m.m[14]};
}

void Transform::SetPosition(const Vec3& p) { SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p); }

Quat Transform::Rotation() const { return parent ? (parent->Rotation() * localRotation).Normalized() : localRotation; }

// World rotation is parent times local, so the parent's inverse on the left gives the local one.
void Transform::SetRotation(const Quat& q) { SetLocalRotation(parent ? parent->Rotation().Inverse() * q : q); }

Vec3 Transform::LossyScale() const {
  if (!parent) return localScale;
  // A product per axis; the shear that a rotated, unevenly scaled parent causes does not show in
  // it.
  return Vec3::Scale(parent->LossyScale(), localScale);
}

void Transform::Translate(const Vec3& delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulerDeg, Space space) {
  Quat r = Quat::Euler(eulerDeg);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::Self) {
    SetLocalRotation(localRotation * r);
  } else {
    SetRotation(r * Rotation());
  }
}

void Transform::Rotate(const Vec3& axis, float angleDeg, Space space) {
  Quat r = Quat::AngleAxis(angleDeg, axis);
  if (space == Space::Self) {
    SetLocalRotation(localRotation * r);
  } else {
    SetRotation(r * Rotation());
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float angleDeg) {
  Quat r = Quat::AngleAxis(angleDeg, axis);
  // The offset from the point is turned, then added back: half a turn about y around (1,0,0) takes
  // (2,0,0) to (0,0,0).
  SetPosition(point + r * (Position() - point));
  SetRotation(r * Rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 d = target - Position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation is kept.
  if (d.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quat::LookRotation(d, up));
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent)
    t = t->parent;
  return t;
}

// A transform counts as a child of itself, which SetParent relies on.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent) {
    if (t == other) return true;
  }
  return false;
}

// Only unlinks: the local values stay and nothing is marked dirty, which SetParent does after
// linking the new parent.
void Transform::Detach() {
  if (!parent) return;
  auto& sib = parent->children;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent) return;
  // Also refuses the transform itself; a cycle would make the walks along parents endless.
  if (newParent && newParent->IsChildOf(this)) throw Error("cannot parent a transform to its own descendant");
  // The world pose and active state are read before relinking, because they depend on the old
  // parent.
  Vec3 p = Position();
  Quat q = Rotation();
  Vec3 s = LossyScale();
  bool wasActive = owner->ActiveInHierarchy();
  Detach();
  parent = newParent;
  if (parent) parent->children.push_back(this);
  // Otherwise the local values are kept and the transform jumps to the same place relative to its
  // new parent.
  if (worldPositionStays) {
    localPosition = parent ? parent->InverseTransformPoint(p) : p;
    localRotation = parent ? (parent->Rotation().Inverse() * q).Normalized() : q;
    Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
    // World scale 6 under a parent of 2 becomes 3; under a parent of 0 no local value could
    // restore it, so 6 is kept.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale = {div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)};
  }
  version = ++nextVersion;
  worldDirty = false;  // force the walk below to reach every descendant
  MarkWorldDirty();
  owner->ParentChanged(wasActive);
}

size_t Transform::GetSiblingIndex() const {
  if (!parent) return 0;
  auto& sib = parent->children;
  return static_cast<size_t>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// The index counts positions after removal: in A B C, moving A to 1 gives B A C, and an index too
// large puts it last. Order does not affect matrices, so nothing is marked dirty.
void Transform::SetSiblingIndex(size_t index) {
  if (!parent) return;
  auto& sib = parent->children;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  index = std::min(index, sib.size());
  sib.insert(sib.begin() + static_cast<long>(index), this);
}

TransformWatcher::TransformWatcher() {
  for (int i = 0; i < MAX_WATCHERS; ++i) {
    if (!watchers[i]) {
      watchers[i] = this;
      bit = static_cast<uint8_t>(1u << i);
      return;
    }
  }
  throw Error("too many transform watchers");
}

TransformWatcher::~TransformWatcher() {
  // Transforms still watched keep the bit: a later watcher in this slot may hear of them.
  for (Transform* t : moved)
    t->queuedIn &= static_cast<uint8_t>(~bit);
  for (int i = 0; i < MAX_WATCHERS; ++i) {
    if (watchers[i] == this) watchers[i] = nullptr;
  }
}

// Registers without queueing, so the pose at this moment is not reported as a move.
void TransformWatcher::Watch(Transform& transform) {
  transform.watchedBy |= bit;
  transform.Version();  // clean: its next move is heard
}

void TransformWatcher::Unwatch(Transform& transform) {
  transform.watchedBy &= static_cast<uint8_t>(~bit);
  if (transform.queuedIn & bit) {
    transform.queuedIn &= static_cast<uint8_t>(~bit);
    moved.erase(std::remove(moved.begin(), moved.end(), &transform), moved.end());
  }
}

// The returned list holds until the next call. Clearing the bit and cleaning each transform lets
// its next move be queued again, and moves made while the caller goes through the list collect in
// moved.
const std::vector<Transform*>& TransformWatcher::TakeMoved() {
  taken.clear();
  taken.swap(moved);
  for (Transform* t : taken) {
    t->queuedIn &= static_cast<uint8_t>(~bit);
    t->Version();
  }
  return taken;
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children) {
    if (c->owner->Name() == head) {
      if (slash == std::string_view::npos) return c;
      // A failed branch does not end the search: for "a/b" with two children named "a", the second
      // is tried when the first has no "b".
      if (Transform* found = c->Find(path.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

}  // namespace mr
