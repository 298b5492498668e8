/*
 * Lights a car's red and blue lamps in turn from the game clock. Start fixes the phase; after that
 * each Update asks LitAt which colour is due, and Show swaps materials when the answer changes.
 * All bars share four materials and one running count of starts.
 */
#include "game/content/art/police_light_bar.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"

namespace mr {
namespace {

MaterialPtr MakeLamp(const char* name, const Color& color, bool lit) {
  // An unlit lamp is the dark glass of its colour; a lit one glows.
  Color dark(color.r * 0.35f, color.g * 0.35f, color.b * 0.35f);
  MaterialPtr m = Material::Create(name, lit ? color : dark);
  if (lit) {
    m->EnableKeyword("_EMISSION");
    m->SetEmissionColor(Color(color.r * 1.6f, color.g * 1.6f, color.b * 1.6f));
  }
  return m;
}

}  // namespace

PoliceLightBar::Lamps PoliceLightBar::LitAt(float t) {
  float k = std::fmod(t, FLASH_CYCLE);
  // fmod keeps the sign of t, so a negative time moves up one cycle: -0.1 becomes 0.5, which is
  // Blue.
  if (k < 0) k += FLASH_CYCLE;
  k /= FLASH_CYCLE;
  // Two short flashes of red, then two of blue, with dark gaps between.
  if ((k >= 0.0f && k < 0.16f) || (k >= 0.24f && k < 0.40f)) return Lamps::Red;
  if ((k >= 0.50f && k < 0.66f) || (k >= 0.74f && k < 0.90f)) return Lamps::Blue;
  return Lamps::None;
}

MaterialPtr PoliceLightBar::LampMaterial(bool red, bool lit) {
  // Made on the first call. The order must match the index below: red adds 2, lit adds 1.
  static const MaterialPtr materials[4] = {
      MakeLamp("PoliceLampBlueOff", Color(0.1f, 0.35f, 1.0f), false),
      MakeLamp("PoliceLampBlueOn", Color(0.1f, 0.35f, 1.0f), true),
      MakeLamp("PoliceLampRedOff", Color(1.0f, 0.08f, 0.05f), false),
      MakeLamp("PoliceLampRedOn", Color(1.0f, 0.08f, 0.05f), true),
  };
  return materials[(red ? 2 : 0) + (lit ? 1 : 0)];
}

void PoliceLightBar::Start() {
  // The first three staggered bars get phases 0, 0.37 and 0.14, since 0.74 wraps at 0.6.
  if (staggerPhase) phase = std::fmod(0.37f * static_cast<float>(started++), FLASH_CYCLE);
  Show(LitAt(Time::GameTime() + phase));
}

void PoliceLightBar::Update() { Show(LitAt(Time::GameTime() + phase)); }

void PoliceLightBar::Show(Lamps lamps) {
  // lit starts as None, so without shown a bar starting in a dark gap would not get its unlit
  // materials.
  if (shown && lamps == lit) return;
  shown = true;
  lit = lamps;
  for (const Ref<MeshRenderer>& r : redLamps) {
    if (r) r->SetSharedMaterial(LampMaterial(true, lamps == Lamps::Red));
  }
  for (const Ref<MeshRenderer>& r : blueLamps) {
    if (r) r->SetSharedMaterial(LampMaterial(false, lamps == Lamps::Blue));
  }
}

}  // namespace mr
