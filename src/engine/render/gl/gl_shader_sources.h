// The GLSL sources of the GL backend, written once for GL 3.3 core and GL ES 3.0 (WebGL2):
// only features both have, versions and precisions come from GlShader::Prefix. Mesh variants
// are chosen with #defines (LIT, TEXTURE, ALPHA_TEST, FOG, SHADOWS).
#pragma once

namespace mr {

struct GlShaderSources {
  /// Instanced meshes: lit (sun + ambient, optional shadow map and distance fog) or unlit.
  static const char* MeshVertex();
  static const char* MeshFragment();
  /// Depth only, for the sun's shadow map.
  static const char* ShadowVertex();
  static const char* ShadowFragment();
  /// Pre-transformed coloured vertices with an optional texture (lines, particles).
  static const char* SpriteVertex();
  static const char* SpriteFragment();
  /// Text quads from the signed-distance atlas.
  static const char* TextVertex();
  static const char* TextFragment();
  /// A full-screen triangle (sky, blur passes, copies).
  static const char* FullscreenVertex();
  static const char* SkyVertex();
  static const char* SkyFragment();
  static const char* BlurFragment();
  static const char* CopyFragment();
};

}  // namespace mr
