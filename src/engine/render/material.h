// How a surface looks: a shader, a colour with alpha, an emission colour (on with the keyword
// "_EMISSION"), shader keywords, integer and float properties, a render queue and an optional
// texture. Materials are shared objects (std::shared_ptr): renderers that share one are
// batched; a renderer makes its own instances when its Materials() are asked for, so that a
// colour change touches only that renderer.
//
// Blend modes: SetBlendMode() writes the properties "_SrcBlend", "_DstBlend", "_ZWrite", the
// keywords "_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON" and the render queue as
// for the standard shader (Opaque: 1/0/1, queue -1; Cutout: 1/0/1 + alpha test, 2450; Fade:
// 5/10/0 + alpha blend, 3000; Transparent: 1/10/0 + premultiplied alpha, 3000). The renderer
// reads the blending back from those properties, so code that sets them by hand is honoured.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace mr {

enum class Shader {
  Standard,  // lit by the scene's lights
  Unlit,     // flat colour
  Sprite,    // unlit, vertex colours, alpha blended (lines, debug outlines)
};

enum class BlendMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

/// How a material's emission takes part in global illumination.
enum class EmissionGlobalIllumination { None, Realtime, Baked, EmissiveIsBlack };

/// Render queues: lower queues draw first; queues above TRANSPARENT_THRESHOLD are sorted back
/// to front.
struct RenderQueue {
  static constexpr int BACKGROUND = 1000;
  static constexpr int GEOMETRY = 2000;
  static constexpr int ALPHA_TEST = 2450;
  static constexpr int TRANSPARENT_THRESHOLD = 2500;
  static constexpr int TRANSPARENT = 3000;
  static constexpr int OVERLAY = 4000;
};

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
 public:
  /// The keyword of a shadow stand-in (a dark shape on the ground under an object): a GPU
  /// backend draws it only where it draws no shadow map of the sun.
  static constexpr const char* SHADOW_STAND_IN = "_SHADOW_STAND_IN";

  explicit Material(std::string name = "Material", Shader shader = Shader::Standard);
  Material(const Material&) = delete;  // copies go through Instantiate, which gives a new serial
  Material& operator=(const Material&) = delete;
  /// A new shared material.
  static MaterialPtr Create(std::string name, const Color& color = Color::White(), Shader shader = Shader::Standard);
  /// A copy of source named source's name + " (Instance)".
  static MaterialPtr Instantiate(const Material& source);

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  /// Unique for the program's run; the batching key of the material.
  uint32_t Serial() const { return serial; }
  Shader GetShader() const { return shader; }
  void SetShader(Shader value) { shader = value; }

  Color GetColor() const { return color; }
  void SetColor(const Color& value) { color = value; }
  Color GetEmissionColor() const { return emissionColor; }
  void SetEmissionColor(const Color& value) { emissionColor = value; }
  /// Emission shows only while the keyword "_EMISSION" is enabled.
  bool EmissionEnabled() const { return IsKeywordEnabled("_EMISSION"); }
  EmissionGlobalIllumination GetGlobalIlluminationFlags() const { return giFlags; }
  void SetGlobalIlluminationFlags(EmissionGlobalIllumination value) { giFlags = value; }

  void EnableKeyword(const std::string& keyword) { keywords.insert(keyword); }
  void DisableKeyword(const std::string& keyword) { keywords.erase(keyword); }
  bool IsKeywordEnabled(const std::string& keyword) const { return keywords.count(keyword) > 0; }
  const std::set<std::string>& Keywords() const { return keywords; }

  /// Integer and float properties by name ("_SrcBlend", "_ZWrite", ...); 0 when unset.
  void SetInt(const std::string& property, int value) { ints[property] = value; }
  int GetInt(const std::string& property) const;
  bool HasInt(const std::string& property) const { return ints.count(property) > 0; }
  void SetFloat(const std::string& property, float value) { floats[property] = value; }
  float GetFloat(const std::string& property) const;

  /// The queue as set; -1 means the shader's own (2000, or 3000 for Sprite).
  int GetRenderQueue() const { return renderQueue; }
  void SetRenderQueue(int queue) { renderQueue = queue; }
  /// The queue used for drawing: the set one, or the shader's own for -1.
  int EffectiveRenderQueue() const;
  /// Drawn after the opaque queues, sorted back to front.
  bool IsTransparent() const { return EffectiveRenderQueue() > RenderQueue::TRANSPARENT_THRESHOLD; }

  /// Sets blend factors, depth writing, keywords and render queue for the mode (see above).
  void SetBlendMode(BlendMode mode);
  /// The mode the properties describe: keywords first, then Opaque.
  BlendMode GetBlendMode() const;
  /// Source and destination blend factors (1 = one, 0 = zero, 5 = source alpha, 10 = one
  /// minus source alpha) and depth writing, as the backend applies them.
  int SrcBlend() const;
  int DstBlend() const;
  bool ZWrite() const;

  const TexturePtr& GetTexture() const { return texture; }
  void SetTexture(TexturePtr value) { texture = std::move(value); }

 private:
  std::string name;
  uint32_t serial;
  Shader shader;
  Color color = Color::White();
  Color emissionColor = Color::Black();
  EmissionGlobalIllumination giFlags = EmissionGlobalIllumination::EmissiveIsBlack;
  std::set<std::string> keywords;
  std::map<std::string, int> ints;
  std::map<std::string, float> floats;
  int renderQueue = -1;
  TexturePtr texture;
};

}  // namespace mr
