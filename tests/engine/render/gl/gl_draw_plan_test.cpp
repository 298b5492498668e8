// The GL backend's frame planning, checked without a GL context: which batches share a draw,
// in what order things are drawn, what is left out and what casts shadows.
#include "engine/render/gl/gl_draw_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"

namespace mr {
namespace {

/// A frame with one perspective camera at the origin looking along +z (720 pixels high).
class PlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CameraView view;
    view.view = Mat4::Identity();
    view.projection = Mat4::Perspective(60, 16.0f / 9.0f, 0.3f, 500);
    view.pixelRect = {0, 0, 1280, 720};
    view.clearFlags = CameraClearFlags::Skybox;
    frame.cameras.push_back(view);
  }
  /// A batch of `count` instances of the mesh at (x, 0, z + i), scaled uniformly.
  uint32_t AddBatch(const MeshPtr& mesh, const MaterialPtr& material, int count, float z, float scale = 1) {
    DrawBatch b;
    b.mesh = mesh.get();
    b.material = material.get();
    b.queue = material->EffectiveRenderQueue();
    b.firstInstance = static_cast<uint32_t>(frame.instances.size());
    b.instanceCount = static_cast<uint32_t>(count);
    for (int i = 0; i < count; ++i) {
      frame.instances.push_back(
          Mat4::TRS(Vec3(0, 0, z + static_cast<float>(i)), Quat::Identity(), Vec3(scale, scale, scale)));
    }
    frame.cameras[0].commands.push_back({DrawKind::Mesh, static_cast<uint32_t>(frame.batches.size())});
    frame.batches.push_back(b);
    return static_cast<uint32_t>(frame.batches.size() - 1);
  }
  std::vector<GlDrawStep> MeshSteps(const GlDrawPlan& plan) const {
    std::vector<GlDrawStep> out;
    for (const GlDrawStep& s : plan.Cameras()[0].steps) {
      if (s.kind == GlStepKind::Mesh) out.push_back(s);
    }
    return out;
  }
  RenderFrame frame;
  MeshPtr box = MeshPrimitives::Box();
  MeshPtr cylinder = MeshPrimitives::Cylinder(12);
};

TEST_F(PlanTest, OpaqueBatchesThatDifferOnlyInColourShareOneDrawWithTheirOwnColours) {
  MaterialPtr red = Material::Create("Red", Color::Red());
  MaterialPtr blue = Material::Create("Blue", Color::Blue());
  blue->EnableKeyword("_EMISSION");
  blue->SetEmissionColor(Color(0, 0, 0.5f));
  AddBatch(box, red, 3, 10);
  AddBatch(box, blue, 2, 20);
  AddBatch(cylinder, red, 1, 30);  // another mesh: its own draw
  GlDrawPlan plan;
  plan.Build(frame, -1);
  std::vector<GlDrawStep> steps = MeshSteps(plan);
  ASSERT_EQ(steps.size(), 2u);
  const GlDrawStep& boxes = steps[0].batch->mesh == box.get() ? steps[0] : steps[1];
  ASSERT_EQ(boxes.count, 5u);
  int reds = 0, blues = 0;
  for (uint32_t i = boxes.first; i < boxes.first + boxes.count; ++i) {
    const GlInstance& inst = plan.Instances()[i];
    if (inst.color == Color::Red()) {
      ++reds;
      EXPECT_EQ(inst.emission, Color::Black());  // emission off: nothing added
    } else if (inst.color == Color::Blue()) {
      ++blues;
      EXPECT_FLOAT_EQ(inst.emission.b, 0.5f);
    }
  }
  EXPECT_EQ(reds, 3);
  EXPECT_EQ(blues, 2);
}

TEST_F(PlanTest, MaterialsThatBlendTestOrTextureDifferentlyAreNotMerged) {
  struct Case {
    const char* what;
    std::function<void(Material&)> change;
  };
  std::vector<Case> cases = {
      {"unlit", [](Material& m) { m.SetShader(Shader::Unlit); }},
      {"cutout", [](Material& m) { m.SetBlendMode(BlendMode::Cutout); }},
      {"textured", [](Material& m) { m.SetTexture(Texture::Circle(8)); }},
      {"fade", [](Material& m) { m.SetBlendMode(BlendMode::Fade); }},
  };
  for (const Case& c : cases) {
    MaterialPtr plain = Material::Create("Plain", Color::White());
    MaterialPtr other = Material::Create("Other", Color::White());
    c.change(*other);
    DrawBatch a, b;
    a.mesh = b.mesh = box.get();
    a.material = plain.get();
    b.material = other.get();
    a.queue = plain->EffectiveRenderQueue();
    b.queue = other->EffectiveRenderQueue();
    EXPECT_FALSE(GlDrawPlan::CanMerge(a, b)) << c.what;
    b.material = plain.get();
    b.queue = a.queue;
    EXPECT_TRUE(GlDrawPlan::CanMerge(a, b)) << c.what;
  }
}

TEST_F(PlanTest, SmallThingsDrawBeforeBigOnesAndTheSkyAfterTheOpaqueOnes) {
  MaterialPtr sand = Material::Create("Sand", Color(0.9f, 0.8f, 0.5f));
  MaterialPtr wall = Material::Create("Wall", Color::Gray());
  MaterialPtr glass = Material::Create("Glass", Color(1, 1, 1, 0.5f));
  glass->SetBlendMode(BlendMode::Fade);
  AddBatch(MeshPrimitives::Plane(), sand, 1, 0, 400);  // the ground, first in the frame's order
  AddBatch(box, wall, 4, 10);
  AddBatch(cylinder, glass, 1, 12);
  GlDrawPlan plan;
  plan.Build(frame, -1);
  const auto& steps = plan.Cameras()[0].steps;
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].batch->mesh, box.get());
  EXPECT_EQ(steps[1].batch->material, sand.get());
  EXPECT_EQ(steps[2].kind, GlStepKind::Sky);
  EXPECT_EQ(steps[3].batch->material, glass.get());
  // Within the walls' draw: nearest first.
  for (uint32_t i = steps[0].first + 1; i < steps[0].first + steps[0].count; ++i) {
    EXPECT_LT(plan.Instances()[i - 1].model.m[14], plan.Instances()[i].model.m[14]);
  }
}

TEST_F(PlanTest, MergedStaticRangesDrawOnTheirOwnAmongTheOthersNearestFirst) {
  MaterialPtr wall = Material::Create("Wall", Color::Gray());
  MaterialPtr sand = Material::Create("Sand", Color(0.9f, 0.8f, 0.5f));
  AddBatch(MeshPrimitives::Plane(), sand, 1, 0, 400);
  AddBatch(box, wall, 2, 40);
  // Two ranges of one merged mesh: in world space, with their own distances and index ranges.
  MeshPtr merged = MeshPrimitives::Box();
  for (float depth : {60.0f, 5.0f}) {
    uint32_t index = AddBatch(merged, wall, 1, 0);
    frame.instances.back() = Mat4::Identity();
    DrawBatch& b = frame.batches[index];
    b.merged = true;
    b.depth = depth;
    b.firstIndex = depth < 10 ? 0 : 18;
    b.indexCount = 18;
  }
  GlDrawPlan plan;
  plan.Build(frame, -1);
  std::vector<GlDrawStep> steps = MeshSteps(plan);
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_TRUE(steps[0].batch->merged);  // the near range, then the boxes, then the far range
  EXPECT_EQ(steps[0].batch->Indices(), std::make_pair(0u, 18u));
  EXPECT_EQ(steps[1].batch->mesh, box.get());
  EXPECT_EQ(steps[1].count, 2u);
  EXPECT_EQ(steps[2].batch->Indices(), std::make_pair(18u, 18u));
  EXPECT_EQ(steps[3].batch->material, sand.get());  // the huge ground last
  EXPECT_FALSE(GlDrawPlan::CanMerge(frame.batches[2], frame.batches[3]));
}

TEST_F(PlanTest, TransparentThingsKeepTheirOrderAndOnlyNeighboursMerge) {
  MaterialPtr a = Material::Create("A", Color(1, 0, 0, 0.5f));
  MaterialPtr b = Material::Create("B", Color(0, 1, 0, 0.5f));
  MaterialPtr c = Material::Create("C", Color(0, 0, 1, 0.5f));
  for (auto* m : {a.get(), b.get(), c.get()})
    m->SetBlendMode(BlendMode::Fade);
  AddBatch(box, a, 1, 30);
  AddBatch(box, b, 1, 20);  // merges with the one before: same mesh and blending, adjacent
  AddBatch(cylinder, a, 1, 15);
  AddBatch(box, c, 1, 10);  // must not jump over the cylinder
  GlDrawPlan plan;
  plan.Build(frame, -1);
  std::vector<GlDrawStep> steps = MeshSteps(plan);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].count, 2u);
  EXPECT_EQ(steps[1].batch->mesh, cylinder.get());
  EXPECT_EQ(steps[2].batch->material, c.get());
  EXPECT_EQ(plan.Instances()[steps[0].first].color, a->GetColor());
  EXPECT_EQ(plan.Instances()[steps[0].first + 1].color, b->GetColor());
}

TEST_F(PlanTest, OnTheUiCameraNeighbouringSmallUnlitMeshesBecomeOneDrawInTheirOrder) {
  Engine engine;
  auto* camera = GameObject::Create("UiCamera")->AddComponent<Camera>();
  MaterialPtr red = Material::Create("Red", Color::Red(), Shader::Unlit);
  MaterialPtr blue = Material::Create("Blue", Color::Blue(), Shader::Unlit);
  MaterialPtr lit = Material::Create("Lit", Color::White());
  MaterialPtr glowing = Material::Create("Glowing", Color::Blue(), Shader::Unlit);
  glowing->EnableKeyword("_EMISSION");
  glowing->SetEmissionColor(Color(0, 0, 0.5f));
  for (auto* m : {red.get(), blue.get(), lit.get(), glowing.get()})
    m->SetBlendMode(BlendMode::Fade);  // kept in the order given
  AddBatch(box, red, 2, 40);
  AddBatch(cylinder, blue, 1, 30);
  AddBatch(box, red, 1, 20);
  AddBatch(box, lit, 1, 15);       // lit: drawn on its own
  AddBatch(cylinder, red, 1, 12);  // alone between two that cannot join it
  AddBatch(box, glowing, 1, 10);   // another emission
  struct Case {
    const char* what;
    bool orthographic;
    uint32_t mask;
    bool combines;
  };
  for (const Case& c : {Case{"the UI layer's camera", false, Layers::Mask(Layers::UI), true},
                        Case{"an orthographic camera (the mini-map)", true, Layers::EVERYTHING, true},
                        Case{"a world camera: fog and shadows by reach", false, Layers::EVERYTHING, false}}) {
    SCOPED_TRACE(c.what);
    camera->SetOrthographic(c.orthographic);
    camera->SetCullingMask(c.mask);
    frame.cameras[0].camera = camera;
    frame.cameras[0].clearFlags = CameraClearFlags::SolidColor;  // no sky
    GlDrawPlan plan;
    plan.Build(frame, -1);
    const GlCameraPlan& cam = plan.Cameras()[0];
    std::vector<GlStepKind> kinds;
    for (const GlDrawStep& s : cam.steps)
      kinds.push_back(s.kind);
    if (!c.combines) {
      EXPECT_EQ(std::count(kinds.begin(), kinds.end(), GlStepKind::Combined), 0);
      continue;
    }
    ASSERT_EQ(cam.steps.size(), 4u);
    const GlDrawStep& first = cam.steps[0];
    ASSERT_EQ(first.kind, GlStepKind::Combined);
    ASSERT_EQ(first.partCount, 3u);
    // The parts in the order they were given, each with its own instances and colours.
    EXPECT_EQ(cam.parts[first.parts].batch->mesh, box.get());
    EXPECT_EQ(cam.parts[first.parts].count, 2u);
    EXPECT_EQ(cam.parts[first.parts + 1].batch->mesh, cylinder.get());
    EXPECT_EQ(plan.Instances()[cam.parts[first.parts + 1].first].color, Color::Blue());
    EXPECT_EQ(cam.parts[first.parts + 2].batch->mesh, box.get());
    // The draw's own instance places nothing and tints nothing.
    EXPECT_EQ(first.count, 1u);
    EXPECT_EQ(plan.Instances()[first.first].color, Color::White());
    const Mat4 identity = Mat4::Identity();
    EXPECT_TRUE(
        std::equal(std::begin(identity.m), std::end(identity.m), std::begin(plan.Instances()[first.first].model.m)));
    EXPECT_EQ(kinds[1], GlStepKind::Mesh);  // lit
    EXPECT_EQ(kinds[2], GlStepKind::Mesh);  // the red cylinder: its neighbour glows
    EXPECT_EQ(kinds[3], GlStepKind::Mesh);
  }
}

TEST_F(PlanTest, ThingsNarrowerThanAPixelAreLeftOutButNotNearOnes) {
  MaterialPtr paint = Material::Create("Paint", Color::White());
  // A road dash 0.1 wide, 300 units away: far under a pixel. The same dash 2 units away: kept.
  DrawBatch b;
  b.mesh = box.get();
  b.material = paint.get();
  b.queue = paint->EffectiveRenderQueue();
  b.firstInstance = 0;
  b.instanceCount = 2;
  frame.instances.push_back(Mat4::TRS(Vec3(0, 0, 300), Quat::Identity(), Vec3(2.2f, 0.02f, 0.1f)));
  frame.instances.push_back(Mat4::TRS(Vec3(0, 0, 2), Quat::Identity(), Vec3(2.2f, 0.02f, 0.1f)));
  frame.batches.push_back(b);
  frame.cameras[0].commands.push_back({DrawKind::Mesh, 0});
  GlDrawPlan plan;
  plan.Build(frame, -1);
  std::vector<GlDrawStep> steps = MeshSteps(plan);
  ASSERT_EQ(steps.size(), 1u);
  ASSERT_EQ(steps[0].count, 1u);
  EXPECT_FLOAT_EQ(plan.Instances()[steps[0].first].model.m[14], 2.0f);
}

TEST_F(PlanTest, ShadowCastersAreLitSolidsGroupedByMeshWithoutFlatOnes) {
  MaterialPtr wallA = Material::Create("WallA", Color::Red());
  MaterialPtr wallB = Material::Create("WallB", Color::Green());
  MaterialPtr glow = Material::Create("Glow", Color::White(), Shader::Unlit);
  AddBatch(box, wallA, 2, 10);
  AddBatch(box, wallB, 3, 20);
  AddBatch(cylinder, glow, 1, 5);  // unlit: casts nothing
  uint32_t road = AddBatch(box, wallA, 1, 8);
  frame.instances[frame.batches[road].firstInstance] =
      Mat4::TRS(Vec3(0, 0, 8), Quat::Identity(), Vec3(40, 0.02f, 3));  // a road surface
  GlDrawPlan plan;
  plan.Build(frame, -1);
  EXPECT_TRUE(plan.ShadowSteps().empty());  // no shadow camera, no casters
  plan.Build(frame, 0);
  ASSERT_EQ(plan.ShadowSteps().size(), 1u);
  EXPECT_EQ(plan.ShadowSteps()[0].batch->mesh, box.get());
  EXPECT_EQ(plan.ShadowSteps()[0].count, 5u);
}

/// The sky's area for a camera at the origin turned by these Euler angles (degrees).
GlSkyArea SkyFor(const Vec3& euler, float fov = 60) {
  Mat4 view = Mat4::TRS(Vec3(0, 2, 0), Quat::Euler(euler.x, euler.y, euler.z), Vec3(1, 1, 1)).InverseAffine();
  Mat4 projection = Mat4::Perspective(fov, 16.0f / 9.0f, 0.3f, 500);
  return GlDrawPlan::SkyArea((projection * view).Inverse());
}

float Lowest(const GlSkyArea& area) {
  float y = 2;
  for (int i = 0; i < area.count; ++i)
    y = std::min(y, area.y[i]);
  return y;
}

TEST(SkyAreaTest, TheSkyIsDrawnOnlyAboveTheHorizon) {
  // Level: the upper half of the screen.
  GlSkyArea level = SkyFor({0, 0, 0});
  ASSERT_EQ(level.count, 4);
  EXPECT_NEAR(Lowest(level), 0.0f, 1e-4f);
  // Looking 20 degrees down with a 60 degree view: the horizon is tan 20 / tan 30 above the middle.
  GlSkyArea chase = SkyFor({20, 35, 0});
  ASSERT_EQ(chase.count, 4);
  EXPECT_NEAR(Lowest(chase), std::tan(20 * DEG_TO_RAD) / std::tan(30 * DEG_TO_RAD), 1e-3f);
  for (int i = 0; i < chase.count; ++i)
    EXPECT_GE(chase.x[i] * chase.x[i], 1.0f - 1e-4f) << "the horizon runs level across the screen";
  // Straight down, nothing; steeply up, the whole screen.
  EXPECT_EQ(SkyFor({90, 0, 0}).count, 0);
  GlSkyArea up = SkyFor({-70, 0, 0});
  ASSERT_EQ(up.count, 4);
  EXPECT_FLOAT_EQ(Lowest(up), -1.0f);
}

TEST(SkyAreaTest, ARolledCameraCutsTheScreenAlongTheTiltedHorizon) {
  // Rolled 30 degrees, level pitch: the horizon passes through the middle at 30 degrees and, on
  // a wide screen, crosses its top and bottom edges; the sky is two corners of the screen and
  // the two points where the horizon cuts it.
  GlSkyArea area = SkyFor({0, 0, 30});
  ASSERT_EQ(area.count, 4);
  float aspect = 16.0f / 9.0f;
  for (int i = 0; i < area.count; ++i) {
    // A point of the screen (in view units) is above the horizon when its height, turned back
    // by the roll, is not negative; the corners on the cut lie on it.
    float vx = area.x[i] * aspect, vy = area.y[i];
    float height = vy * std::cos(30 * DEG_TO_RAD) + vx * std::sin(30 * DEG_TO_RAD);
    EXPECT_GE(height, -1e-4f) << "corner " << i << " lies below the horizon";
  }
  int onCut = 0;
  for (int i = 0; i < area.count; ++i) {
    float vx = area.x[i] * aspect, vy = area.y[i];
    if (std::fabs(vy * std::cos(30 * DEG_TO_RAD) + vx * std::sin(30 * DEG_TO_RAD)) < 1e-3f) ++onCut;
  }
  EXPECT_EQ(onCut, 2);
}

}  // namespace
}  // namespace mr
