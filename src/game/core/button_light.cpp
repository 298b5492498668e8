/*
 * Finds a lamp's material by name prefix and switches its colour and emission, either directly or
 * step by step in a blink routine.
 */
#include "game/core/button_light.h"

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

namespace mr {

void ButtonLight::FindLightMaterial() {
  lightMaterial.reset();
  GameObject* lamp = buttonLight.Get();
  Renderer* renderer = lamp ? lamp->GetComponent<Renderer>() : nullptr;
  if (!renderer) return;
  for (const MaterialPtr& material : renderer->Materials()) {
    if (material && material->Name().rfind(lightMaterialName, 0) == 0) lightMaterial = material;
  }
}

void ButtonLight::SetLight(bool on) {
  // Recorded before the material check, so IsLightOn reports the last request even without a lamp.
  lightOn = on;
  Material* material = lightMaterial.get();
  if (!material) return;
  if (on) {
    material->SetColor(lightOnColor);
    material->SetEmissionColor(lightOnColor);
    material->EnableKeyword("_EMISSION");
    material->SetGlobalIlluminationFlags(EmissionGlobalIllumination::Realtime);
  } else {
    material->SetColor(lightOffColor);
    material->DisableKeyword("_EMISSION");
    material->SetGlobalIlluminationFlags(EmissionGlobalIllumination::EmissiveIsBlack);
  }
}

Routine ButtonLight::Blink(std::function<bool()> stayLit) {
  for (int step = 0; step < BLINK_STEPS; ++step) {
    // Even steps light the lamp, so step 6, the last, leaves it on; no wait follows it.
    SetLight(step % 2 == 0);
    if (step + 1 < BLINK_STEPS) co_await WaitSeconds{BLINK_INTERVAL};
  }
  // An empty stayLit leaves the lamp lit.
  if (stayLit && !stayLit()) SetLight(false);
}

}  // namespace mr
