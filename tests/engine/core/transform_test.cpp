/*
 * Checks poses along parent chains, the order of children, and the two ways of noticing a move: a
 * transform's Version and a TransformWatcher. The tests build small hierarchies, change one link
 * and read the effect at another, so a cached value that was not refreshed shows up. Destroyed
 * objects need a frame of the fixture's engine before they are gone.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "support/vec_expect.h"

namespace mr {
namespace {

class TransformTest : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform.SetPosition({10, 0, 0});
  parent->transform.SetRotation(Quat::Euler(0, 90, 0));
  parent->transform.SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("child", &parent->transform);
  child->transform.SetLocalPosition({0, 0, 1});

  // The parent's scale of 2 turns the local (0, 0, 1) into (0, 0, 2), its yaw of 90 degrees turns
  // that into (2, 0, 0), and its position adds 10 to x, which gives 12.
  ExpectNear(child->transform.Position(), {12, 0, 0});
  ExpectNear(child->transform.Forward(), Vec3::Right());
  ExpectNear(child->transform.EulerAngles(), {0, 90, 0});

  parent->transform.SetPosition({0, 0, 0});  // the cached world matrix must follow
  ExpectNear(child->transform.Position(), {2, 0, 0});

  // Setting a world position has to undo the parent's pose: turning (0, 0, -4) back by 90 degrees
  // gives (4, 0, 0), and dividing by the scale of 2 gives the local (2, 0, 0).
  child->transform.SetPosition({0, 0, -4});
  ExpectNear(child->transform.LocalPosition(), {2, 0, 0});
  ExpectNear(child->transform.InverseTransformPoint({0, 0, -4}), {0, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsOrDropsTheWorldPose) {
  GameObject* a = GameObject::Create("a");
  a->transform.SetPosition({5, 0, 5});
  a->transform.SetRotation(Quat::Euler(0, 180, 0));
  GameObject* b = GameObject::Create("b");
  b->transform.SetPosition({1, 2, 3});

  // With true the world pose stays and the local one is worked out anew: the offset (-4, 2, -2)
  // from a, turned back by 180 degrees, becomes the local (4, 2, 2).
  b->transform.SetParent(&a->transform, true);
  ExpectNear(b->transform.Position(), {1, 2, 3});
  EXPECT_EQ(b->transform.Parent(), &a->transform);

  b->transform.SetParent(nullptr, false);
  // Without a parent, local and world position are the same thing.
  ExpectNear(b->transform.Position(), b->transform.LocalPosition());
  EXPECT_EQ(a->transform.ChildCount(), 0u);
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndCanBeFoundByPath) {
  GameObject* root = GameObject::Create("root");
  GameObject* first = GameObject::Create("first", &root->transform);
  GameObject* second = GameObject::Create("second", &root->transform);
  GameObject* leaf = GameObject::Create("leaf", &second->transform);
  EXPECT_EQ(root->transform.GetChild(0), &first->transform);
  EXPECT_EQ(root->transform.GetChild(1), &second->transform);
  EXPECT_EQ(root->transform.Find("second/leaf"), &leaf->transform);
  EXPECT_EQ(root->transform.Find("first/leaf"), nullptr);

  // Moving second to index 0 pushes first back to index 1; no child is replaced.
  second->transform.SetSiblingIndex(0);
  EXPECT_EQ(root->transform.GetChild(0), &second->transform);
  // The leaf is a grandchild of root, so this parent would close a loop in the hierarchy. It has
  // to throw, since a walk up such a chain would not end.
  EXPECT_THROW(root->transform.SetParent(&leaf->transform), Error);
}

TEST_F(TransformTest, RotateInSelfAndWorldSpace) {
  GameObject* o = GameObject::Create("o");
  o->transform.SetRotation(Quat::Euler(0, 90, 0));
  // The turns add up: 90 degrees faces right, 180 faces back, and the 90 of RotateAround makes
  // 270, which faces left. The pivot is the object's own position, so that last call turns it
  // without moving it.
  o->transform.Rotate({0, 90, 0});
  ExpectNear(o->transform.Forward(), Vec3::Back());
  o->transform.RotateAround({0, 0, 0}, Vec3::Up(), 90);
  ExpectNear(o->transform.Forward(), Vec3::Left());
}

TEST_F(TransformTest, VersionChangesWheneverTheTransformOrAnAncestorMovesAfterARead) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", &root->transform);
  GameObject* leaf = GameObject::Create("leaf", &child->transform);
  // Versions are compared for equality alone. The test relies on no step size, so two moves
  // between reads may count as one change.
  uint64_t seen = leaf->transform.Version();
  EXPECT_EQ(leaf->transform.Version(), seen);
  root->transform.SetPosition({1, 0, 0});
  root->transform.SetPosition({2, 0, 0});  // moved again before anyone looked
  uint64_t afterTwo = leaf->transform.Version();
  EXPECT_NE(afterTwo, seen);
  ExpectNear(leaf->transform.Position(), {2, 0, 0});
  child->transform.SetLocalScale({2, 2, 2});
  EXPECT_NE(leaf->transform.Version(), afterTwo);
  uint64_t rootVersion = root->transform.Version();
  leaf->transform.SetLocalPosition({1, 0, 0});  // a descendant's move is not the root's
  EXPECT_EQ(root->transform.Version(), rootVersion);
}

TEST_F(TransformTest, AWatcherListsEachWatchedTransformThatMovedOnceUntilTaken) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", &root->transform);
  GameObject* other = GameObject::Create("other");
  TransformWatcher watcher;
  watcher.Watch(child->transform);
  EXPECT_TRUE(watcher.Watches(child->transform));
  // Starting to watch does not itself count as a move.
  EXPECT_TRUE(watcher.TakeMoved().empty());

  root->transform.SetPosition({1, 0, 0});
  root->transform.SetPosition({3, 0, 0});
  child->transform.SetLocalPosition({0, 1, 0});
  other->transform.SetPosition({5, 0, 0});  // not watched
  // Three moves reached the child, two of them through root, yet it is listed once. Taking the
  // list also empties it, as the next line checks.
  EXPECT_EQ(watcher.TakeMoved(), (std::vector<Transform*>{&child->transform}));
  EXPECT_TRUE(watcher.TakeMoved().empty());

  // Read in between or not, the next move of an ancestor is heard again.
  ExpectNear(child->transform.Position(), {3, 1, 0});
  root->transform.Rotate({0, 90, 0});
  EXPECT_EQ(watcher.TakeMoved().size(), 1u);
  // A new parent for an ancestor is reported like a move, even though the watched child's own
  // parent stays the same.
  root->transform.SetParent(&other->transform);
  EXPECT_EQ(watcher.TakeMoved().size(), 1u);

  watcher.Unwatch(child->transform);
  root->transform.SetPosition({0, 0, 0});
  EXPECT_TRUE(watcher.TakeMoved().empty());

  // A watched transform that is destroyed while listed leaves the list.
  watcher.Watch(child->transform);
  child->transform.SetLocalPosition({0, 2, 0});
  Destroy(child);
  // Destroy is carried out by the frame. The list holds raw pointers, so an entry left behind
  // would point to a transform that no longer exists.
  engine.RunFrame(1 / 60.0f);
  EXPECT_TRUE(watcher.TakeMoved().empty());
}

}  // namespace
}  // namespace mr
