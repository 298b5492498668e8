/*
 * Keeps each fixed material in a function-local static, so later calls return the same pointer.
 * Where blending, emission or queue must be set too, a lambda run once finishes the material
 * before the static receives it. Translucent instead looks its colour up in a map that gains an
 * entry per new rounded colour and is never emptied.
 */
#include "game/content/art/art_materials.h"

#include <cmath>
#include <map>
#include <tuple>

#include "game/content/art/desert_environment.h"

namespace mr {

MaterialPtr ArtMaterials::Painted() {
  static MaterialPtr m = Material::Create("Painted", Color::White());
  return m;
}

MaterialPtr ArtMaterials::Shiny() {
  static MaterialPtr m = [] {
    MaterialPtr s = Material::Create("Shiny", Color::White());
    s->EnableKeyword("_EMISSION");
    s->SetEmissionColor({0.22f, 0.17f, 0.06f, 1});
    return s;
  }();
  return m;
}

MaterialPtr ArtMaterials::Glow() {
  static MaterialPtr m = Material::Create("Glow", Color::White(), Shader::Unlit);
  return m;
}

MaterialPtr ArtMaterials::MiniMap() {
  static MaterialPtr m = Material::Create("MiniMap", Color::White(), Shader::Unlit);
  return m;
}

MaterialPtr ArtMaterials::Sparkle() {
  static MaterialPtr m = [] {
    MaterialPtr s = Material::Create("Sparkle", Color(1, 1, 1, 0.85f), Shader::Unlit);
    s->SetBlendMode(BlendMode::Fade);
    return s;
  }();
  return m;
}

MaterialPtr ArtMaterials::ForceField() {
  static MaterialPtr m = [] {
    MaterialPtr f = Material::Create("ForceField", Color(0.35f, 0.9f, 1.0f, 0.45f));
    f->SetBlendMode(BlendMode::Fade);
    f->EnableKeyword("_EMISSION");
    f->SetEmissionColor({0.2f, 0.55f, 0.75f, 1});
    return f;
  }();
  return m;
}

MaterialPtr ArtMaterials::Sand() {
  static MaterialPtr m = [] {
    MaterialPtr sand = Material::Create("Sand", DesertEnvironment::SAND_COLOR);
    // A queue above the plain geometry value places the sand after materials drawn at that value.
    sand->SetRenderQueue(RenderQueue::GEOMETRY + 400);
    return sand;
  }();
  return m;
}

MaterialPtr ArtMaterials::Translucent(const Color& color) {
  static std::map<std::tuple<long, long, long, long>, MaterialPtr> cache;
  // Rounding to thousandths gives the map integer keys: alphas 0.85 and 0.8504 both become 850, so
  // the second request gets the material made with the first colour.
  auto q = [](float v) { return std::lround(v * 1000.0f); };
  auto key = std::make_tuple(q(color.r), q(color.g), q(color.b), q(color.a));
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  MaterialPtr m = Material::Create("Translucent", color);
  m->SetBlendMode(BlendMode::Fade);
  cache[key] = m;
  return m;
}

}  // namespace mr
