/*
 * Builds small scenes, runs engine frames and inspects what the render system would hand to a
 * backend: batches, instances, per-camera commands, lights and counters. The fixture puts a camera
 * at z = -10 looking along +z, and Cube places boxes in front of it. Frame runs one engine frame
 * and returns its counters, after which LastFrame gives the details of that same frame. Tests that
 * need several steps change the scene and call Frame again.
 */
#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_label.h"

namespace mr {
namespace {

class RenderSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the camera exists, so every test culls against the same 16:9 view whatever ran
    // earlier.
    Device::SetScreenSize(1280, 720);
    // The engine takes ownership; the pointer kept here is for looking only.
    render = engine.AddSystem(std::make_unique<RenderSystem>());
    GameObject* c = GameObject::Create("Main Camera");
    c->SetTag("MainCamera");
    c->transform.SetPosition({0, 0, -10});
    camera = c->AddComponent<Camera>();
  }
  MeshRenderer* Cube(const Vec3& p, const MaterialPtr& m, MeshPtr mesh = MeshPrimitives::Box()) {
    GameObject* o = GameObject::Create("Cube");
    o->transform.SetPosition(p);
    auto* r = o->AddComponent<MeshRenderer>();
    r->Set(std::move(mesh), m);
    return r;
  }
  // Asking for the counters is what gets the frame built on a counting backend, so RunFrame alone
  // would leave nothing to inspect. The result is a reference: read it before running the next
  // frame.
  const RenderStats& Frame() {
    engine.RunFrame(1.0f / 60);
    return render->LastFrameStats();
  }

  Engine engine;
  RenderSystem* render = nullptr;
  Camera* camera = nullptr;
};

TEST_F(RenderSystemTest, ACountingBackendGetsAFrameOnlyWhenSomeoneAsks) {
  MaterialPtr sand = Material::Create("Sand", Color(0.9f, 0.8f, 0.6f));
  Cube({0, 0, 5}, sand);
  for (int i = 0; i < 3; ++i)
    engine.RunFrame(1.0f / 60);
  // Three engine frames have passed, yet nothing was built because nobody asked for a result.
  EXPECT_EQ(render->FramesBuilt(), 0);
  Cube({1, 0, 5}, sand);
  EXPECT_EQ(render->LastFrameStats().instances, 2u);  // the scene as it stands now
  // The second question is answered from the frame already built, so the build count below stays
  // at one.
  EXPECT_EQ(render->LastFrame().instances.size(), 2u);
  EXPECT_EQ(render->FramesBuilt(), 1);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(render->FramesBuilt(), 1);
}

TEST_F(RenderSystemTest, ObjectsSharingMeshAndMaterialAreOneDrawCall) {
  MaterialPtr sand = Material::Create("Sand", Color(0.9f, 0.8f, 0.6f));
  // The grid spans x from -5 to 4 and y from -2 to 2 at a depth of 15, so all 50 boxes are in view
  // and none is lost to culling.
  for (int i = 0; i < 50; ++i)
    Cube({static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 2, 5}, sand);
  const RenderStats& s = Frame();
  EXPECT_EQ(s.drawCalls, 1u);
  EXPECT_EQ(s.batches, 1u);
  EXPECT_EQ(s.instances, 50u);
  EXPECT_EQ(s.triangles, 50u * 12u);
  const RenderFrame& f = render->LastFrame();
  ASSERT_EQ(f.batches.size(), 1u);
  EXPECT_EQ(f.batches[0].instanceCount, 50u);
  EXPECT_EQ(f.instances.size(), 50u);
}

TEST_F(RenderSystemTest, DifferentMaterialsAndMeshesSplitBatches) {
  MaterialPtr red = Material::Create("Red", Color::Red()), blue = Material::Create("Blue", Color::Blue());
  // Colours alternate, blue for even and red for odd, so grouping by material has to work even
  // when matching objects were not created next to each other.
  for (int i = 0; i < 6; ++i)
    Cube({static_cast<float>(i) - 3, 0, 5}, i % 2 ? red : blue);
  Cube({0, 2, 5}, red, MeshPrimitives::Cylinder());
  const RenderStats& s = Frame();
  EXPECT_EQ(s.drawCalls, 3u);  // red boxes, blue boxes, red cylinder
  EXPECT_EQ(s.instances, 7u);
}

TEST_F(RenderSystemTest, MaterialInstancesLeaveTheSharedBatch) {
  MaterialPtr m = Material::Create("Body");
  MeshRenderer* a = Cube({-1, 0, 5}, m);
  Cube({1, 0, 5}, m);
  EXPECT_EQ(Frame().drawCalls, 1u);
  // GetMaterial gives this renderer a material of its own, so the colour change splits it from the
  // other cube, which still uses the shared one.
  a->GetMaterial()->SetColor(Color::Red());
  EXPECT_EQ(Frame().drawCalls, 2u);
  EXPECT_EQ(m->GetColor(), Color::White());  // the shared material is untouched
}

TEST_F(RenderSystemTest, TransparentObjectsDrawBackToFrontAfterOpaque) {
  MaterialPtr glass = Material::Create("Glass", Color(1, 1, 1, 0.5f));
  glass->SetBlendMode(BlendMode::Fade);
  MaterialPtr smoke = Material::Create("Smoke", Color(0.5f, 0.5f, 0.5f, 0.5f));
  smoke->SetBlendMode(BlendMode::Transparent);
  MaterialPtr solid = Material::Create("Solid");
  // Depths from the camera are 10, 30 and 18, created out of order so that sorting has to do the
  // work. The smoke lies between the two glass cubes, which keeps them from sharing a batch.
  MeshRenderer* near = Cube({0, 0, 0}, glass);
  MeshRenderer* far = Cube({0.5f, 0, 20}, glass);
  MeshRenderer* middle = Cube({-0.5f, 0, 8}, smoke);
  // The farthest object of all at depth 40 and the last created, yet it must be drawn first
  // because it is opaque.
  Cube({0, -3, 30}, solid);
  Frame();
  const RenderFrame& f = render->LastFrame();
  ASSERT_EQ(f.cameras.size(), 1u);
  const auto& cmds = f.cameras[0].commands;
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(f.batches[cmds[0].index].material, solid.get());
  const MeshRenderer* expected[] = {far, middle, near};
  for (int i = 0; i < 3; ++i) {
    // The added one steps over the opaque command at the front.
    const DrawBatch& b = f.batches[cmds[static_cast<size_t>(i) + 1].index];
    ASSERT_EQ(b.instanceCount, 1u);
    const Mat4& m = f.instances[b.firstInstance];
    // Elements 12 to 14 of the matrix hold the translation, which identifies the cube that was
    // drawn.
    EXPECT_EQ(Vec3(m.m[12], m.m[13], m.m[14]), expected[i]->GetTransform().Position()) << "position " << i;
  }
}

TEST_F(RenderSystemTest, NeighbouringTransparentObjectsShareABatchInDepthOrder) {
  MaterialPtr glass = Material::Create("Glass", Color(1, 1, 1, 0.5f));
  glass->SetBlendMode(BlendMode::Fade);
  Cube({0, 0, 0}, glass);
  Cube({0.5f, 0, 20}, glass);
  Cube({-0.5f, 0, 8}, glass);
  // All three use the same material with nothing else between them, so one draw suffices, provided
  // its instances are stored far to near: 20, 8, 0.
  EXPECT_EQ(Frame().drawCalls, 1u);
  const RenderFrame& f = render->LastFrame();
  ASSERT_EQ(f.instances.size(), 3u);
  EXPECT_FLOAT_EQ(f.instances[0].m[14], 20);
  EXPECT_FLOAT_EQ(f.instances[1].m[14], 8);
  EXPECT_FLOAT_EQ(f.instances[2].m[14], 0);
}

TEST_F(RenderSystemTest, CullingMaskLayersAndActiveStateDecideWhatIsDrawn) {
  MaterialPtr m = Material::Create("M");
  MeshRenderer* world = Cube({0, 0, 5}, m);
  MeshRenderer* ui = Cube({1, 0, 5}, m);
  ui->GetGameObject()->SetLayer(Layers::UI);
  // Everything except the UI bit, so only the first cube is left for this camera.
  camera->SetCullingMask(Layers::EVERYTHING & ~Layers::Mask(Layers::UI));
  EXPECT_EQ(Frame().instances, 1u);
  world->SetEnabled(false);
  EXPECT_EQ(Frame().instances, 0u);
  world->SetEnabled(true);
  world->GetGameObject()->SetActive(false);
  EXPECT_EQ(Frame().instances, 0u);
  world->GetGameObject()->SetActive(true);
  // A second camera that draws only the UI layer sees the other one.
  GameObject* uiCam = GameObject::Create("UICamera");
  uiCam->transform.SetPosition({0, 0, -10});
  Camera* c = uiCam->AddComponent<Camera>();
  c->SetDepth(5);
  c->SetCullingMask(Layers::Mask(Layers::UI));
  c->SetClearFlags(CameraClearFlags::Depth);
  const RenderStats& s = Frame();
  EXPECT_EQ(s.cameras, 2u);
  // Instances are summed over cameras: each of the two draws one cube.
  EXPECT_EQ(s.instances, 2u);
  const RenderFrame& f = render->LastFrame();
  EXPECT_EQ(f.cameras[1].camera, c);
  EXPECT_EQ(f.cameras[1].clearFlags, CameraClearFlags::Depth);
}

TEST_F(RenderSystemTest, ObjectsOutsideTheViewAreCulled) {
  MaterialPtr m = Material::Create("M");
  Cube({0, 0, 5}, m);
  Cube({0, 0, -30}, m);   // behind the camera
  Cube({500, 0, 5}, m);   // far off to the side
  Cube({0, 0, 2000}, m);  // past the far plane
  const RenderStats& s = Frame();
  EXPECT_EQ(s.instances, 1u);
  // Culled objects are counted rather than silently dropped: 1 drawn and 3 culled account for all
  // four.
  EXPECT_EQ(s.culled, 3u);
}

TEST_F(RenderSystemTest, MovedObjectsDrawAtTheirNewPlace) {
  MeshRenderer* r = Cube({0, 0, 5}, Material::Create("M"));
  // Draws the cube at its old place first, so a world matrix kept from that frame would show up as
  // a wrong position later.
  Frame();
  GameObject* parent = GameObject::Create("Parent");
  r->GetGameObject()->transform.SetParent(&parent->transform);
  // Only the parent moves; the cube's own position stays (0, 0, 5), and the drawn place must be
  // the sum, (2, 1, 5).
  parent->transform.SetPosition({2, 1, 0});
  Frame();
  const Mat4& m = render->LastFrame().instances.at(0);
  EXPECT_NEAR(m.m[12], 2, 1e-5);
  EXPECT_NEAR(m.m[13], 1, 1e-5);
  EXPECT_NEAR(m.m[14], 5, 1e-5);
}

TEST_F(RenderSystemTest, MultiMaterialMeshesDrawEachSubMeshWithItsMaterial) {
  MeshBuilder builder;
  builder.Add(*MeshPrimitives::Box(), Mat4::Identity(), Color::White(), 0);
  // Placed at z = -0.6, just in front of the box's face at -0.5, and given its own sub-mesh so
  // that it can take a second material.
  builder.Add(*MeshPrimitives::Quad(), Mat4::TRS({0, 0, -0.6f}, Quat(), Vec3::One()), Color::White(), 1);
  MeshPtr mesh = builder.Build("Button");
  GameObject* o = GameObject::Create("Button");
  o->transform.SetPosition({0, 0, 5});
  auto* r = o->AddComponent<MeshRenderer>();
  r->SetMesh(mesh);
  // Materials are matched to sub-meshes by position: Base for the box at index 0, Arrow for the
  // quad at index 1.
  r->SetSharedMaterials({Material::Create("Base"), Material::Create("Arrow")});
  const RenderStats& s = Frame();
  EXPECT_EQ(s.drawCalls, 2u);
  EXPECT_EQ(s.triangles, 12u + 2u);
}

TEST_F(RenderSystemTest, TextLinesAndParticlesAreCounted) {
  GameObject* t = GameObject::Create("Score");
  t->transform.SetPosition({0, 2, 5});
  t->AddComponent<TextLabel>()->SetText("Score 1,200");
  GameObject* t2 = GameObject::Create("Level");
  t2->transform.SetPosition({0, -2, 5});
  t2->AddComponent<TextLabel>()->SetText("Lv 3");
  GameObject* l = GameObject::Create("Outline");
  auto* line = l->AddComponent<LineRenderer>();
  line->SetPositions({{-1, -1, 5}, {1, -1, 5}, {1, 1, 5}, {-1, 1, 5}});
  line->SetLoop(true);
  GameObject* p = GameObject::Create("Dust");
  p->transform.SetPosition({0, 0, 5});
  p->AddComponent<ParticleSystem>()->emissionRate = 60;
  // Ten frames are a sixth of a second, enough at 60 particles per second for some to be alive
  // when the counters are read.
  for (int i = 0; i < 10; ++i)
    engine.RunFrame(1.0f / 60);
  const RenderStats& s = render->LastFrameStats();
  EXPECT_EQ(s.textLabels, 2u);
  EXPECT_EQ(s.glyphs, 13u);  // "Score1,200" + "Lv3": spaces draw nothing
  EXPECT_EQ(s.lines, 1u);
  EXPECT_EQ(s.particleSystems, 1u);
  EXPECT_GT(s.particles, 0u);
  const RenderFrame& f = render->LastFrame();
  ASSERT_EQ(f.lines.size(), 1u);
  // Four corners were given; closing the loop repeats the first one at the end.
  EXPECT_EQ(f.lines[0].points.size(), 5u);  // closed loop
  EXPECT_EQ(f.lines[0].points.back(), f.lines[0].points.front());
}

TEST_F(RenderSystemTest, BlurFollowsTheComponentOnTheCamera) {
  EXPECT_FALSE(Frame().blur);
  BlurEffect* blur = camera->GetGameObject()->AddComponent<BlurEffect>();
  EXPECT_TRUE(Frame().blur);
  EXPECT_TRUE(render->LastFrame().cameras[0].blur);
  // Disabling the component is enough to end the blur; it need not be removed.
  blur->SetEnabled(false);
  EXPECT_FALSE(Frame().blur);
}

TEST_F(RenderSystemTest, DirectionalLightIsTheSunWithItsAmbient) {
  GameObject* sun = GameObject::Create("Sun");
  sun->transform.SetEulerAngles({50, 30, 0});
  Light* light = sun->AddComponent<Light>();
  light->ambientColor = Color(0.2f, 0.3f, 0.4f);
  Frame();
  const RenderFrame& f = render->LastFrame();
  ASSERT_EQ(f.lights.size(), 1u);
  // The light shines along its object's forward axis, so turning the object turns the sun. The
  // ambient colour set on the light becomes that of the whole frame.
  EXPECT_EQ(f.lights[0].direction, sun->transform.Forward());
  EXPECT_EQ(f.ambient, Color(0.2f, 0.3f, 0.4f));
}

}  // namespace
}  // namespace mr
