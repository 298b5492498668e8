#include "game/content/art/car_looks.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace mr {
namespace {

// Sub-meshes of the player car's body, one per material. Paint, stripes, glass and trim share
// one white material and carry their colours in the vertices, so the body costs three draws, not
// six; only the glowing lamps need materials of their own.
constexpr int BODY = 0, HEADLIGHT = 1, TAILLIGHT = 2, BODY_PART_COUNT = 3;
constexpr unsigned GLASS = 0x1A2431, TRIM = 0x24272C;

MaterialPtr Emissive(const char* name, unsigned rgb, float glow) {
  MaterialPtr m = Material::Create(name, Color::FromHex(rgb));
  m->SetEmissionColor(Color::FromHex(rgb) * glow);
  m->EnableKeyword("_EMISSION");
  return m;
}

struct BodyPaint {
  const char* paintName;
  unsigned paint;
  unsigned stripe;
};

// Easy handling: bright orange with one white stripe. Hard handling: cobalt blue with two
// white stripes, so a player sees at a glance which handling they drive.
constexpr BodyPaint EASY_PAINT{"PlayerCarPaint", 0xFF6414, 0xF6F1E4};
constexpr BodyPaint HARD_PAINT{"PlayerCarHardPaint", 0x1F5FD6, 0xF4F6FA};

const std::vector<MaterialPtr>& PlayerBodyMaterials(PlayerCarLook look) {
  static const std::vector<MaterialPtr> easy = [] {
    std::vector<MaterialPtr> list(BODY_PART_COUNT);
    list[BODY] = Material::Create(EASY_PAINT.paintName, Color::White());
    list[HEADLIGHT] = Emissive("PlayerCarHeadlight", 0xFFF3C4, 0.9f);
    list[TAILLIGHT] = Emissive("PlayerCarTaillight", 0xE3262D, 0.8f);
    return list;
  }();
  // The lights are the easy car's own materials, so both cars batch on them.
  static const std::vector<MaterialPtr> hard = [] {
    std::vector<MaterialPtr> list = easy;
    list[BODY] = Material::Create(HARD_PAINT.paintName, Color::White());
    return list;
  }();
  return look == PlayerCarLook::Hard ? hard : easy;
}

// The body is drawn a little narrower and shorter than its design units (0.9 x 1.7).
constexpr float BODY_WIDTH_SCALE = 0.88f;
constexpr float BODY_LENGTH_SCALE = 0.9f;

Mat4 Place(const Vec3& position, const Vec3& size, float yaw = 0) {
  Vec3 scale{BODY_WIDTH_SCALE, 1, BODY_LENGTH_SCALE};
  return Mat4::TRS(Vec3::Scale(position, scale), Quat::Euler(0, yaw, 0), Vec3::Scale(size, scale));
}

/// Lays a racing stripe over bonnet, roof and boot, centred x to the side of the middle.
void AddStripe(MeshBuilder& b, const Mesh& box, float x, float width, Color stripe) {
  b.Add(box, Place({x, 0.295f, 0.32f}, {width, 0.012f, 0.6f}), stripe, BODY);
  b.Add(box, Place({x, 0.557f, -0.16f}, {width, 0.012f, 0.6f}), stripe, BODY);
  b.Add(box, Place({x, 0.295f, -0.72f}, {width, 0.012f, 0.16f}), stripe, BODY);
}

MeshPtr BuildPlayerBodyMesh(PlayerCarLook look) {
  const Mesh& bevel = *MeshPrimitives::BevelledBox(0.18f);
  const Mesh& box = *MeshPrimitives::Box();
  const Mesh& wedge = *MeshPrimitives::Wedge();
  const BodyPaint& colours = look == PlayerCarLook::Hard ? HARD_PAINT : EASY_PAINT;
  const Color paint = Color::FromHex(colours.paint), stripe = Color::FromHex(colours.stripe);
  const Color glass = Color::FromHex(GLASS), trim = Color::FromHex(TRIM);
  MeshBuilder b;
  // Chassis and a lower, longer nose: the wedge of a sports car seen from behind.
  b.Add(bevel, Place({0, 0.16f, -0.02f}, {0.9f, 0.26f, 1.62f}), paint, BODY);
  b.Add(wedge, Place({0, 0.32f, 0.55f}, {0.86f, 0.07f, 0.5f}), paint, BODY);
  // Cabin, its glass band, windscreen and rear window.
  b.Add(bevel, Place({0, 0.43f, -0.16f}, {0.72f, 0.25f, 0.78f}), paint, BODY);
  b.Add(box, Place({0, 0.42f, -0.16f}, {0.74f, 0.13f, 0.62f}), glass, BODY);
  b.Add(wedge, Place({0, 0.4f, 0.33f}, {0.66f, 0.2f, 0.28f}), glass, BODY);
  b.Add(wedge, Place({0, 0.39f, -0.63f}, {0.66f, 0.17f, 0.22f}, 180), glass, BODY);
  if (look == PlayerCarLook::Hard) {
    AddStripe(b, box, -0.11f, 0.09f, stripe);
    AddStripe(b, box, 0.11f, 0.09f, stripe);
  } else {
    AddStripe(b, box, 0, 0.2f, stripe);
  }
  // Bumpers, side skirts and the spoiler.
  b.Add(box, Place({0, 0.08f, 0.83f}, {0.92f, 0.1f, 0.08f}), trim, BODY);
  b.Add(box, Place({0, 0.08f, -0.83f}, {0.92f, 0.1f, 0.08f}), trim, BODY);
  b.Add(box, Place({0.455f, 0.06f, 0}, {0.03f, 0.06f, 1.2f}), trim, BODY);
  b.Add(box, Place({-0.455f, 0.06f, 0}, {0.03f, 0.06f, 1.2f}), trim, BODY);
  b.Add(box, Place({0, 0.47f, -0.76f}, {0.88f, 0.03f, 0.16f}), trim, BODY);
  b.Add(box, Place({0.3f, 0.38f, -0.76f}, {0.04f, 0.15f, 0.05f}), trim, BODY);
  b.Add(box, Place({-0.3f, 0.38f, -0.76f}, {0.04f, 0.15f, 0.05f}), trim, BODY);
  // Mirrors.
  b.Add(box, Place({0.41f, 0.36f, 0.16f}, {0.08f, 0.05f, 0.07f}), paint, BODY);
  b.Add(box, Place({-0.41f, 0.36f, 0.16f}, {0.08f, 0.05f, 0.07f}), paint, BODY);
  // Lights.
  b.Add(box, Place({0.3f, 0.22f, 0.815f}, {0.2f, 0.07f, 0.02f}), Color::White(), HEADLIGHT);
  b.Add(box, Place({-0.3f, 0.22f, 0.815f}, {0.2f, 0.07f, 0.02f}), Color::White(), HEADLIGHT);
  b.Add(box, Place({0.29f, 0.25f, -0.815f}, {0.22f, 0.06f, 0.02f}), Color::White(), TAILLIGHT);
  b.Add(box, Place({-0.29f, 0.25f, -0.815f}, {0.22f, 0.06f, 0.02f}), Color::White(), TAILLIGHT);
  return b.Build(look == PlayerCarLook::Hard ? "PlayerCarHardBody" : "PlayerCarBody");
}

MeshPtr PlayerBodyMesh(PlayerCarLook look) {
  static const MeshPtr easy = BuildPlayerBodyMesh(PlayerCarLook::Easy);
  static const MeshPtr hard = BuildPlayerBodyMesh(PlayerCarLook::Hard);
  return look == PlayerCarLook::Hard ? hard : easy;
}

MeshPtr WheelMesh() {
  static const MeshPtr mesh = [] {
    const Mesh& cylinder = *MeshPrimitives::Cylinder(14);
    const Mesh& box = *MeshPrimitives::Box();
    Quat axle = Quat::Euler(0, 0, 90);
    MeshBuilder b;
    b.Add(cylinder, Mat4::TRS({}, axle, {0.34f, 0.16f, 0.34f}), Color::White(), 0);
    b.Add(cylinder, Mat4::TRS({}, axle, {0.2f, 0.17f, 0.2f}), Color::White(), 1);
    // One spoke across the rim, so that the spin shows.
    b.Add(box, Mat4::TRS({}, Quat::Identity(), {0.175f, 0.05f, 0.19f}), Color::White(), 0);
    return b.Build("CarWheel");
  }();
  return mesh;
}

const std::vector<MaterialPtr>& WheelMaterials() {
  static const std::vector<MaterialPtr> materials = {Material::Create("CarTyre", Color::FromHex(0x1C1C1E)),
                                                     Material::Create("CarRim", Color::FromHex(0xCBD1D8))};
  return materials;
}

MaterialPtr DustMaterial() {
  static const MaterialPtr material = [] {
    MaterialPtr m = Material::Create("WheelDust", Color::White(), Shader::Unlit);
    m->SetBlendMode(BlendMode::Fade);
    return m;
  }();
  return material;
}

}  // namespace

void AddPlayerCarBodyLook(GameObject& carBody, PlayerCarLook look) {
  auto* renderer = carBody.AddComponent<MeshRenderer>();
  renderer->SetMesh(PlayerBodyMesh(look));
  renderer->SetSharedMaterials(PlayerBodyMaterials(look));
}

void AddWheelLook(GameObject& wheelObject) {
  auto* renderer = wheelObject.AddComponent<MeshRenderer>();
  renderer->SetMesh(WheelMesh());
  renderer->SetSharedMaterials(WheelMaterials());
}

void SetUpWheelDust(ParticleSystem& dust) {
  dust.emissionRate = 0;
  dust.lifetime = 0.9f;
  dust.lifetimeVariation = 0.4f;
  dust.startSize = 0.18f;
  dust.endSize = 0.75f;
  dust.startColor = Color(0.86f, 0.74f, 0.54f, 0.55f);
  dust.endColor = Color(0.9f, 0.8f, 0.62f, 0);
  dust.startSpeed = 0.5f;
  dust.coneAngle = 60;
  dust.gravity = {0, 0.25f, 0};
  dust.drag = 1.6f;
  dust.maxParticles = 60;
  dust.material = DustMaterial();
}

}  // namespace mr
