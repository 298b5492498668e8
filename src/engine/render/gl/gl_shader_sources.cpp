#include "engine/render/gl/gl_shader_sources.h"

namespace mr {

const char* GlShaderSources::MeshVertex() {
  return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
out vec4 vShadow;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // For a rotation-and-scale matrix M the inverse transpose is M divided by the squared scale
  // of each axis: no per-vertex matrix inverse.
  mat3 m = mat3(model);
  vec3 invScale2 = 1.0 / max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
  vNormal = m * (aNormal * invScale2);
  vColor = aColor;
  vUv = aUv;
  vWorld = world.xyz;
#ifdef SHADOWS
  vShadow = uLightViewProjection * world;
#else
  vShadow = vec4(0.0);
#endif
  gl_Position = uViewProjection * world;
}
)";
}

const char* GlShaderSources::MeshFragment() {
  return R"(
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uCutoff;
uniform float uPremultiply;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec2 uShadowTexel;
uniform vec2 uShadowBias;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
layout(location = 0) out vec4 fragColor;

float SunVisibility(float facing) {
#ifdef SHADOWS
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Surfaces that turn away from the sun need a larger bias against self-shadowing.
  p.z -= mix(uShadowBias.y, uShadowBias.x, facing);
  float lit = texture(uShadowMap, p + vec3(-uShadowTexel.x, -uShadowTexel.y, 0.0) * 0.5);
  lit += texture(uShadowMap, p + vec3(uShadowTexel.x, -uShadowTexel.y, 0.0) * 0.5);
  lit += texture(uShadowMap, p + vec3(-uShadowTexel.x, uShadowTexel.y, 0.0) * 0.5);
  lit += texture(uShadowMap, p + vec3(uShadowTexel.x, uShadowTexel.y, 0.0) * 0.5);
  return lit * 0.25;
#else
  return 1.0;
#endif
}

void main() {
  vec4 base = uColor * vColor;
#ifdef TEXTURE
  base *= texture(uTexture, vUv);
#endif
#ifdef ALPHA_TEST
  if (base.a < uCutoff) discard;
#endif
  vec3 rgb = base.rgb;
#ifdef LIT
  vec3 n = normalize(vNormal);
  float facing = max(dot(n, -uLightDirection), 0.0);
  rgb *= uAmbient + uLightColor * (facing * SunVisibility(facing));
#endif
  rgb += uEmission;
#ifdef FOG
  float fog = clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
  rgb = mix(rgb, uFogColor, fog);
#endif
  rgb *= mix(1.0, base.a, uPremultiply);
  fragColor = vec4(rgb, base.a);
}
)";
}

const char* GlShaderSources::ShadowVertex() {
  return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";
}

const char* GlShaderSources::ShadowFragment() {
  return R"(
void main() {}
)";
}

const char* GlShaderSources::SpriteVertex() {
  return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
  vColor = aColor;
  vUv = aUv;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

const char* GlShaderSources::SpriteFragment() {
  return R"(
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform vec4 uColor;
uniform float uPremultiply;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = uColor * vColor;
#ifdef TEXTURE
  c *= texture(uTexture, vUv);
#endif
#ifdef FOG
  c.rgb = mix(c.rgb, uFogColor, clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0));
#endif
  c.rgb *= mix(1.0, c.a, uPremultiply);
  fragColor = c;
}
)";
}

const char* GlShaderSources::TextVertex() {
  return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

const char* GlShaderSources::TextFragment() {
  return R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
  // The atlas stores distance to the glyph's edge (0.5 on the edge); the edge is smoothed over
  // about one screen pixel whatever the label's size on screen.
  float d = texture(uTexture, vUv).r;
  float w = max(fwidth(d) * 0.75, 1e-4);
  float coverage = smoothstep(0.5 - w, 0.5 + w, d);
  if (coverage <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";
}

const char* GlShaderSources::FullscreenVertex() {
  return R"(
out vec2 vUv;
void main() {
  // One triangle that covers the viewport: (-1,-1), (3,-1), (-1,3).
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

const char* GlShaderSources::SkyFragment() {
  return R"(
in vec2 vUv;
uniform mat4 uInverseViewProjection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 nearPoint = uInverseViewProjection * vec4(vUv * 2.0 - 1.0, -1.0, 1.0);
  vec4 farPoint = uInverseViewProjection * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
  vec3 ray = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  float up = ray.y;
  vec3 sky = mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.6));
  vec3 ground = mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
  fragColor = vec4(up >= 0.0 ? sky : ground, 1.0);
}
)";
}

const char* GlShaderSources::BlurFragment() {
  return R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uOffset;
layout(location = 0) out vec4 fragColor;
void main() {
  // Four bilinear taps on the diagonals: each reads a 2 x 2 block, sixteen texels in all.
  vec4 c = texture(uTexture, vUv + vec2(-uOffset.x, -uOffset.y));
  c += texture(uTexture, vUv + vec2(uOffset.x, -uOffset.y));
  c += texture(uTexture, vUv + vec2(-uOffset.x, uOffset.y));
  c += texture(uTexture, vUv + vec2(uOffset.x, uOffset.y));
  fragColor = c * 0.25;
}
)";
}

const char* GlShaderSources::CopyFragment() {
  return R"(
in vec2 vUv;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(texture(uTexture, vUv).rgb, 1.0); }
)";
}

}  // namespace mr
