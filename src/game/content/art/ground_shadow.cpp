#include "game/content/art/ground_shadow.h"

#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"

namespace mr {
namespace {

/// Above the road (0.02) and its markings, below anything that stands on them.
constexpr float GROUND_CLEARANCE = 0.045f;

MaterialPtr ShadowMaterial() {
  static MaterialPtr m = [] {
    MaterialPtr shadow = Material::Create("GroundShadow", Color(0.08f, 0.05f, 0.02f, 0.32f), Shader::Unlit);
    shadow->SetBlendMode(BlendMode::Fade);
    shadow->EnableKeyword(Material::SHADOW_STAND_IN);
    return shadow;
  }();
  return m;
}

}  // namespace

GameObject* GroundShadow::Add(GameObject& parent, float width, float length) {
  GameObject* shadow = GameObject::Create("GroundShadow", &parent.transform);
  shadow->transform.SetLocalPosition({0, GROUND_CLEARANCE, 0});
  // The disc faces -z; turned a quarter about x it lies flat, facing up, its y along forward.
  shadow->transform.SetLocalRotation(Quat::Euler(90, 0, 0));
  shadow->transform.SetLocalScale({width, length, 1});
  shadow->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Disc(16), ShadowMaterial());
  return shadow;
}

}  // namespace mr
