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

  ExpectNear(child->transform.Position(), {12, 0, 0});
  ExpectNear(child->transform.Forward(), Vec3::Right());
  ExpectNear(child->transform.EulerAngles(), {0, 90, 0});

  parent->transform.SetPosition({0, 0, 0});  // the cached world matrix must follow
  ExpectNear(child->transform.Position(), {2, 0, 0});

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

  b->transform.SetParent(&a->transform, true);
  ExpectNear(b->transform.Position(), {1, 2, 3});
  EXPECT_EQ(b->transform.Parent(), &a->transform);

  b->transform.SetParent(nullptr, false);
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

  second->transform.SetSiblingIndex(0);
  EXPECT_EQ(root->transform.GetChild(0), &second->transform);
  EXPECT_THROW(root->transform.SetParent(&leaf->transform), Error);
}

TEST_F(TransformTest, RotateInSelfAndWorldSpace) {
  GameObject* o = GameObject::Create("o");
  o->transform.SetRotation(Quat::Euler(0, 90, 0));
  o->transform.Rotate({0, 90, 0});
  ExpectNear(o->transform.Forward(), Vec3::Back());
  o->transform.RotateAround({0, 0, 0}, Vec3::Up(), 90);
  ExpectNear(o->transform.Forward(), Vec3::Left());
}

}  // namespace
}  // namespace mr
