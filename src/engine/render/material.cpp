/*
 * Holds the look of a surface and translates between blend modes and the separate properties,
 * keywords and queue that describe them. SetBlendMode writes that state, and the getters below
 * read it back, falling back to defaults of the shader where nothing was set.
 */
#include "engine/render/material.h"

namespace mr {
namespace {
uint32_t nextMaterialSerial = 1;
}

Material::Material(std::string name_, Shader shader_)
    : name(std::move(name_)), serial(nextMaterialSerial++), shader(shader_) {}

MaterialPtr Material::Create(std::string name, const Color& color, Shader shader) {
  auto material = std::make_shared<Material>(std::move(name), shader);
  material->color = color;
  return material;
}

// Goes through the constructor, so the copy has its own serial and batches apart from its source.
// Fields are copied one by one: a new field of Material must be added here or instances lose it.
MaterialPtr Material::Instantiate(const Material& source) {
  auto copy = std::make_shared<Material>(source.name + " (Instance)", source.shader);
  copy->color = source.color;
  copy->emissionColor = source.emissionColor;
  copy->giFlags = source.giFlags;
  copy->keywords = source.keywords;
  copy->ints = source.ints;
  copy->floats = source.floats;
  copy->renderQueue = source.renderQueue;
  copy->texture = source.texture;
  return copy;
}

int Material::GetInt(const std::string& property) const {
  auto it = ints.find(property);
  return it == ints.end() ? 0 : it->second;
}

float Material::GetFloat(const std::string& property) const {
  auto it = floats.find(property);
  return it == floats.end() ? 0.0f : it->second;
}

// Any negative queue counts as unset, while 0 is a real queue.
int Material::EffectiveRenderQueue() const {
  if (renderQueue >= 0) return renderQueue;
  return shader == Shader::Sprite ? RenderQueue::TRANSPARENT : RenderQueue::GEOMETRY;
}

void Material::SetBlendMode(BlendMode mode) {
  struct Row {
    int src, dst, zwrite;
    bool alphaTest, alphaBlend, premultiply;
    int queue;
  };
  // The fields follow the order of Row. Queue -1 hands the choice back to the shader, so an Opaque
  // Sprite material still draws at 3000.
  Row row;
  switch (mode) {
    case BlendMode::Opaque:
      row = {1, 0, 1, false, false, false, -1};
      break;
    case BlendMode::Cutout:
      row = {1, 0, 1, true, false, false, RenderQueue::ALPHA_TEST};
      break;
    case BlendMode::Fade:
      row = {5, 10, 0, false, true, false, RenderQueue::TRANSPARENT};
      break;
    case BlendMode::Transparent:
      row = {1, 10, 0, false, false, true, RenderQueue::TRANSPARENT};
      break;
    default:
      return;  // any other value changes nothing
  }
  SetInt("_SrcBlend", row.src);
  SetInt("_DstBlend", row.dst);
  SetInt("_ZWrite", row.zwrite);
  // All three keywords are written each time, so going from Fade to Cutout leaves no stale
  // "_ALPHABLEND_ON" behind.
  auto keyword = [&](const char* name, bool on) { on ? EnableKeyword(name) : DisableKeyword(name); };
  keyword("_ALPHATEST_ON", row.alphaTest);
  keyword("_ALPHABLEND_ON", row.alphaBlend);
  keyword("_ALPHAPREMULTIPLY_ON", row.premultiply);
  renderQueue = row.queue;
}

// Looks at keywords only: blend factors set by hand without a keyword still report Opaque. If
// several keywords are on, the first test here wins.
BlendMode Material::GetBlendMode() const {
  if (IsKeywordEnabled("_ALPHABLEND_ON")) return BlendMode::Fade;
  if (IsKeywordEnabled("_ALPHAPREMULTIPLY_ON")) return BlendMode::Transparent;
  if (IsKeywordEnabled("_ALPHATEST_ON")) return BlendMode::Cutout;
  return BlendMode::Opaque;
}

int Material::SrcBlend() const {
  // HasInt tells a stored 0 from an unset property, which GetInt alone cannot do.
  if (HasInt("_SrcBlend")) return GetInt("_SrcBlend");
  return shader == Shader::Sprite ? 5 : 1;
}

int Material::DstBlend() const {
  if (HasInt("_DstBlend")) return GetInt("_DstBlend");
  return shader == Shader::Sprite ? 10 : 0;
}

bool Material::ZWrite() const {
  if (HasInt("_ZWrite")) return GetInt("_ZWrite") != 0;
  return shader != Shader::Sprite;
}

}  // namespace mr
