/*
 * Holds the GLSL text for meshes, the shadow map, sprites, text, sky, blur and copy. None of the
 * sources has a #version line, because GlShader::Build puts that and the variant's defines in
 * front. A vertex and fragment pair must be built with the same defines, since these decide which
 * values pass between the stages. The depth written with the shadow pair is what the mesh fragment
 * shader compares against, and the blur and copy shaders take their coordinates from the
 * fullscreen triangle.
 */
#include "engine/render/gl/gl_shader_sources.h"

namespace mr {

// Each instance supplies its model matrix as four columns plus a colour and an emission. Because
// most outputs are flat, the last corner of every triangle must carry the right colour and normal
// for the whole face. FLAT_FOG wins over FOG when both are defined. SHADOWS also requires LIT,
// because the bias reads facing, which is declared only there.
const char* GlShaderSources::MeshVertex() {
  // Normal example: scale (2,1,1) turns normal (1,1,0) into (0.5,1,0) before normalising, which
  // keeps it perpendicular to the stretched surface. Fog example: with uFog = (50, 0.01), a depth
  // of 100 gives (100 - 50) * 0.01 = 0.5, half fog; depths before 50 go negative and are clamped
  // later. The shadow bias runs from uShadowBias.x for a face square to the sun to uShadowBias.y
  // for one edge-on or turned away. With uPremultiply at 1, a colour of 0.8 and alpha 0.25 leave
  // as 0.2; at 0 the colour is unchanged.
  return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aInstanceColor;
layout(location = 9) in vec4 aInstanceEmission;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uPremultiply;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec2 uFog;
uniform vec3 uFogColor;
uniform vec2 uShadowBias;
// Fog by depth along the view is exact per pixel (FOG); for small triangles its value at the
// last corner serves the whole triangle (FLAT_FOG), applied here when nothing is added per pixel.
#if defined(FLAT_FOG) && !defined(SHADOWS) && !defined(TEXTURE)
#define FOG_IN_VERTEX
#elif defined(FLAT_FOG)
#define FOG_FLAT
#elif defined(FOG)
#define FOG_SMOOTH
#endif
// The art is flat-shaded with one colour per face, so its colour and light are worked out here
// once per triangle (from its last vertex) and reach the pixels as flat values: the software
// rasteriser pays for every float interpolated and every instruction run per pixel. Without
// a texture the pixel only adds the fog (and the sun's shadow).
#ifdef TEXTURE
flat out vec4 vColor;     // the surface colour, lit in the pixel once the texture is known
flat out vec3 vLight;     // ambient and sun (the sun only without shadows)
flat out vec3 vEmission;
out vec2 vUv;
#else
flat out vec4 vColor;     // lit (in shadow, with shadows), premultiplied when asked
#endif
#if defined(SHADOWS)
flat out vec3 vSun;       // what the sun adds where it is not shadowed
out vec3 vShadow;
#endif
#if defined(FOG_SMOOTH)
out float vFog;           // 0 before the fog begins, 1 where it hides everything
#elif defined(FOG_FLAT)
flat out float vFog;
#endif
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec4 base = aColor * aInstanceColor;
  vec3 light = vec3(1.0);
  vec3 sun = vec3(0.0);
#ifdef LIT
  // For a rotation-and-scale matrix M the inverse transpose is M divided by the squared scale
  // of each axis: no per-vertex matrix inverse.
  mat3 m = mat3(model);
  vec3 invScale2 = 1.0 / max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
  vec3 n = normalize(m * (aNormal * invScale2));
  float facing = max(dot(n, -uLightDirection), 0.0);
  light = uAmbient;
  sun = uLightColor * facing;
#ifndef SHADOWS
  light += sun;
#endif
#endif
#ifdef TEXTURE
  vColor = base;
  vLight = light;
  vEmission = aInstanceEmission.rgb;
  vUv = aUv;
#ifdef SHADOWS
  vSun = sun;
#endif
#else
  float premultiply = mix(1.0, base.a, uPremultiply);
  vColor = vec4((base.rgb * light + aInstanceEmission.rgb) * premultiply, base.a);
#ifdef SHADOWS
  vSun = base.rgb * sun * premultiply;
#endif
#endif
#if defined(FOG_SMOOTH) || defined(FOG_FLAT) || defined(FOG_IN_VERTEX)
  // Fog by depth along the view, which is linear across a triangle, so even the huge ground is
  // exact when the pixel clamps it.
  float fog = (dot(world.xyz - uCameraPosition, uCameraForward) - uFog.x) * uFog.y;
#endif
#if defined(FOG_IN_VERTEX)
  vColor.rgb = mix(vColor.rgb, uFogColor, clamp(fog, 0.0, 1.0));
#elif defined(FOG_SMOOTH) || defined(FOG_FLAT)
  vFog = fog;
#endif
#ifdef SHADOWS
  // The sun's projection is orthographic: shadow-map coordinates are linear across a face.
  vShadow = (uLightViewProjection * world).xyz * 0.5 + 0.5;
  // Surfaces that turn away from the sun need a larger bias against self-shadowing.
  vShadow.z -= mix(uShadowBias.y, uShadowBias.x, facing);
#endif
  gl_Position = uViewProjection * world;
}
)";
}

// The fog ladder repeats the one in MeshVertex and must change with it, or the two stages stop
// agreeing on vFog. Textured surfaces are lit here because the texel is known only now; untextured
// ones arrive lit and just gain the sun's share. For example, vColor 0.2, vSun 0.5 and a
// half-shadowed lit of 0.5 give 0.45. A shadow coordinate of 1.2 lies 0.7 from the centre, past
// the 0.5 limit, so it counts as fully lit.
const char* GlShaderSources::MeshFragment() {
  return R"(
#ifdef TEXTURE
flat in vec4 vColor;
flat in vec3 vLight;
flat in vec3 vEmission;
in vec2 vUv;
#else
flat in vec4 vColor;
#endif
#ifdef SHADOWS
flat in vec3 vSun;
in vec3 vShadow;
#endif
#if defined(FLAT_FOG) && !defined(SHADOWS) && !defined(TEXTURE)
#define FOG_IN_VERTEX
#elif defined(FLAT_FOG)
#define FOG_FLAT
#elif defined(FOG)
#define FOG_SMOOTH
#endif
#if defined(FOG_SMOOTH)
in float vFog;
#elif defined(FOG_FLAT)
flat in float vFog;
#endif
uniform float uCutoff;
uniform float uPremultiply;
uniform vec3 uFogColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
layout(location = 0) out vec4 fragColor;

void main() {
#ifdef SHADOWS
  // One filtered lookup compares the four nearest texels: soft enough edges at one tap's cost.
  float lit = texture(uShadowMap, vShadow);
  // Outside the map (or beyond its far side) nothing is shadowed.
  lit = all(lessThan(abs(vShadow - 0.5), vec3(0.5))) ? lit : 1.0;
#endif
#ifdef TEXTURE
  vec4 base = vColor * texture(uTexture, vUv);
#ifdef ALPHA_TEST
  if (base.a < uCutoff) discard;
#endif
#ifdef SHADOWS
  vec3 rgb = base.rgb * (vLight + vSun * lit) + vEmission;
#else
  vec3 rgb = base.rgb * vLight + vEmission;
#endif
  rgb *= mix(1.0, base.a, uPremultiply);
  float alpha = base.a;
#else
#ifdef ALPHA_TEST
  if (vColor.a < uCutoff) discard;
#endif
#ifdef SHADOWS
  vec3 rgb = vColor.rgb + vSun * lit;
#else
  vec3 rgb = vColor.rgb;
#endif
  float alpha = vColor.a;
#endif
#if defined(FOG_SMOOTH) || defined(FOG_FLAT)
  rgb = mix(rgb, uFogColor, clamp(vFog, 0.0, 1.0));
#endif
  fragColor = vec4(rgb, alpha);
}
)";
}

// Attribute locations match MeshVertex, so the same position and instance layout serves both. For
// shadows to line up, uViewProjection here must be the matrix that MeshVertex receives as
// uLightViewProjection.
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

// Depth is written without any fragment output, and a ShadowDepth target has no colour buffer to
// receive one.
const char* GlShaderSources::ShadowFragment() {
  return R"(
void main() {}
)";
}

// Positions arrive in world space, so there is no model matrix. vDepth is the distance along the
// camera's forward axis, the same measure the mesh fog uses.
const char* GlShaderSources::SpriteVertex() {
  return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
out vec4 vColor;
out vec2 vUv;
out float vDepth;
void main() {
  vColor = aColor;
  vUv = aUv;
  vDepth = dot(aPosition - uCameraPosition, uCameraForward);
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

// Fog is mixed in before premultiplying so that the fog colour is scaled by alpha as well: a fully
// fogged sprite with fog 0.8 and alpha 0.5 outputs 0.4 when uPremultiply is 1.
const char* GlShaderSources::SpriteFragment() {
  return R"(
in vec4 vColor;
in vec2 vUv;
in float vDepth;
uniform vec4 uColor;
uniform float uPremultiply;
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
  c.rgb = mix(c.rgb, uFogColor, clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0));
#endif
  c.rgb *= mix(1.0, c.a, uPremultiply);
  fragColor = c;
}
)";
}

// Uses the same attribute layout as SpriteVertex, but passes on no depth because the text shader
// applies no fog.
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

// If d changes by 0.04 per pixel, w is 0.03 and coverage rises from 0 at 0.47 to 1 at 0.53,
// passing 0.5 on the edge. The 1e-4 floor keeps the two smoothstep limits apart, since equal
// limits are undefined. Discarding empty pixels also keeps them from writing depth. The colour
// leaves unpremultiplied, with coverage only in alpha.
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

// Needs no vertex attributes, only a draw of three vertices: IDs 0, 1 and 2 give p = (0,0), (2,0)
// and (0,2), so vUv spans 0 to 1 across the viewport. The depth comes out as exactly 1, so against
// a buffer cleared to 1 a GL_LESS test would reject it while GL_LEQUAL passes.
const char* GlShaderSources::FullscreenVertex() {
  return R"(
out vec2 vUv;
void main() {
  // One triangle that covers the viewport: (-1,-1), (3,-1), (-1,3).
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  // On the far plane: the sky only fills what the scene left empty.
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";
}

// A rectangle cut by a straight horizon has at most five corners, hence the array size; a draw
// must not use more vertices than that. Corners are in normalised device coordinates. Both points
// are divided by w before subtracting, because unprojected points are homogeneous. The ray is left
// unnormalised, as normalising at the corners would break the linear interpolation.
const char* GlShaderSources::SkyVertex() {
  return R"(
uniform mat4 uInverseViewProjection;
// The part of the screen above the horizon, as a fan.
uniform vec2 uCorners[5];
out vec3 vRay;
void main() {
  vec2 p = uCorners[gl_VertexID];
  // The view ray under each corner, from the near plane to the far one: linear across the
  // screen, so interpolating it gives every pixel its own ray.
  vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  // On the far plane: the sky only fills what the scene left empty.
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

// up is the sine of the ray's angle above the horizon, and rays below it clamp to the horizon
// colour. The square root makes the blend leave the horizon quickly: up = 0.25 is already halfway
// to the zenith colour. The 1e-12 floor avoids dividing by zero.
const char* GlShaderSources::SkyFragment() {
  return R"(
in vec3 vRay;
uniform vec3 uHorizon;
uniform vec3 uZenith;
layout(location = 0) out vec4 fragColor;
void main() {
  float up = clamp(vRay.y * inversesqrt(max(dot(vRay, vRay), 1e-12)), 0.0, 1.0);
  fragColor = vec4(mix(uHorizon, uZenith, sqrt(up)), 1.0);
}
)";
}

// uOffset is in texture coordinates, and the result depends on linear filtering, which
// GlRenderTarget sets on its textures. A tap averages four texels equally only when it lands on a
// texel corner. Drawing at equal size, an offset of 1.5 texels does so and reads sixteen different
// texels; 0.5 also does, but the blocks overlap and cover just nine.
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

// Alpha is forced to 1, so whatever alpha the source texture gathered does not reach the
// destination.
const char* GlShaderSources::CopyFragment() {
  return R"(
in vec2 vUv;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(texture(uTexture, vUv).rgb, 1.0); }
)";
}

}  // namespace mr
