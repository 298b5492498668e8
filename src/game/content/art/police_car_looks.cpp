#include "game/content/art/police_car_looks.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/art/police_light_bar.h"

namespace mr {
namespace {

constexpr Color BLACK_PAINT = Color::FromHex(0x15171c);
constexpr Color WHITE_PAINT = Color::FromHex(0xf2f2ee);
constexpr Color GLASS = Color::FromHex(0x23344a);
constexpr Color TRIM = Color::FromHex(0x3a3d42);
constexpr Color HEADLIGHT = Color::FromHex(0xfff6d8);
constexpr Color TAILLIGHT = Color::FromHex(0xc0140c);
constexpr Color BADGE = Color::FromHex(0xe0b020);

// The body is drawn a little narrower and shorter than its design units (0.9 x 1.8), a shade
// larger than the player's sports car.
constexpr Vec3 BODY_SCALE{0.95f, 1.0f, 0.93f};

Mat4 Place(const Vec3& center, const Vec3& size) {
  return Mat4::TRS(Vec3::Scale(center, BODY_SCALE), Quat::Identity(), Vec3::Scale(size, BODY_SCALE));
}

/// The body from the wheel arches up, built once and shared by every police car.
MeshPtr PoliceBodyMesh() {
  static MeshPtr mesh = [] {
    const Mesh& box = *MeshPrimitives::Box();
    const Mesh& bevel = *MeshPrimitives::BevelledBox(0.12f);
    MeshBuilder b;
    // Black hood, boot and sills; white doors between them: the classic two-tone patrol car.
    b.Add(bevel, Place({0, 0.31f, 0}, {0.9f, 0.28f, 1.8f}), BLACK_PAINT);
    b.Add(box, Place({0, 0.34f, -0.05f}, {0.93f, 0.2f, 0.78f}), WHITE_PAINT);
    // Cabin: white roof and pillars, dark glass all round.
    b.Add(bevel, Place({0, 0.58f, -0.12f}, {0.78f, 0.3f, 0.9f}), WHITE_PAINT);
    b.Add(box, Place({0, 0.575f, -0.12f}, {0.8f, 0.17f, 0.93f}), GLASS);
    // Push bar and bumpers.
    b.Add(box, Place({0, 0.27f, 0.93f}, {0.74f, 0.14f, 0.07f}), TRIM);
    b.Add(box, Place({-0.26f, 0.36f, 0.93f}, {0.06f, 0.2f, 0.05f}), TRIM);
    b.Add(box, Place({0.26f, 0.36f, 0.93f}, {0.06f, 0.2f, 0.05f}), TRIM);
    b.Add(box, Place({0, 0.24f, -0.91f}, {0.86f, 0.1f, 0.05f}), TRIM);
    // Lamps front and rear.
    for (float side : {-1.0f, 1.0f}) {
      b.Add(box, Place({side * 0.32f, 0.38f, 0.9f}, {0.16f, 0.07f, 0.03f}), HEADLIGHT);
      b.Add(box, Place({side * 0.33f, 0.38f, -0.9f}, {0.16f, 0.07f, 0.03f}), TAILLIGHT);
      // The badge on each front door.
      b.Add(box, Place({side * 0.47f, 0.36f, 0.12f}, {0.02f, 0.12f, 0.12f}), BADGE);
    }
    // The light bar's base across the roof.
    b.Add(box, Place({0, 0.755f, -0.12f}, {0.64f, 0.05f, 0.17f}), TRIM);
    return b.Build("PoliceCarBody");
  }();
  return mesh;
}

MaterialPtr PaintMaterial() {
  static MaterialPtr material = Material::Create("PoliceCarPaint", Color::White());
  return material;
}

GameObject* AddLamp(Transform& bar, const char* name, float x, bool red) {
  GameObject* lamp = GameObject::Create(name, &bar);
  lamp->transform.SetLocalPosition({x, 0, 0});
  lamp->transform.SetLocalScale({0.28f, 0.08f, 0.15f});
  lamp->AddComponent<MeshRenderer>()->Set(MeshPrimitives::BevelledBox(0.2f), PoliceLightBar::LampMaterial(red, false));
  return lamp;
}

}  // namespace

GameObject* AddPoliceCarBody(Transform& car) {
  GameObject* body = GameObject::Create("CarBody", &car);
  body->AddComponent<MeshRenderer>()->Set(PoliceBodyMesh(), PaintMaterial());

  GameObject* bar = GameObject::Create("LightBar", &body->transform);
  bar->transform.SetLocalPosition(Vec3::Scale({0, 0.815f, -0.12f}, BODY_SCALE));
  auto* flasher = bar->AddComponent<PoliceLightBar>();
  // Red on the driver's side (left), blue on the passenger's.
  flasher->redLamps.push_back(AddLamp(bar->transform, "RedLamp", -0.15f, true)->GetComponent<MeshRenderer>());
  flasher->blueLamps.push_back(AddLamp(bar->transform, "BlueLamp", 0.15f, false)->GetComponent<MeshRenderer>());
  return body;
}

}  // namespace mr
