// Static mesh renderers drawn merged: per layer and opaque material, in world space, as a few
// index ranges of the cells in view, near first; merged again when one of them changes.
#include "engine/render/static_batches.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace mr {
namespace {

/// Counts as a backend with the sun's shadow map would: every face of a merged mesh is handed
/// over, seen or not.
struct BackFaceDrawingBackend : NullRenderBackend {
  bool DrawsBackFaces() const override { return true; }
};

class StaticBatchesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Device::SetScreenSize(1280, 720);
    render = engine.AddSystem(std::make_unique<RenderSystem>(std::make_unique<BackFaceDrawingBackend>()));
    render->SetStaticBatching(true);
    GameObject* c = GameObject::Create("Main Camera");
    c->transform.SetPosition({0, 2, -10});
    camera = c->AddComponent<Camera>();
    camera->SetFarClipPlane(200);
  }
  MeshRenderer* Cube(const Vec3& p, const MaterialPtr& m, bool isStatic = true) {
    GameObject* o = GameObject::Create("Cube");
    o->transform.SetPosition(p);
    auto* r = o->AddComponent<MeshRenderer>();
    r->Set(MeshPrimitives::Box(), m);
    r->SetStatic(isStatic);
    return r;
  }
  const RenderFrame& Frame() {
    engine.RunFrame(1.0f / 60);
    return render->LastFrame();
  }
  /// The first merged draw, or none.
  static const DrawBatch* FirstMerged(const RenderFrame& f) {
    for (const DrawBatch& b : f.batches) {
      if (b.merged) return &b;
    }
    return nullptr;
  }
  /// Triangles of the merged draws, and how many there are.
  std::pair<uint32_t, int> Merged(const RenderFrame& f) const {
    uint32_t triangles = 0;
    int draws = 0;
    for (const DrawBatch& b : f.batches) {
      if (!b.merged) continue;
      triangles += b.Indices().second / 3;
      ++draws;
    }
    return {triangles, draws};
  }

  Engine engine;
  RenderSystem* render = nullptr;
  Camera* camera = nullptr;
  MaterialPtr stone = Material::Create("Stone", Color::Gray());
  MaterialPtr brick = Material::Create("Brick", Color::Red());
};

TEST_F(StaticBatchesTest, StaticRenderersMergePerLayerAndOpaqueMaterialInWorldSpace) {
  for (int i = 0; i < 20; ++i)
    Cube({static_cast<float>(i % 5) * 2 - 4, 0, 5 + static_cast<float>(i / 5) * 3}, stone);
  for (int i = 0; i < 4; ++i)
    Cube({static_cast<float>(i) - 2, 3, 8}, brick);
  Cube({0, -2, 6}, brick)->GetGameObject()->SetLayer(Layers::UI);  // another layer: another mesh
  MaterialPtr glass = Material::Create("Glass", Color(1, 1, 1, 0.5f));
  glass->SetBlendMode(BlendMode::Fade);
  MeshRenderer* pane = Cube({0, 1, 4}, glass);  // transparent: drawn on its own
  Cube({1, 1, 4}, stone, false);                // not static: drawn as before
  const RenderFrame& f = Frame();
  EXPECT_EQ(render->Statics().MeshCount(), 3u);
  ASSERT_EQ(render->Statics().Loose().size(), 1u);
  EXPECT_EQ(render->Statics().Loose()[0], pane);
  // The four bricks stand side by side: the three pairs of sides they press together are left
  // out, two triangles each.
  EXPECT_EQ(Merged(f).first, 25u * 12u - 3u * 2u * 2u);
  int loneDraws = 0;
  for (const DrawBatch& b : f.batches) {
    if (b.merged) {
      // Already in world space: one instance, the identity; the stone mesh spans the stone cubes.
      EXPECT_EQ(b.instanceCount, 1u);
      EXPECT_EQ(f.instances[b.firstInstance].m[12], 0.0f);
      if (b.material == stone.get()) {
        EXPECT_NEAR(b.mesh->GetBounds().Min().x, -4.5f, 1e-4f);
        EXPECT_NEAR(b.mesh->GetBounds().Max().z, 14.5f, 1e-4f);
      }
    } else {
      ++loneDraws;
    }
  }
  EXPECT_EQ(loneDraws, 2);  // the glass pane and the cube that is not static
  // Without merging, each renderer is drawn as it always was.
  render->SetStaticBatching(false);
  EXPECT_EQ(Merged(Frame()).second, 0);
}

TEST_F(StaticBatchesTest, AStaticRendererThatMovesGoesOrChangesIsMergedAgain) {
  MeshRenderer* a = Cube({0, 0, 5}, stone);
  MeshRenderer* b = Cube({2, 0, 5}, stone);
  MeshRenderer* moving = Cube({-2, 0, 5}, stone, false);
  Frame();
  long merges = render->Statics().Merges();
  moving->GetTransform().SetPosition({-3, 0, 5});  // not static: nothing to merge again
  Frame();
  EXPECT_EQ(render->Statics().Merges(), merges);
  a->GetTransform().SetPosition({0, 1, 5});
  const DrawBatch* moved = FirstMerged(Frame());
  EXPECT_EQ(render->Statics().Merges(), ++merges);
  ASSERT_TRUE(moved);
  EXPECT_NEAR(moved->mesh->GetBounds().Max().y, 1.5f, 1e-4f);
  b->SetEnabled(false);
  EXPECT_EQ(Merged(Frame()).first, 12u);
  EXPECT_EQ(render->Statics().Merges(), ++merges);
  a->SetSharedMaterial(brick);
  const RenderFrame& changed = Frame();
  ASSERT_EQ(Merged(changed).second, 1);
  EXPECT_EQ(FirstMerged(changed)->material, brick.get());
  a->SetStatic(false);
  EXPECT_EQ(Merged(Frame()).second, 0);
}

TEST_F(StaticBatchesTest, OnlyTheCellsInViewAreDrawnInOneCallNearestFirst) {
  // A street of cubes from behind the camera to far past its far plane.
  for (int z = -40; z < 400; z += 2) {
    for (float x : {-20.0f, 0.0f, 20.0f})
      Cube({x, 0, static_cast<float>(z)}, stone);
  }
  const uint32_t all = 3 * 220 * 12;
  auto nearestFirst = [&](const RenderFrame& f) {
    const DrawBatch* b = FirstMerged(f);
    EXPECT_TRUE(b);
    if (!b) return;
    auto depthOf = [&](uint32_t index) {
      const Vec3& p = b->mesh->Vertices()[f.mergedIndices[index]].position;
      return Vec3::Dot(p - camera->GetTransform().Position(), camera->GetTransform().Forward());
    };
    EXPECT_LT(depthOf(b->firstIndex), depthOf(b->firstIndex + b->indexCount - 1));
  };
  const RenderFrame& ahead = Frame();
  auto [triangles, draws] = Merged(ahead);
  EXPECT_EQ(draws, 1);
  EXPECT_GT(triangles, 0u);
  EXPECT_LT(triangles, all / 2);
  nearestFirst(ahead);
  // Turned round, the camera sees the street's other end, again nearest first.
  camera->GetTransform().SetPosition({0, 2, 420});
  camera->GetTransform().SetRotation(Quat::Euler(0, 180, 0));
  const RenderFrame& behind = Frame();
  EXPECT_LT(Merged(behind).first, all / 2);
  nearestFirst(behind);
}

TEST_F(StaticBatchesTest, FarCellsLeaveOutTrianglesTooSmallToCoverAPixel) {
  // Boxes of 12 triangles, each half a face. Here a triangle of area A seen face on at depth d
  // covers about 623^2 * A / d^2 square pixels: left out below half a pixel.
  auto box = [&](float x, float z, float size) {
    Cube({x, 0, z}, stone)->GetTransform().SetLocalScale({size, size, size});
  };
  box(0, 5, 0.05f);    // a pebble near by: 2 square pixels a triangle, drawn
  box(0, 150, 0.05f);  // the same far away: 0.02
  box(1, 150, 0.2f);   // a detail far away: 0.3, left out as well
  box(-1, 150, 1);     // a block far away: 7, drawn
  const RenderFrame& f = Frame();
  EXPECT_EQ(Merged(f).first, 24u);
  const DrawBatch* b = FirstMerged(f);
  ASSERT_TRUE(b);
  EXPECT_LT(b->mesh->Vertices()[f.mergedIndices[b->firstIndex]].position.z, 10.0f);
  // Up close the far boxes are drawn whole.
  camera->GetTransform().SetPosition({0, 2, 140});
  EXPECT_EQ(Merged(Frame()).first, 36u);
}

TEST(StaticBatchesBackFacesTest, ACellLeavesOutTheFacesTurnedAwayFromTheCameraWhenNoPassDrawsThem) {
  Device::SetScreenSize(1280, 720);
  Engine engine;
  RenderSystem* render = engine.AddSystem(std::make_unique<RenderSystem>());
  render->SetStaticBatching(true);
  GameObject* c = GameObject::Create("Main Camera");
  c->transform.SetPosition({0, 2, -10});
  c->AddComponent<Camera>()->SetFarClipPlane(200);
  MaterialPtr stone = Material::Create("Stone", Color::Gray());
  auto box = [&](const Vec3& p, float yaw) {
    GameObject* o = GameObject::Create("Box");
    o->transform.SetPosition(p);
    o->transform.SetEulerAngles({0, yaw, 0});
    auto* r = o->AddComponent<MeshRenderer>();
    r->Set(MeshPrimitives::Box(), stone);
    r->SetStatic(true);
  };
  // Ahead and under the eye: its far side and its underside turn away; its sides, in line with
  // the eye, are kept.
  box({0, 0, 5}, 0);
  // Turned by an eighth: only its underside still lies along an axis.
  box({0, 0, 40}, 45);
  // Off to the left: its left side turns away too.
  box({-8, 0, 20}, 90);
  engine.RunFrame(1.0f / 60);
  uint32_t triangles = 0;
  for (const DrawBatch& b : render->LastFrame().batches)
    triangles += b.merged ? b.Indices().second / 3 : 0;
  EXPECT_EQ(triangles, 8u + 10u + 6u);
}

/// A drawing backend that records the meshes it is asked to upload ahead of their first draw.
struct UploadingBackend : BackFaceDrawingBackend {
  std::vector<const Mesh*> prepared;
  bool DrawsEveryFrame() const override { return true; }
  void Prepare(const Mesh& mesh) override { prepared.push_back(&mesh); }
};

/// Moves its object when its scene wakes, after the scene was merged ahead.
struct LiftOnAwake : Behaviour {
  void Awake() override { GetTransform().SetPosition({0, 3, 5}); }
};

class MergeAheadTest : public ::testing::Test {
 protected:
  static constexpr int CUBES = 6;
  void SetUp() override {
    Device::SetScreenSize(1280, 720);
    auto owned = std::make_unique<UploadingBackend>();
    backend = owned.get();
    render = engine.AddSystem(std::make_unique<RenderSystem>(std::move(owned)));
    MaterialPtr stone = Material::Create("Stone", Color(0.5f, 0.5f, 0.5f));
    auto camera = [] {
      GameObject* c = GameObject::Create("Main Camera");
      c->transform.SetPosition({0, 2, -10});
      c->AddComponent<Camera>()->SetFarClipPlane(200);
    };
    // The scene on screen while the town loads: a camera and one static rock.
    engine.RegisterScene("Empty", [camera, stone](Scene&) {
      camera();
      GameObject* rock = GameObject::Create("Rock");
      rock->transform.SetPosition({0, 0, 8});
      auto* r = rock->AddComponent<MeshRenderer>();
      r->Set(MeshPrimitives::Box(), stone);
      r->SetStatic(true);
    });
    engine.RegisterScene("Town", [this, camera, stone](Scene& scene) {
      camera();
      scene.AddBuildStep(1, [this, stone] {
        for (int i = 0; i < CUBES; ++i) {
          GameObject* o = GameObject::Create("Block");
          o->transform.SetPosition({2.0f * static_cast<float>(i) - 5, 0, 5});
          auto* r = o->AddComponent<MeshRenderer>();
          r->Set(MeshPrimitives::Box(), stone);
          r->SetStatic(true);
          if (i == 0 && liftOne) o->AddComponent<LiftOnAwake>();
        }
      });
    });
    engine.LoadScene("Empty");
    Frame();
  }
  const RenderFrame& Frame() {
    engine.RunFrame(1.0f / 60);
    return render->LastFrame();
  }
  /// Loads the town in the background and draws its first frame.
  const RenderFrame& LoadTown() {
    std::shared_ptr<AsyncOperation> op = engine.LoadSceneAsync("Town");
    for (int i = 0; i < 20 && !op->isDone; ++i)
      Frame();
    EXPECT_TRUE(op->isDone);
    return Frame();
  }
  static uint32_t MergedTriangles(const RenderFrame& f) {
    uint32_t triangles = 0;
    for (const DrawBatch& b : f.batches) {
      if (b.merged) triangles += b.Indices().second / 3;
    }
    return triangles;
  }
  Engine engine;
  UploadingBackend* backend = nullptr;
  RenderSystem* render = nullptr;
  bool liftOne = false;
};

TEST_F(MergeAheadTest, ATownLoadedInTheBackgroundIsMergedAndUploadedBeforeItsFirstFrame) {
  long merges = render->Statics().Merges();
  const RenderFrame& first = LoadTown();
  ASSERT_FALSE(backend->prepared.empty());
  // The first frame draws the meshes uploaded ahead: nothing was merged again.
  EXPECT_EQ(render->Statics().Meshes(), backend->prepared);
  EXPECT_EQ(render->Statics().Merges(), merges + 1);
  EXPECT_EQ(MergedTriangles(first), CUBES * 12u);
}

TEST_F(MergeAheadTest, ARendererThatMovesWhenItsSceneWakesIsMergedAgainWhereItNowStands) {
  liftOne = true;
  const RenderFrame& first = LoadTown();
  ASSERT_FALSE(backend->prepared.empty());
  EXPECT_EQ(MergedTriangles(first), CUBES * 12u);
  float top = -1e9f;
  for (const DrawBatch& b : first.batches) {
    if (b.merged) top = std::max(top, b.mesh->GetBounds().Max().y);
  }
  EXPECT_NEAR(top, 3.5f, 1e-4f);
}

TEST_F(MergeAheadTest, AMergeAheadOfASceneThatIsNeverSwitchedOnIsNotUsed) {
  std::shared_ptr<AsyncOperation> op = engine.LoadSceneAsync("Town");
  op->allowSceneActivation = false;
  for (int i = 0; i < 6; ++i)
    Frame();
  ASSERT_FALSE(backend->prepared.empty());
  // The scene on screen still merges again what changes in it.
  GameObject::Find("Rock")->transform.SetPosition({0, 2, 8});
  const RenderFrame& moved = Frame();
  EXPECT_EQ(MergedTriangles(moved), 12u);
  for (const DrawBatch& b : moved.batches) {
    if (!b.merged) continue;
    EXPECT_NEAR(b.mesh->GetBounds().Max().y, 2.5f, 1e-4f);
  }
  // Given up for another scene: the town's objects go without ever waking.
  engine.LoadScene("Empty");
  EXPECT_EQ(MergedTriangles(Frame()), 12u);
  // The town built anew is drawn whole, where it stands (the renderers merged ahead are gone).
  engine.LoadScene("Town");
  const RenderFrame& town = Frame();
  EXPECT_EQ(MergedTriangles(town), CUBES * 12u);
  EXPECT_NE(render->Statics().Meshes(), backend->prepared);
  for (const DrawBatch& b : town.batches) {
    if (!b.merged) continue;
    EXPECT_NEAR(b.mesh->GetBounds().Max().y, 0.5f, 1e-4f);
  }
}

}  // namespace
}  // namespace mr
