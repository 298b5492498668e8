/*
 * Assembles a turn button from flat primitives: a root that carries the collider and the
 * TurnButton, with discs and boxes under it for its look. Depth orders the stack, a larger z lying
 * farther back: shadow 0.04, rim 0.03, face 0.02, arrow 0. The face is handed to the button both
 * as an object and by its material's name.
 */
#include "game/content/templates/turn_button_template.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/art/ui_style.h"
#include "game/core/sound_manager.h"
#include "game/ui/turn_button.h"

namespace mr {
namespace {

// Position, scale and roll are local to parent; roll turns the part about z, in the plane of the
// screen.
GameObject* UiPart(const char* name, Transform* parent, const MeshPtr& mesh, const MaterialPtr& material,
                   const Vec3& position, const Vec3& scale, float roll = 0) {
  GameObject* part = GameObject::Create(name, parent);
  part->SetLayer(Layers::UI);
  part->transform.SetLocalPosition(position);
  part->transform.SetLocalRotation(Quat::Euler(0, 0, roll));
  part->transform.SetLocalScale(scale);
  part->AddComponent<MeshRenderer>()->Set(mesh, material);
  return part;
}

}  // namespace

MaterialPtr UiMaterial(const std::string& name, const Color& color) {
  MaterialPtr m = Material::Create(name, color, Shader::Unlit);
  m->SetBlendMode(BlendMode::Fade);
  return m;
}

ui::TurnButton* CreateTurnButton(const std::string& name, Transform* parent, bool left) {
  GameObject* root = GameObject::Create(name, parent);
  root->SetLayer(Layers::UI);
  auto* box = root->AddComponent<BoxCollider>();
  // Slightly wider than the 1.78 rim, so a tap on the rim still counts.
  box->SetSize({1.8f, 1.8f, 0.2f});
  auto* button = root->AddComponent<ui::TurnButton>();
  button->buttonName = name;
  button->uiSound = SoundManager::UiSounds();
  // The game's gold when it may be tapped; a quiet slate, still plain over a busy town, when not.
  button->enableColor = UiStyle::GOLD.WithAlpha(0.96f);
  button->disableColor = Color::FromHex(0x9AA0B4, 0.72f);
  UiPart("Shadow", &root->transform, MeshPrimitives::Disc(32), UiMaterial("TurnButtonShadow", UiStyle::SHADOW),
         {0, -UiStyle::SHADOW_DROP, 0.04f}, {1.7f, 1.7f, 1});
  UiPart("Rim", &root->transform, MeshPrimitives::Disc(32), UiMaterial("TurnButtonRim", UiStyle::INK), {0, 0, 0.03f},
         {1.78f, 1.78f, 1});
  GameObject* face = UiPart("Face", &root->transform, MeshPrimitives::Disc(32),
                            UiMaterial("TurnButtonFace", Color::White()), {0, 0, 0.02f}, {1.62f, 1.62f, 1});
  // A chevron pointing to the turn's side.
  MaterialPtr arrow = UiMaterial("TurnButtonArrow", UiStyle::TEXT_DARK);
  // For left, side is -1: the upper bar rolls by 40 and the lower by -40, so their left ends meet
  // near x = -0.34 and form the tip. For right the signs flip and the tip moves to x = 0.34.
  float side = left ? -1.0f : 1.0f;
  UiPart("ArrowUpper", &root->transform, MeshPrimitives::Box(), arrow, {0.05f * side, 0.2f, 0}, {0.75f, 0.16f, 0.02f},
         -40 * side);
  UiPart("ArrowLower", &root->transform, MeshPrimitives::Box(), arrow, {0.05f * side, -0.2f, 0}, {0.75f, 0.16f, 0.02f},
         40 * side);
  button->enableStateObjects.emplace_back(face);
  // The same string as the face's material above; change the two together.
  button->materialNames.push_back("TurnButtonFace");
  return button;
}

}  // namespace mr
