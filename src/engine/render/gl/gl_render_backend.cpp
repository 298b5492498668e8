/*
 * Draws one RenderFrame at a time with OpenGL. DrawFrame picks the sun, lets GlDrawPlan turn the
 * frame into ordered steps per camera, uploads the mesh instances and merged indices, fills the
 * shadow map if one is wanted, and then runs each camera's steps. The steps refer to the uploaded
 * data by offset, so the uploads must come before any camera draws. Shader programs are built per
 * feature variant and remember the serial of the camera whose uniforms they hold, while blending
 * and culling are tracked to skip repeated GL calls. Cameras with a blur draw into a target of
 * their own first, and multisampled frames are resolved into the screen at the end.
 */
#include "engine/render/gl/gl_render_backend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_draw_plan.h"
#include "engine/render/gl/gl_mesh_cache.h"
#include "engine/render/gl/gl_render_target.h"
#include "engine/render/gl/gl_shader.h"
#include "engine/render/gl/gl_shader_sources.h"
#include "engine/render/gl/gl_text_atlas.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/text_label.h"
#include "engine/render/texture.h"

namespace mr {
namespace {

// Bits that combine into an index into meshPrograms: LIT | TEXTURE | FOG is 1 + 2 + 8 = 11.
// MESH_VARIANTS is one past the largest combination, so it sizes the array and, less one, masks an
// index. A new bit has to double it.
enum MeshVariant : unsigned {
  LIT = 1,
  TEXTURE = 2,
  ALPHA_TEST = 4,
  FOG = 8,
  SHADOWS = 16,
  FLAT_FOG = 32,  // instead of FOG: one fog value per triangle, for small triangles
  MESH_VARIANTS = 64
};
/// A triangle gets one fog value when the fog changes less than this across it.
constexpr float FLAT_FOG_ERROR = 0.01f;
// The same scheme as MeshVariant: the bits index spritePrograms, and SPRITE_VARIANTS is the
// array's size.
enum SpriteVariant : unsigned { SPRITE_TEXTURE = 1, SPRITE_FOG = 2, SPRITE_VARIANTS = 4 };

/// Meshes and textures that no frame has drawn for this many frames give back their GPU memory.
constexpr long EVICT_AFTER_FRAMES = 600;
/// The blurred picture is worked on at a quarter of the camera's resolution.
constexpr int BLUR_DOWNSAMPLE = 4;

// One compiled mesh variant with its uniform locations. A location of -1 is skipped by the Uniform
// helpers, so the same loading code serves variants that lack fog, shadows or a texture.
struct MeshProgram {
  GlShader shader;
  GLint viewProjection = -1, lightViewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1, cutoff = -1,
        premultiply = -1, cameraPosition = -1, cameraForward = -1, fogColor = -1, fog = -1, shadowBias = -1,
        texture = -1, shadowMap = -1;
  // Drawn cameras get serials from 1 upwards, so -1 matches none of them and the first use loads
  // the uniforms.
  int cameraSerial = -1;  // which camera's uniforms are loaded
};

// The counterpart of MeshProgram for lines and particles. Texts have a program of their own.
struct SpriteProgram {
  GlShader shader;
  GLint viewProjection = -1, color = -1, premultiply = -1, cameraPosition = -1, cameraForward = -1, fogColor = -1,
        fog = -1, texture = -1;
  int cameraSerial = -1;
};

/// Vertices built on the CPU each frame: texts, lines and particles.
struct SpriteVertex {
  Vec3 position;
  Color color;
  // Attribute 2 reads two floats starting at u, so v has to stay directly behind it.
  float u = 0, v = 0;
};

/// What every draw of one camera shares.
struct CameraState {
  // Taken from Impl::cameraSerial. A program whose stored serial differs reloads its camera
  // uniforms.
  int serial = 0;
  Mat4 viewProjection;
  Vec3 position;
  // The camera's axes in world space. Particles are spread along right and up, and lines fall back
  // on right when they have no side of their own.
  Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  bool orthographic = false;
  bool fog = false;
  // True only when the shadow map was really filled this frame, so a program never samples an old
  // map.
  bool shadows = false;
  bool world = false;
};

// The frame's first directional light and the ambient colour, rebuilt by FindSun at the start of
// each frame.
struct SunState {
  bool present = false;
  Vec3 direction{0, -1, 0};  // the way the light travels
  Vec3 color;
  Vec3 ambient;
};

// Turns a material's numeric blend factor into the GL constant. The pair 5 and 10, for example,
// becomes SRC_ALPHA and ONE_MINUS_SRC_ALPHA, ordinary alpha blending. Numbers outside 0 to 10
// count as GL_ONE.
GLenum BlendFactor(int unityFactor) {
  switch (unityFactor) {
    case 0:
      return GL_ZERO;
    case 1:
      return GL_ONE;
    case 2:
      return GL_DST_COLOR;
    case 3:
      return GL_SRC_COLOR;
    case 4:
      return GL_ONE_MINUS_DST_COLOR;
    case 5:
      return GL_SRC_ALPHA;
    case 6:
      return GL_ONE_MINUS_SRC_COLOR;
    case 7:
      return GL_DST_ALPHA;
    case 8:
      return GL_ONE_MINUS_DST_ALPHA;
    case 9:
      return GL_SRC_ALPHA_SATURATE;
    case 10:
      return GL_ONE_MINUS_SRC_ALPHA;
    default:
      return GL_ONE;
  }
}

/// Blending and depth writing as a material asks for them.
struct BlendState {
  bool blend = false;
  GLenum src = GL_ONE, dst = GL_ZERO;
  bool depthWrite = true;
  bool premultiply = false;
  // Leaves out premultiply, which is a shader uniform and not GL state. ApplyBlend may therefore
  // skip its calls for two states that differ only there, and the draw methods set the uniform
  // themselves on each draw.
  bool operator==(const BlendState& o) const {
    return blend == o.blend && src == o.src && dst == o.dst && depthWrite == o.depthWrite;
  }
};

// Derives the state from the material's factors, depth flag and keyword. Without a material the
// result is opaque, or alpha blended without depth writes when spriteDefault is set.
BlendState BlendOf(const Material* material, bool spriteDefault) {
  BlendState s;
  if (!material) {
    if (spriteDefault) s = {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, false};
    return s;
  }
  int src = material->SrcBlend(), dst = material->DstBlend();
  s.depthWrite = material->ZWrite();
  s.premultiply = material->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
  // Factors 1 and 0 mean "source replaces destination", that is, opaque. Any other pair turns
  // blending on below and keeps the material's own depth flag.
  if (src == 1 && dst == 0) {
    // Sprites (lines, particles) blend by alpha unless their material says otherwise.
    if (spriteDefault || material->GetShader() == Shader::Sprite) {
      // Depth writes go off together with the switch to alpha blending, whatever ZWrite says; only
      // the premultiply flag survives from the material.
      s = {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, s.premultiply};
    }
    return s;
  }
  s.blend = true;
  s.src = BlendFactor(src);
  s.dst = BlendFactor(dst);
  return s;
}

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The Uniform overloads write to the program in use, so the program's Use() must come first.
// Negative locations are skipped.
void Uniform(GLint location, const Vec3& v) {
  if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}
void Uniform(GLint location, const Color& c) {
  if (location >= 0) glUniform4f(location, c.r, c.g, c.b, c.a);
}
// GL_FALSE hands the matrix over untransposed, so Mat4 has to store its elements column by column.
void Uniform(GLint location, const Mat4& m) {
  if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
}
void Uniform(GLint location, float x, float y) {
  if (location >= 0) glUniform2f(location, x, y);
}
void Uniform(GLint location, float x) {
  if (location >= 0) glUniform1f(location, x);
}
// Named apart from Uniform because an int passed there could convert to the float overload, and GL
// sets samplers through glUniform1i.
void UniformInt(GLint location, int x) {
  if (location >= 0) glUniform1i(location, x);
}

/// A view of the world that draws world objects: gets fog and shadows. The mini-map camera is
/// orthographic and the UI camera draws only the UI layer, so neither qualifies.
bool IsWorldCamera(const CameraView& view) {
  // A view without a camera is not a world view. DrawShadowMap relies on this when it dereferences
  // view.camera.
  return view.camera && !view.camera->Orthographic() && view.camera->DrawsLayer(Layers::DEFAULT);
}

}  // namespace

// All GL objects and per-frame state. The buffers and vertex arrays held here as plain GLuint are
// deleted by ~GlRenderBackend, so a new one needs a line there as well.
struct GlRenderBackend::Impl {
  Options options;
  // Indexed by variant bits and filled on demand by Mesh() and Sprite(). An empty slot means not
  // built yet.
  std::array<std::unique_ptr<MeshProgram>, MESH_VARIANTS> meshPrograms;
  std::array<std::unique_ptr<SpriteProgram>, SPRITE_VARIANTS> spritePrograms;
  GlShader shadowProgram, textProgram, skyProgram, blurProgram, copyProgram;
  GLint shadowViewProjection = -1, textViewProjection = -1, textTexture = -1;
  GlMeshCache meshes;
  GlTextureCache textures;
  GlTextAtlas atlas;
  // atlasReady says that the atlas has been tried, not that it has glyphs; PrepareAtlas checks the
  // glyph count separately.
  bool atlasReady = false, atlasWarned = false;
  // screenTarget stands in for the window when rendering offscreen. blurTarget takes a blurred
  // camera's picture at full size, while blurA and blurB are the reduced targets the blur passes
  // alternate between.
  GlRenderTarget screenTarget, shadowTarget, blurTarget, blurA, blurB;
  /// Where the cameras draw when edges are smoothed; resolved into the screen at the frame's end.
  GlRenderTarget msaaTarget;
  int msaaSamples = 0;  // asked for: 0 draws straight into the screen
  // The driver's limit, read in Init. Until then it is 0, and ClampSamples answers 0 for any
  // request.
  GLint maxSamples = 0;
  int msaaActive = 0;  // in the last frame
  /// The blurred picture kept for a camera whose BlurEffect keeps it (see CameraView::blurKeep).
  struct KeptBlur {
    // A target of its own, because blurA and blurB are overwritten by the next camera that blurs.
    GlRenderTarget target;
    const Camera* camera = nullptr;
    // The view's blurSerial when the picture was taken; a view with another serial gets a fresh
    // picture.
    uint32_t serial = 0;
    // The size of the camera's rectangle on the screen, not of the reduced target. DrawCamera
    // compares it with the current rectangle, so a resize takes a new picture.
    int width = 0, height = 0;
    // The last frame that made or showed the picture. ShowsKeptBlur accepts it only when it is at
    // most one frame old.
    long frame = -1;
  } keptBlur;
  // emptyVao has no attributes of its own. It is bound for draws whose vertices come from the
  // shader, since core GL does not draw without a vertex array.
  GLuint instanceBuffer = 0, spriteBuffer = 0, spriteVao = 0, emptyVao = 0;
  size_t instanceCapacity = 0, spriteCapacity = 0;
  GLuint mergedIndexBuffer = 0;  // the frame's merged static triangles
  size_t mergedIndexCapacity = 0;
  /// The placed vertices of combined draws (small meshes drawn together).
  GLuint combinedVao = 0, combinedVertexBuffer = 0, combinedIndexBuffer = 0;
  // Plain floats matching attributes 0 to 3 as BindCombined sets them up. Positions are already in
  // world space and colours already tinted.
  struct CombinedVertex {
    float position[3], normal[3], color[4], uv[2];
  };
  // Members and not locals, so that their storage is reused from one combined draw to the next.
  std::vector<CombinedVertex> combinedVertices;
  std::vector<uint32_t> combinedIndices;
  TexturePtr particleTexture;
  // Scratch shared by texts, lines and particles. Each clears it, fills it and draws it before the
  // next one starts, so nothing may be kept in it between draws.
  std::vector<SpriteVertex> sprites;
  // Counts calls of DrawFrame. It stamps cache use and the kept blur, and 0 tells CaptureFrame
  // that there is no picture yet.
  long frameNumber = 0;
  int cameraSerial = 0;  // counts every camera drawn, so programs know when their uniforms are stale
  uint32_t drawCalls = 0;
  /// Mesh instances that cast the sun's shadow this frame: into the shadow map, or as the
  /// stand-ins drawn when there is none.
  uint32_t shadowCasters = 0;
  bool shadowsAllowed = true, shadowsDrawn = false;
  // Written by DrawShadowMap together with the two biases; they are meaningful only while
  // shadowsDrawn is true.
  Mat4 lightViewProjection;
  int shadowMapSize = 1024;
  GlDrawPlan plan;
  float shadowBiasLit = 0, shadowBiasGrazing = 0;
  SunState sun;
  int targetWidth = 0, targetHeight = 0;
  // What GL was last told, so that ApplyBlend and SetCull can skip repeated calls. Code that
  // changes blending, the depth mask or culling directly has to reset blendKnown or cullKnown (-1
  // is unknown), or a later call may be skipped wrongly.
  BlendState currentBlend;
  bool blendKnown = false;
  int cullKnown = -1;
  bool shaderFailed = false;
  bool software = false;

  bool Init(std::string* error);
  // Limits a request to the driver's maximum and to 8, and turns 1 or less into 0, since one
  // sample smooths nothing. With a driver maximum of 4, a wish for 8 gives 4 and a wish for 1
  // gives 0.
  int ClampSamples(int wanted) const {
    int samples = std::clamp(wanted, 0, std::min(static_cast<int>(maxSamples), 8));
    return samples < 2 ? 0 : samples;
  }
  MeshProgram* Mesh(unsigned variant);
  SpriteProgram* Sprite(unsigned variant);
  void ApplyBlend(const BlendState& s);
  void SetCull(bool on);
  void BindScreen();
  void DrawFrame(const RenderFrame& frame);
  void FindSun(const RenderFrame& frame);
  void DrawShadowMap(const CameraView& view);
  void DrawCamera(const RenderFrame& frame, const GlCameraPlan& plan);
  void ClearCamera(const CameraView& view);
  void DrawSky(const CameraState& cam);
  // A non-null camPlan marks a combined step, whose parts are listed in that plan.
  void DrawMeshStep(const GlDrawStep& step, const CameraState& cam, const GlCameraPlan* camPlan = nullptr);
  // Returns the number of indices to draw; at 0 nothing was bound or uploaded.
  GLsizei BindCombined(const GlCameraPlan& camPlan, const GlDrawStep& step);
  void DrawTexts(const RenderFrame& frame, const GlCameraPlan& plan, const GlDrawStep& step, const CameraState& cam);
  void DrawLine(const LineDraw& line, const CameraState& cam);
  void DrawParticles(const ParticleDraw& particles, const CameraState& cam);
  void DrawSprites(GLenum mode, const Material* material, const TexturePtr& fallbackTexture, const CameraState& cam,
                   bool spriteBlend);
  void Blur(const CameraView& view, int x, int y, int w, int h);
  /// Whether the camera's view is the kept blurred picture (nothing of it needs drawing).
  bool ShowsKeptBlur(const CameraView& view) const;
  /// Puts the kept picture on the screen's rectangle.
  void CopyToScreen(GLuint texture, int x, int y, int w, int h);
  bool PrepareAtlas();
  void BindInstances(uint32_t firstInstance);
  /// Binds the mesh of a batch with its indices (the frame's, for a merged one).
  bool BindMesh(const DrawBatch& batch);
};

// Needs a current GL context and a non-null error. It stops at the first program that fails,
// before any buffer is made, so the ids stay 0 and the destructor has nothing of its own to
// delete.
bool GlRenderBackend::Impl::Init(std::string* error) {
  std::string defines;
  if (!shadowProgram.Build(options.gles, "", GlShaderSources::ShadowVertex(), GlShaderSources::ShadowFragment(),
                           error) ||
      !textProgram.Build(options.gles, "", GlShaderSources::TextVertex(), GlShaderSources::TextFragment(), error) ||
      !skyProgram.Build(options.gles, "", GlShaderSources::SkyVertex(), GlShaderSources::SkyFragment(), error) ||
      !blurProgram.Build(options.gles, "", GlShaderSources::FullscreenVertex(), GlShaderSources::BlurFragment(),
                         error) ||
      !copyProgram.Build(options.gles, "", GlShaderSources::FullscreenVertex(), GlShaderSources::CopyFragment(),
                         error)) {
    return false;
  }
  // The common variants are built now, so that a broken driver shows at start-up and the first
  // frames do not stall on compiles.
  for (unsigned v : {LIT | FLAT_FOG, LIT | FOG, LIT | FLAT_FOG | SHADOWS, LIT | FOG | SHADOWS, unsigned{LIT}, 0u}) {
    // Mesh() keeps what it builds, so DrawMeshStep later finds these variants ready. Variants with
    // a texture or an alpha test are compiled when first drawn.
    if (!Mesh(v)) {
      *error = "the mesh shader does not build";
      return false;
    }
  }
  shadowViewProjection = shadowProgram.Uniform("uViewProjection");
  textViewProjection = textProgram.Uniform("uViewProjection");
  textTexture = textProgram.Uniform("uTexture");

  glGenBuffers(1, &instanceBuffer);
  glGenBuffers(1, &spriteBuffer);
  glGenBuffers(1, &mergedIndexBuffer);
  // The vertex array records the sprite layout once. Later uploads refill the same spriteBuffer,
  // so the attribute pointers set here stay valid.
  glGenVertexArrays(1, &spriteVao);
  glBindVertexArray(spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
  const GLsizei stride = sizeof(SpriteVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(SpriteVertex, u)));
  glGenVertexArrays(1, &emptyVao);
  // Unbinds, so that later buffer and attribute calls cannot change the arrays just set up.
  glBindVertexArray(0);
  // A soft puff for particles without a texture of their own (dust, smoke).
  particleTexture = std::make_shared<Texture>("Puff", 32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Pixel centres mapped to -1..1: column 0 gives 0.5 / 16 - 1 = -0.969 and column 15 gives
      // -0.031.
      float dx = (static_cast<float>(x) + 0.5f) / 16.0f - 1.0f, dy = (static_cast<float>(y) + 0.5f) / 16.0f - 1.0f;
      // Opacity falls with the squared distance from the middle. At pixel (15, 15) fall is 0.998
      // and alpha about 0.996; in the corner the squares add up to 1.88, which is clamped to 0, so
      // the puff has no square outline.
      float fall = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
      particleTexture->SetPixel(x, y, Color(1, 1, 1, fall * fall));
    }
  }
  // The shadow map costs more fill than a software rasteriser has to spare at 60 frames a
  // second; hardware draws it. MIRAGE_SHADOWS=on or off decides instead.
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // A name given in the options wins over the driver's. glGetString can return null, which then
  // counts as an empty name, and so as hardware.
  std::string name = !options.rendererName.empty() ? options.rendererName : renderer ? renderer : "";
  software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
             name.find("SwiftShader") != std::string::npos;
  // Only the exact words "on" and "off" count. Any other value falls through to the automatic
  // choice.
  const char* choice = std::getenv("MIRAGE_SHADOWS");
  if (choice && std::string(choice) == "on") {
    shadowsAllowed = true;
  } else if (choice && std::string(choice) == "off") {
    shadowsAllowed = false;
  } else {
    shadowsAllowed = !software;
    if (software) Log::Info("software renderer: the sun's shadow map is off (MIRAGE_SHADOWS=on turns it on)");
  }
  // Smooth edges: 4 samples a pixel with a GPU. A software rasteriser would shade and store
  // every sample on the CPU, several milliseconds a frame it does not have, so its edges stay
  // as they are. MIRAGE_MSAA=0|2|4|8 decides instead.
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  int wanted = software ? 0 : 4;
  // An empty variable is ignored. atoi yields 0 for text that is no number, which turns smoothing
  // off.
  if (const char* choice = std::getenv("MIRAGE_MSAA"); choice && *choice) wanted = std::atoi(choice);
  // The wish may exceed what the driver can do: 16 on a driver with a maximum of 8 becomes 8.
  msaaSamples = ClampSamples(wanted);
  Log::Info(msaaSamples ? "smooth edges: " + std::to_string(msaaSamples) + "x multisampling"
                        : std::string("smooth edges: off") +
                              (software ? " on a software renderer (MIRAGE_MSAA=4 turns them on)" : ""));
  return true;
}

// Returns the program for a set of variant bits, compiling it with matching #defines on first use.
// A failed build returns null and stores nothing, so the next request tries again, and callers
// have to skip their draw. shaderFailed, shared with Sprite(), keeps the log to a single message.
MeshProgram* GlRenderBackend::Impl::Mesh(unsigned variant) {
  // Keeps the index within the array whatever bits come in.
  variant &= MESH_VARIANTS - 1;
  if (meshPrograms[variant]) return meshPrograms[variant].get();
  std::string defines;
  if (variant & LIT) defines += "#define LIT\n";
  if (variant & TEXTURE) defines += "#define TEXTURE\n";
  if (variant & ALPHA_TEST) defines += "#define ALPHA_TEST\n";
  if (variant & FOG) defines += "#define FOG\n";
  if (variant & SHADOWS) defines += "#define SHADOWS\n";
  if (variant & FLAT_FOG) defines += "#define FLAT_FOG\n";
  auto p = std::make_unique<MeshProgram>();
  std::string error;
  if (!p->shader.Build(options.gles, defines, GlShaderSources::MeshVertex(), GlShaderSources::MeshFragment(), &error)) {
    if (!shaderFailed) Log::Error("mesh shader: " + error);
    shaderFailed = true;
    return nullptr;
  }
  GlShader& s = p->shader;
  p->viewProjection = s.Uniform("uViewProjection");
  p->lightViewProjection = s.Uniform("uLightViewProjection");
  p->lightDirection = s.Uniform("uLightDirection");
  p->lightColor = s.Uniform("uLightColor");
  p->ambient = s.Uniform("uAmbient");
  p->cutoff = s.Uniform("uCutoff");
  p->premultiply = s.Uniform("uPremultiply");
  p->cameraPosition = s.Uniform("uCameraPosition");
  p->cameraForward = s.Uniform("uCameraForward");
  p->fogColor = s.Uniform("uFogColor");
  p->fog = s.Uniform("uFog");
  p->shadowBias = s.Uniform("uShadowBias");
  p->texture = s.Uniform("uTexture");
  p->shadowMap = s.Uniform("uShadowMap");
  // glUniform calls act on the program in use, so this has to precede the two sampler assignments.
  s.Use();
  // Texture units are fixed: 0 for the material's texture, 1 for the shadow map that DrawCamera
  // binds. Samplers keep their value in the program, so setting them once is enough.
  UniformInt(p->texture, 0);
  UniformInt(p->shadowMap, 1);
  meshPrograms[variant] = std::move(p);
  return meshPrograms[variant].get();
}

// Works as Mesh() does, for lines and particles: built on first use, null on failure, and the
// sampler tied to unit 0.
SpriteProgram* GlRenderBackend::Impl::Sprite(unsigned variant) {
  variant &= SPRITE_VARIANTS - 1;
  if (spritePrograms[variant]) return spritePrograms[variant].get();
  std::string defines;
  if (variant & SPRITE_TEXTURE) defines += "#define TEXTURE\n";
  if (variant & SPRITE_FOG) defines += "#define FOG\n";
  auto p = std::make_unique<SpriteProgram>();
  std::string error;
  if (!p->shader.Build(options.gles, defines, GlShaderSources::SpriteVertex(), GlShaderSources::SpriteFragment(),
                       &error)) {
    if (!shaderFailed) Log::Error("sprite shader: " + error);
    shaderFailed = true;
    return nullptr;
  }
  GlShader& s = p->shader;
  p->viewProjection = s.Uniform("uViewProjection");
  p->color = s.Uniform("uColor");
  p->premultiply = s.Uniform("uPremultiply");
  p->cameraPosition = s.Uniform("uCameraPosition");
  p->cameraForward = s.Uniform("uCameraForward");
  p->fogColor = s.Uniform("uFogColor");
  p->fog = s.Uniform("uFog");
  p->texture = s.Uniform("uTexture");
  s.Use();
  UniformInt(p->texture, 0);
  spritePrograms[variant] = std::move(p);
  return spritePrograms[variant].get();
}

// Sets blending and the depth mask together. Besides drawing, the methods here use it before
// clears, because glClear leaves the depth buffer alone while depth writes are off.
void GlRenderBackend::Impl::ApplyBlend(const BlendState& s) {
  if (blendKnown && s == currentBlend) return;
  if (s.blend) {
    glEnable(GL_BLEND);
    // While blending is off the factors have no effect, so they are not sent. Turning it on again
    // always differs from the stored state, and that sends them.
    glBlendFunc(s.src, s.dst);
  } else {
    glDisable(GL_BLEND);
  }
  glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
  currentBlend = s;
  blendKnown = true;
}

// Switches culling on or off only. Which side is culled is set by glCullFace, which DrawShadowMap
// changes and puts back.
void GlRenderBackend::Impl::SetCull(bool on) {
  if (cullKnown == (on ? 1 : 0)) return;
  if (on) {
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
  }
  cullKnown = on ? 1 : 0;
}

// Binds whatever stands for the screen in this frame. The multisampled target comes first even
// when offscreen, as DrawFrame resolves it into the final target at the end.
void GlRenderBackend::Impl::BindScreen() {
  if (msaaActive) {
    msaaTarget.Bind();
  } else if (options.offscreen) {
    screenTarget.Bind();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

// Takes the first directional light of the frame as the sun. Further directional lights and lights
// of other types are ignored here.
void GlRenderBackend::Impl::FindSun(const RenderFrame& frame) {
  sun = SunState{};
  sun.ambient = Rgb(frame.ambient);
  for (const FrameLight& light : frame.lights) {
    if (light.type != LightType::Directional) continue;
    sun.present = true;
    sun.direction = light.direction.Normalized();
    // A normalised direction has length 1, so a squared length below 0.5 means there was no usable
    // direction; the light then shines straight down.
    if (sun.direction.SqrMagnitude() < 0.5f) sun.direction = Vec3(0, -1, 0);
    sun.color = Rgb(light.color) * light.intensity;
    break;
  }
  // A scene with no light at all still shows its objects in their own colours.
  if (!sun.present && sun.ambient.SqrMagnitude() < 1e-6f) sun.ambient = Vec3(1, 1, 1);
}

// False means the mesh could not be bound, and callers skip the draw. On success the mesh's vertex
// array is current, which BindInstances depends on.
bool GlRenderBackend::Impl::BindMesh(const DrawBatch& batch) {
  if (!meshes.Bind(*batch.mesh, frameNumber)) return false;
  // A merged mesh has no indices of its own: the frame's pick its triangles in view.
  if (batch.merged) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mergedIndexBuffer);
  return true;
}

// Selects a step's instances by moving the attribute pointers to its first one, so the draw call
// itself can count from 0. The pointers are stored in the bound vertex array, so the mesh has to
// be bound first. A matrix attribute takes four locations, one per column; colour and emission
// follow as the fifth and sixth.
void GlRenderBackend::Impl::BindInstances(uint32_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const GLsizei stride = sizeof(GlInstance);
  size_t base = static_cast<size_t>(firstInstance) * sizeof(GlInstance);
  for (GLuint c = 0; c < 4; ++c) {
    glVertexAttribPointer(GlMeshCache::INSTANCE_ATTRIBUTE + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(GlInstance, model) + c * 4 * sizeof(float)));
  }
  glVertexAttribPointer(GlMeshCache::INSTANCE_ATTRIBUTE + 4, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(GlInstance, color)));
  glVertexAttribPointer(GlMeshCache::INSTANCE_ATTRIBUTE + 5, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(GlInstance, emission)));
}

// Fits an orthographic light camera around the part of the view that gets shadows, then draws the
// plan's shadow steps into the depth map. The view must have a perspective camera, which
// IsWorldCamera ensures in DrawFrame. FindSun must have run before.
void GlRenderBackend::Impl::DrawShadowMap(const CameraView& view) {
  const Camera& camera = *view.camera;
  const RenderSettings& settings = RenderSettings::Current();
  // The slice of the view frustum the shadows cover, wrapped in a sphere: its size does not
  // change as the camera turns, so shadow edges do not crawl.
  float nearZ = camera.NearClipPlane();
  // Shadows end at the shadow distance even if the camera sees further; a shorter slice gives
  // finer texels.
  float farZ = std::min(camera.FarClipPlane(), settings.shadowDistance);
  float tanHalf = std::tan(camera.FieldOfView() * 0.5f * DEG_TO_RAD);
  float aspect = camera.Aspect() > 0 ? camera.Aspect() : 1.0f;
  Mat4 toWorld = view.view.InverseAffine();
  Vec3 corners[8];
  int k = 0;
  for (float z : {nearZ, farZ}) {
    // Half height and half width of the view at depth z. With a field of view of 60 degrees
    // tanHalf is 0.577, so at z = 10 h is 5.77.
    float h = z * tanHalf, w = h * aspect;
    for (float sx : {-1.0f, 1.0f}) {
      for (float sy : {-1.0f, 1.0f})
        corners[k++] = toWorld.MultiplyPoint(Vec3(sx * w, sy * h, z));
    }
  }
  Vec3 centre;
  for (const Vec3& c : corners)
    centre += c;
  centre = centre / 8.0f;
  float radius = 0;
  for (const Vec3& c : corners)
    radius = std::max(radius, Vec3::Distance(c, centre));
  // Rounding up absorbs the tiny differences that floating point leaves between frames. Without it
  // the texel size would waver and the snapping below would not hold the map still.
  radius = std::ceil(radius);

  Vec3 dir = sun.direction;
  // With the sun almost vertical the usual up vector is nearly parallel to the light and gives no
  // stable rotation, so z serves instead.
  Vec3 upHint = std::fabs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Quat rotation = Quat::LookRotation(dir, upHint);
  // Snap the centre to whole shadow-map texels in the light's frame.
  shadowMapSize = std::clamp(settings.shadowMapSize, 256, 4096);
  // World size of one texel: a radius of 64 on a map of 1024 gives 0.125.
  float texel = 2.0f * radius / static_cast<float>(shadowMapSize);
  Quat inverse = rotation.Inverse();
  Vec3 local = inverse * centre;
  // With texels of 0.125, x = 10.3 becomes 82 texels, that is 10.25. The map then moves in whole
  // texels as the camera moves, and shadow edges do not shimmer. Depth along the light needs no
  // snapping.
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  centre = rotation * local;
  // The light's camera stands 150 units further back than the sphere reaches, so that things
  // outside the covered slice but between it and the sun still cast shadows into it. With a radius
  // of 50 it stands 200 back and sees 400 deep.
  float depthRange = radius + 150.0f;
  Mat4 lightView = Mat4::TRS(centre - dir * depthRange, rotation, Vec3(1, 1, 1)).InverseAffine();
  Mat4 lightProjection = Mat4::Orthographic(radius, 1.0f, 0.5f, 2.0f * depthRange);
  lightViewProjection = lightProjection * lightView;
  // The distance between the near and far planes. Orthographic depth is linear, so dividing a
  // world distance by this turns it into a depth-map value: with a radius of 50 the span is 399.5,
  // and 0.03 becomes about 0.000075.
  float depthSpan = 2.0f * depthRange - 0.5f;
  shadowBiasLit = 0.03f / depthSpan;
  shadowBiasGrazing = 0.12f / depthSpan;

  if (!shadowTarget.Ensure(GlRenderTarget::Kind::ShadowDepth, shadowMapSize, shadowMapSize)) return;
  shadowTarget.Bind();
  glViewport(0, 0, shadowMapSize, shadowMapSize);
  // Both the clear and the draws would otherwise be cut to a scissor box left from before.
  glDisable(GL_SCISSOR_TEST);
  // Turns depth writes on, which the clear below needs as much as the draws do.
  ApplyBlend(BlendState{});
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the light, more on slanted faces, against surfaces
  // shadowing themselves.
  glPolygonOffset(1.5f, 3.0f);
  // Only the faces turned away from the sun go into the map: closed shapes cast the same
  // shadow, flat ground (which only receives) costs nothing, and lit faces do not shadow
  // themselves.
  SetCull(true);
  // Put back to GL_BACK after the loop, because SetCull does not track which side is culled. An
  // early return in between would leave the cameras drawing back faces.
  glCullFace(GL_FRONT);
  shadowProgram.Use();
  Uniform(shadowViewProjection, lightViewProjection);
  for (const GlDrawStep& step : plan.ShadowSteps()) {
    const DrawBatch& batch = *step.batch;
    if (!BindMesh(batch)) continue;
    BindInstances(step.first);
    auto [start, count] = batch.Indices();
    // The index offset is in bytes: start times 4 for 32-bit indices.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<size_t>(start) * 4),
                            static_cast<GLsizei>(step.count));
    ++drawCalls;
    // Merged batches are drawn but left out of the caster count.
    if (!batch.merged) shadowCasters += step.count;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  shadowsDrawn = true;
}

// Draws the part of the view that shows sky as one polygon, with the depth test still on and depth
// writes off, so it fills only what the opaque things left open.
void GlRenderBackend::Impl::DrawSky(const CameraState& cam) {
  const RenderSettings& settings = RenderSettings::Current();
  ApplyBlend(BlendState{false, GL_ONE, GL_ZERO, false, false});
  SetCull(false);
  // Below the horizon the camera's clear colour (the horizon's) is left where nothing stands.
  Mat4 inverse = cam.viewProjection.Inverse();
  GlSkyArea area = GlDrawPlan::SkyArea(inverse);
  // Fewer than three corners make no area: no sky is in view.
  if (area.count < 3) return;
  float corners[2 * GlSkyArea::MAX_CORNERS];
  for (int i = 0; i < area.count; ++i) {
    corners[2 * i] = area.x[i];
    corners[2 * i + 1] = area.y[i];
  }
  skyProgram.Use();
  Uniform(skyProgram.Uniform("uInverseViewProjection"), inverse);
  glUniform2fv(skyProgram.Uniform("uCorners"), area.count, corners);
  Uniform(skyProgram.Uniform("uHorizon"), Rgb(settings.fogColor));
  Uniform(skyProgram.Uniform("uZenith"), Rgb(settings.skyColor));
  // The corners travel as a uniform array, so no vertex buffer is needed. A fan covers the polygon
  // from its first corner.
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLE_FAN, 0, area.count);
  ++drawCalls;
}

// Expects the target bound, the scissor box set and depth writes on. glClear ignores the viewport,
// so it is the scissor that keeps a camera with a small rectangle from wiping its neighbours.
void GlRenderBackend::Impl::ClearCamera(const CameraView& view) {
  switch (view.clearFlags) {
    case CameraClearFlags::SolidColor:
      glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    case CameraClearFlags::Skybox: {
      // The horizon's colour; the sky above it is drawn after the opaque things, where they left
      // the far depth.
      const Color& horizon = RenderSettings::Current().fogColor;
      glClearColor(horizon.r, horizon.g, horizon.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
}

// Runs one camera's plan: works out its rectangle, chooses between the kept blur, the blur target
// and the screen, clears, and executes the steps in the plan's order.
void GlRenderBackend::Impl::DrawCamera(const RenderFrame& frame, const GlCameraPlan& camPlan) {
  const CameraView& view = *camPlan.view;
  CameraState cam;
  // A fresh serial makes each program reload the camera uniforms at its first use below, even if
  // the same camera is drawn twice in a frame.
  cam.serial = ++cameraSerial;
  cam.viewProjection = view.projection * view.view;
  cam.position = view.position;
  // The rows of the view matrix's rotation are the camera's axes in world space; normalising
  // removes any scale.
  cam.right = Vec3(view.view(0, 0), view.view(0, 1), view.view(0, 2)).Normalized();
  cam.up = Vec3(view.view(1, 0), view.view(1, 1), view.view(1, 2)).Normalized();
  cam.forward = Vec3(view.view(2, 0), view.view(2, 1), view.view(2, 2)).Normalized();
  cam.orthographic = view.camera && view.camera->Orthographic();
  cam.fog = RenderSettings::Current().fog && IsWorldCamera(view);
  cam.shadows = shadowsDrawn && IsWorldCamera(view);
  cam.world = IsWorldCamera(view);

  int x = static_cast<int>(std::lround(view.pixelRect.x));
  int y = static_cast<int>(std::lround(view.pixelRect.y));
  int w = static_cast<int>(std::lround(view.pixelRect.width));
  int h = static_cast<int>(std::lround(view.pixelRect.height));
  x = std::clamp(x, 0, targetWidth);
  y = std::clamp(y, 0, targetHeight);
  // Trims the rectangle at the target's edge: on a target 1280 wide, x = 1000 with a width of 400
  // leaves 280.
  w = std::min(w, targetWidth - x);
  h = std::min(h, targetHeight - y);
  if (w <= 0 || h <= 0) return;

  if (ShowsKeptBlur(view) && keptBlur.width == w && keptBlur.height == h) {
    CopyToScreen(keptBlur.target.Texture(), x, y, w, h);
    // Showing the picture renews its stamp, which keeps it valid for the next frame.
    keptBlur.frame = frameNumber;
    return;
  }
  // If the blur target cannot be made, the camera is drawn straight to the screen, without blur.
  bool blur = view.blur && blurTarget.Ensure(GlRenderTarget::Kind::ColorDepth, w, h);
  if (blur) {
    blurTarget.Bind();
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    // A camera that clears only depth, or nothing, would otherwise show what an earlier blur left
    // in this shared target.
    if (view.clearFlags != CameraClearFlags::SolidColor && view.clearFlags != CameraClearFlags::Skybox) {
      const Color& fog = RenderSettings::Current().fogColor;
      glClearColor(fog.r, fog.g, fog.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
  } else {
    BindScreen();
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
  }
  glEnable(GL_DEPTH_TEST);
  // With LESS, geometry at exactly the cleared far depth would be rejected; LEQUAL lets the sky
  // through there.
  glDepthFunc(GL_LEQUAL);
  // Forces the next ApplyBlend to send its state. The clear that follows only reaches the depth
  // buffer with depth writes on.
  blendKnown = false;
  ApplyBlend(BlendState{});
  ClearCamera(view);

  if (cam.shadows) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTarget.Texture());
    // Back to unit 0, because the draw methods bind their textures without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
  }
  for (const GlDrawStep& step : camPlan.steps) {
    switch (step.kind) {
      case GlStepKind::Mesh:
        DrawMeshStep(step, cam);
        break;
      // A combined step is drawn by the same method; the extra plan gives it access to the parts.
      case GlStepKind::Combined:
        DrawMeshStep(step, cam, &camPlan);
        break;
      case GlStepKind::Sky:
        DrawSky(cam);
        break;
      case GlStepKind::Text:
        DrawTexts(frame, camPlan, step, cam);
        break;
      case GlStepKind::Line:
        DrawLine(frame.lines[step.first], cam);
        break;
      case GlStepKind::Particles:
        DrawParticles(frame.particles[step.first], cam);
        break;
    }
  }
  glDisable(GL_SCISSOR_TEST);
  // Only now is the picture complete. Blur also copies it to the camera's place on the screen.
  if (blur) Blur(view, x, y, w, h);
}

// Draws one step of instances of a mesh: picks the cheapest shader variant that shows the material
// correctly, loads the camera's uniforms if the program holds another camera's, sets the
// material's state, then binds the geometry and draws.
void GlRenderBackend::Impl::DrawMeshStep(const GlDrawStep& step, const CameraState& cam, const GlCameraPlan* camPlan) {
  const DrawBatch& batch = *step.batch;
  const Material* m = batch.material;
  if (m->IsKeywordEnabled(Material::SHADOW_STAND_IN)) {
    // The cheap shadow of a renderer without the sun's shadow map, on the world's cameras only.
    if (shadowsDrawn || !cam.world) return;
    shadowCasters += step.count;
  }
  GLuint texture = 0;
  // If the cache returns 0, the mesh is drawn as an untextured one.
  if (m->GetTexture()) texture = textures.Get(*m->GetTexture(), frameNumber);
  bool alphaTest = m->IsKeywordEnabled("_ALPHATEST_ON");
  unsigned variant = 0;
  if (m->GetShader() == Shader::Standard) variant |= LIT;
  if (texture) variant |= TEXTURE;
  if (alphaTest) variant |= ALPHA_TEST;
  // What lies wholly before the fog begins needs none; small triangles take one fog value.
  const RenderSettings& settings = RenderSettings::Current();
  if (cam.fog && step.farthest > settings.fogStart) {
    // How much the fog changes per world unit. Fog from 50 to 250 gives 0.005, so a triangle 1.5
    // units across varies by 0.0075 and may take one value, while one of 4 units varies by 0.02
    // and may not. The lower limit avoids dividing by zero when both distances are equal.
    float perUnit = 1.0f / std::max(settings.fogEnd - settings.fogStart, 1e-3f);
    // A merged batch brings its own largest triangle. Otherwise the mesh's is scaled by the
    // largest scale among the step's instances.
    float largest = batch.merged ? batch.largestTriangle : batch.mesh->LargestTriangle() * step.largestScale;
    bool flat = !texture && largest * perUnit <= FLAT_FOG_ERROR;
    variant |= flat ? FLAT_FOG : FOG;
  }
  // Unlit materials have no sunlight to take away, so they never pay for the shadow lookup.
  if (cam.shadows && (variant & LIT)) variant |= SHADOWS;
  MeshProgram* p = Mesh(variant);
  if (!p) return;
  p->shader.Use();
  // Uniforms stay in a program between draws, so the values shared by the whole camera are loaded
  // once per program and camera.
  if (p->cameraSerial != cam.serial) {
    p->cameraSerial = cam.serial;
    Uniform(p->viewProjection, cam.viewProjection);
    Uniform(p->cameraPosition, cam.position);
    Uniform(p->cameraForward, cam.forward);
    Uniform(p->lightDirection, sun.direction);
    Uniform(p->lightColor, sun.present ? sun.color : Vec3());
    Uniform(p->ambient, sun.ambient);
    Uniform(p->fogColor, Rgb(settings.fogColor));
    float range = std::max(settings.fogEnd - settings.fogStart, 1e-3f);
    Uniform(p->fog, settings.fogStart, 1.0f / range);
    if (variant & SHADOWS) {
      Uniform(p->lightViewProjection, lightViewProjection);
      Uniform(p->shadowBias, shadowBiasLit, shadowBiasGrazing);
    }
  }
  BlendState blend = BlendOf(m, false);
  ApplyBlend(blend);
  SetCull(true);
  if (alphaTest) {
    float cutoff = m->GetFloat("_Cutoff");
    // A cutoff of zero or less would let everything through, so 0.5 is used instead. It depends on
    // the material and is therefore set on each draw, not once per camera.
    Uniform(p->cutoff, cutoff > 0 ? cutoff : 0.5f);
  }
  Uniform(p->premultiply, blend.premultiply ? 1.0f : 0.0f);
  if (texture) glBindTexture(GL_TEXTURE_2D, texture);
  if (camPlan) {
    GLsizei indices = BindCombined(*camPlan, step);
    if (indices == 0) return;
    BindInstances(step.first);
    // The vertices of all parts are already placed, so this is a single instance, with its
    // attributes read from step.first. The indices start at the beginning of the buffer, hence the
    // null offset.
    glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr, 1);
    ++drawCalls;
    return;
  }
  // The order matters: BindMesh makes the mesh's vertex array current, and BindInstances then
  // writes its pointers into it.
  if (!BindMesh(batch)) return;
  BindInstances(step.first);
  auto [start, count] = batch.Indices();
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                          reinterpret_cast<const void*>(static_cast<size_t>(start) * 4),
                          static_cast<GLsizei>(step.count));
  ++drawCalls;
}

// Copies each instance of the step's parts into one vertex and index list, placed and tinted on
// the CPU, and uploads both. Many small meshes then cost one draw call. It leaves combinedVao
// bound for BindInstances.
GLsizei GlRenderBackend::Impl::BindCombined(const GlCameraPlan& camPlan, const GlDrawStep& step) {
  // The mesh cache stores colours as bytes: the same rounding here keeps the colours exact.
  auto byte = [](float v) { return std::floor(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f) / 255.0f; };
  combinedVertices.clear();
  combinedIndices.clear();
  const auto& instances = plan.Instances();
  for (uint32_t p = step.parts; p < step.parts + step.partCount && p < camPlan.parts.size(); ++p) {
    const GlDrawStep& part = camPlan.parts[p];
    // Written as mr::Mesh because inside Impl the plain name means the method Mesh().
    const mr::Mesh& mesh = *part.batch->mesh;
    auto [start, count] = part.batch->Indices();
    for (uint32_t k = part.first; k < part.first + part.count; ++k) {
      const Mat4& model = instances[k].model;
      const Color& tint = instances[k].color;
      // Each copy's indices are shifted by the vertices already in the list: in the second copy of
      // a 24-vertex mesh, index 5 becomes 29. All of the mesh's vertices are copied, even if the
      // batch uses only part of its indices.
      auto base = static_cast<uint32_t>(combinedVertices.size());
      for (const Vertex& v : mesh.Vertices()) {
        Vec3 at = model.MultiplyPoint(v.position);
        combinedVertices.push_back(
            {{at.x, at.y, at.z},
             {v.normal.x, v.normal.y, v.normal.z},
             {byte(v.color.r) * tint.r, byte(v.color.g) * tint.g, byte(v.color.b) * tint.b, byte(v.color.a) * tint.a},
             {v.u, v.v}});
      }
      for (uint32_t i = start; i < start + count && i < mesh.Indices().size(); ++i)
        combinedIndices.push_back(base + mesh.Indices()[i]);
    }
  }
  if (combinedIndices.empty()) return 0;
  // Set up on first use. The vertex array remembers the layout, the divisors and the index buffer,
  // so later calls only bind it.
  if (!combinedVao) {
    glGenVertexArrays(1, &combinedVao);
    glGenBuffers(1, &combinedVertexBuffer);
    glGenBuffers(1, &combinedIndexBuffer);
    glBindVertexArray(combinedVao);
    glBindBuffer(GL_ARRAY_BUFFER, combinedVertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, combinedIndexBuffer);
    const GLsizei stride = sizeof(CombinedVertex);
    auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(CombinedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(CombinedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(CombinedVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(CombinedVertex, uv)));
    for (GLuint i = 0; i < 6; ++i) {
      glEnableVertexAttribArray(GlMeshCache::INSTANCE_ATTRIBUTE + i);
      // A divisor of 1 moves these attributes on per instance and not per vertex, so every vertex
      // of the draw reads the same instance.
      glVertexAttribDivisor(GlMeshCache::INSTANCE_ATTRIBUTE + i, 1);
    }
  }
  glBindVertexArray(combinedVao);
  // The vertex array does not store the GL_ARRAY_BUFFER binding, so it is made again before the
  // upload. The element buffer comes back with the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, combinedVertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(combinedVertices.size() * sizeof(CombinedVertex)),
               combinedVertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(combinedIndices.size() * sizeof(uint32_t)),
               combinedIndices.data(), GL_STREAM_DRAW);
  return static_cast<GLsizei>(combinedIndices.size());
}

// Fills the atlas from the default glyphs on the first call. Later calls only report whether there
// are any, so a missing font is warned about once and texts are skipped from then on.
bool GlRenderBackend::Impl::PrepareAtlas() {
  if (atlasReady) return atlas.GlyphCount() > 0;
  atlasReady = true;
  atlas.Use(GlyphAtlas::Default());
  if (atlas.GlyphCount() == 0) {
    if (!atlasWarned) Log::Warning("no font to draw text with: labels are not shown");
    atlasWarned = true;
    return false;
  }
  return true;
}

// Draws a run of labels in one call, as two triangles per glyph. It goes over the labels twice:
// first to get the characters into the atlas, then to read their final places.
void GlRenderBackend::Impl::DrawTexts(const RenderFrame& frame, const GlCameraPlan& camPlan, const GlDrawStep& step,
                                      const CameraState& cam) {
  if (!PrepareAtlas()) return;
  Font& font = Font::Default();
  // Characters new to the atlas first: adding one may grow it, which moves every glyph's place.
  for (uint32_t c = step.first; c < step.first + step.count; ++c) {
    // step.first counts into the plan's list of texts, which in turn holds indices into
    // frame.texts.
    const TextDraw& text = frame.texts[camPlan.texts[c]];
    if (!text.label) continue;
    for (const TextGlyph& g : text.label->Glyphs())
      atlas.FindOrAdd(g.codepoint, font);
  }
  sprites.clear();
  for (uint32_t c = step.first; c < step.first + step.count; ++c) {
    const TextDraw& text = frame.texts[camPlan.texts[c]];
    if (!text.label) continue;
    const float size = text.label->FontSize();
    const Mat4& model = text.model;
    for (const TextGlyph& g : text.label->Glyphs()) {
      const AtlasGlyph* a = atlas.Find(g.codepoint);
      // Characters without a glyph, or with an empty cell, draw nothing.
      if (!a || a->u1 <= a->u0) continue;
      // The label places the font's own glyph box; the atlas cell is that box widened by the
      // distance field's margin, so place it from the pen position.
      GlyphBox box = font.Box(g.codepoint);
      // With size 10, a font box starting at 0.1 and a glyph placed at 21, the pen is at 20. An
      // atlas box starting at 0.05 then begins at 20.5, half a unit further out for the margin.
      float penX = g.x0 - box.x0 * size, penY = g.y0 - box.y0 * size;
      float x0 = penX + a->box.x0 * size, x1 = penX + a->box.x1 * size;
      float y0 = penY + a->box.y0 * size, y1 = penY + a->box.y1 * size;
      Color color = text.color * g.color;
      // The bottom corners take v1 and the top ones v0, because v grows downwards in the atlas.
      SpriteVertex bl{model.MultiplyPoint(Vec3(x0, y0, 0)), color, a->u0, a->v1};
      SpriteVertex br{model.MultiplyPoint(Vec3(x1, y0, 0)), color, a->u1, a->v1};
      SpriteVertex tl{model.MultiplyPoint(Vec3(x0, y1, 0)), color, a->u0, a->v0};
      SpriteVertex tr{model.MultiplyPoint(Vec3(x1, y1, 0)), color, a->u1, a->v0};
      sprites.insert(sprites.end(), {bl, tl, tr, bl, tr, br});
    }
  }
  if (sprites.empty()) return;
  // Glyph quads overlap at their margins; without depth writes one does not cut into the next.
  ApplyBlend(BlendState{true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, false});
  SetCull(false);
  textProgram.Use();
  // textProgram keeps no camera serial, so its matrix is loaded on each draw.
  Uniform(textViewProjection, cam.viewProjection);
  glBindTexture(GL_TEXTURE_2D, atlas.Texture());
  glBindVertexArray(spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteVertex)), sprites.data(),
               GL_STREAM_DRAW);
  // Labels often lie on the very plane of their panel: pull them forward in depth.
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values move the glyphs towards the viewer. The offset is switched off again right
  // after the draw, as it would shift other geometry too.
  glPolygonOffset(-1.0f, -4.0f);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sprites.size()));
  glDisable(GL_POLYGON_OFFSET_FILL);
  ++drawCalls;
}

// Uploads the vertices gathered in sprites and draws them in the given mode. The material's
// texture comes first, the fallback is used only when the material has none, and without either
// the untextured variant draws plain colours.
void GlRenderBackend::Impl::DrawSprites(GLenum mode, const Material* material, const TexturePtr& fallbackTexture,
                                        const CameraState& cam, bool spriteBlend) {
  if (sprites.empty()) return;
  GLuint texture = 0;
  if (material && material->GetTexture()) {
    texture = textures.Get(*material->GetTexture(), frameNumber);
  } else if (fallbackTexture) {
    texture = textures.Get(*fallbackTexture, frameNumber);
  }
  unsigned variant = (texture ? SPRITE_TEXTURE : 0u) | (cam.fog ? SPRITE_FOG : 0u);
  SpriteProgram* p = Sprite(variant);
  if (!p) return;
  p->shader.Use();
  if (p->cameraSerial != cam.serial) {
    const RenderSettings& settings = RenderSettings::Current();
    p->cameraSerial = cam.serial;
    Uniform(p->viewProjection, cam.viewProjection);
    Uniform(p->cameraPosition, cam.position);
    Uniform(p->cameraForward, cam.forward);
    Uniform(p->fogColor, Rgb(settings.fogColor));
    float range = std::max(settings.fogEnd - settings.fogStart, 1e-3f);
    Uniform(p->fog, settings.fogStart, 1.0f / range);
  }
  BlendState blend = BlendOf(material, spriteBlend);
  ApplyBlend(blend);
  // Ribbons and particles are flat and may be seen from either side.
  SetCull(false);
  Uniform(p->color, material ? material->GetColor() : Color::White());
  Uniform(p->premultiply, blend.premultiply ? 1.0f : 0.0f);
  if (texture) glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
  // Replacing the whole store on each draw lets the driver hand out new memory, so it need not
  // wait for an earlier draw that still reads the old vertices.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteVertex)), sprites.data(),
               GL_STREAM_DRAW);
  glDrawArrays(mode, 0, static_cast<GLsizei>(sprites.size()));
  ++drawCalls;
}

// Turns a polyline into a ribbon that faces the camera: two vertices per point, pushed apart
// sideways and joined as a triangle strip. Fewer than two points draw nothing.
void GlRenderBackend::Impl::DrawLine(const LineDraw& line, const CameraState& cam) {
  const std::vector<Vec3>& pts = line.points;
  if (pts.size() < 2) return;
  // Arc length along the line, for widths and colours that change from start to end.
  std::vector<float> along(pts.size(), 0.0f);
  for (size_t i = 1; i < pts.size(); ++i)
    along[i] = along[i - 1] + Vec3::Distance(pts[i - 1], pts[i]);
  // When all points coincide the length is 0; dividing by 1 instead makes every t 0.
  float total = along.back() > 0 ? along.back() : 1.0f;
  sprites.clear();
  Vec3 lastSide(0, 0, 0);
  for (size_t i = 0; i < pts.size(); ++i) {
    // Inner points take the direction between their two neighbours, which smooths the bends; the
    // end points use the one neighbour they have.
    Vec3 prev = pts[i > 0 ? i - 1 : i], next = pts[i + 1 < pts.size() ? i + 1 : i];
    Vec3 tangent = (next - prev).Normalized();
    // An orthographic camera looks the same way everywhere, so the direction does not depend on
    // the point.
    Vec3 toCamera = cam.orthographic ? -cam.forward : (cam.position - pts[i]).Normalized();
    Vec3 side = Vec3::Cross(tangent, toCamera).Normalized();
    // The cross product vanishes where the line runs straight at the camera or points coincide.
    // The previous side is reused there, so that the ribbon does not twist, or the camera's right
    // if there is none yet.
    if (side.SqrMagnitude() < 0.5f) side = lastSide.SqrMagnitude() > 0.5f ? lastSide : cam.right;
    lastSide = side;
    // The share of the length covered: points at lengths 0, 3 and 10 get t = 0, 0.3 and 1. Width,
    // colour and the texture's u all follow it.
    float t = along[i] / total;
    float half = Lerp(line.startWidth, line.endWidth, t) * 0.5f;
    Color color = Color::Lerp(line.startColor, line.endColor, t);
    sprites.push_back({pts[i] - side * half, color, t, 0});
    sprites.push_back({pts[i] + side * half, color, t, 1});
  }
  DrawSprites(GL_TRIANGLE_STRIP, line.material, nullptr, cam, true);
}

// Builds a square of two triangles per particle, spanned by the camera's right and up axes so that
// it faces the view.
void GlRenderBackend::Impl::DrawParticles(const ParticleDraw& draw, const CameraState& cam) {
  if (!draw.system) return;
  sprites.clear();
  const auto& particles = draw.system->Particles();
  sprites.reserve(particles.size() * 6);
  for (const Particle& p : particles) {
    float half = draw.system->ParticleSize(p) * 0.5f;
    Color color = draw.system->ParticleColor(p);
    Vec3 r = cam.right * half, u = cam.up * half;
    SpriteVertex bl{p.position - r - u, color, 0, 0};
    SpriteVertex br{p.position + r - u, color, 1, 0};
    SpriteVertex tl{p.position - r + u, color, 0, 1};
    SpriteVertex tr{p.position + r + u, color, 1, 1};
    sprites.insert(sprites.end(), {bl, tl, tr, bl, tr, br});
  }
  // The draw's own material wins over the system's. If both are null, DrawSprites uses white and
  // the soft puff.
  const Material* material = draw.material ? draw.material : draw.system->material.get();
  DrawSprites(GL_TRIANGLES, material, particleTexture, cam, true);
}

// Shrinks the picture in blurTarget, blurs it back and forth between two small targets, keeps a
// copy if the view asks for it, and stretches the result over the camera's rectangle.
void GlRenderBackend::Impl::Blur(const CameraView& view, int x, int y, int w, int h) {
  // A view of 1280x720 is blurred at 320x180. At least one pixel is left on each side, however
  // small the view.
  int bw = std::max(1, w / BLUR_DOWNSAMPLE), bh = std::max(1, h / BLUR_DOWNSAMPLE);
  if (!blurA.Ensure(GlRenderTarget::Kind::Color, bw, bh) || !blurB.Ensure(GlRenderTarget::Kind::Color, bw, bh)) return;
  ApplyBlend(BlendState{false, GL_ONE, GL_ZERO, false, false});
  glDisable(GL_DEPTH_TEST);
  SetCull(false);
  glBindVertexArray(emptyVao);
  // Downsample, then passes that reach further each time.
  blurA.Bind();
  glViewport(0, 0, bw, bh);
  copyProgram.Use();
  UniformInt(copyProgram.Uniform("uTexture"), 0);
  glBindTexture(GL_TEXTURE_2D, blurTarget.Texture());
  // Three vertices without a buffer: a single triangle that covers the whole viewport.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
  blurProgram.Use();
  UniformInt(blurProgram.Uniform("uTexture"), 0);
  GLint offset = blurProgram.Uniform("uOffset");
  int iterations = std::clamp(view.blurIterations, 1, 10);
  // Scales the reach with the picture's height, so the blur looks equally wide at any resolution:
  // at 1440 lines it is twice that at 720.
  float pixelScale = static_cast<float>(h) / 720.0f;
  GlRenderTarget* from = &blurA;
  GlRenderTarget* to = &blurB;
  for (int i = 0; i < iterations; ++i) {
    // At 720 lines with a spread of 0.6, the passes reach 0.5, 1.1, 1.7 and so on, in texels of
    // the small target. Dividing by its size turns that into texture coordinates.
    float reach = (0.5f + static_cast<float>(i) * std::max(view.blurSpread, 0.0f)) * pixelScale;
    to->Bind();
    Uniform(offset, reach / static_cast<float>(bw), reach / static_cast<float>(bh));
    glBindTexture(GL_TEXTURE_2D, from->Texture());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
    // After the swap, from is the target just written, so the loop ends with the result in from
    // for odd and even counts alike.
    std::swap(from, to);
  }
  if (view.blurKeep && keptBlur.target.Ensure(GlRenderTarget::Kind::Color, bw, bh)) {
    keptBlur.target.Bind();
    glViewport(0, 0, bw, bh);
    copyProgram.Use();
    glBindTexture(GL_TEXTURE_2D, from->Texture());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
    keptBlur.camera = view.camera;
    keptBlur.serial = view.blurSerial;
    // The screen size of the view, as DrawCamera compares it, and not bw and bh.
    keptBlur.width = w;
    keptBlur.height = h;
    keptBlur.frame = frameNumber;
  }
  CopyToScreen(from->Texture(), x, y, w, h);
}

// A picture last shown in frame 41 is good in frame 42 but not in frame 43. DrawFrame asks too, to
// avoid filling a shadow map for a view that will not be drawn. The size is not checked here but
// in DrawCamera.
bool GlRenderBackend::Impl::ShowsKeptBlur(const CameraView& view) const {
  // Kept only while every frame shows it: a camera that stopped blurring for a frame, or drew
  // its picture some other way, takes a new one.
  return view.blur && view.blurKeep && keptBlur.target.Valid() && keptBlur.camera == view.camera &&
         keptBlur.serial == view.blurSerial && keptBlur.frame >= frameNumber - 1;
}

// The viewport places the picture, and a smaller texture is stretched to fill it.
void GlRenderBackend::Impl::CopyToScreen(GLuint texture, int x, int y, int w, int h) {
  ApplyBlend(BlendState{false, GL_ONE, GL_ZERO, false, false});
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  SetCull(false);
  glBindVertexArray(emptyVao);
  // The blur passes leave one of their own targets bound, so the screen has to be bound again
  // before drawing.
  BindScreen();
  glViewport(x, y, w, h);
  copyProgram.Use();
  UniformInt(copyProgram.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
  // The rest of the frame expects the depth test on.
  glEnable(GL_DEPTH_TEST);
}

// The order counts: targets and sun first, then the plan, the uploads, the shadow map, the cameras
// and the resolve.
void GlRenderBackend::Impl::DrawFrame(const RenderFrame& frame) {
  ++frameNumber;
  drawCalls = 0;
  shadowCasters = 0;
  shadowsDrawn = false;
  // Other code may have changed GL state between frames, so nothing remembered from the last frame
  // is relied on.
  blendKnown = false;
  cullKnown = -1;
  // At least 1x1, because a minimised window can report 0 and targets need a size.
  targetWidth = std::max(frame.screenWidth, 1);
  targetHeight = std::max(frame.screenHeight, 1);
  if (options.offscreen && !screenTarget.Ensure(GlRenderTarget::Kind::ColorDepth, targetWidth, targetHeight)) {
    Log::Error("cannot make the offscreen frame of " + std::to_string(targetWidth) + "x" +
               std::to_string(targetHeight));
    return;
  }
  msaaActive = 0;
  if (msaaSamples && msaaTarget.EnsureMultisampled(targetWidth, targetHeight, msaaSamples)) {
    msaaActive = msaaSamples;
  } else if (msaaSamples) {
    Log::Warning("the driver refuses " + std::to_string(msaaSamples) + "x multisampling: edges are not smoothed");
    // Giving up for good keeps the warning from coming back each frame; SetMsaaSamples can ask
    // again.
    msaaSamples = 0;
  }
  glFrontFace(GL_CW);  // the left-handed frame: front faces wind clockwise on screen
  glCullFace(GL_BACK);

  FindSun(frame);
  const RenderSettings& settings = RenderSettings::Current();
  // The first world camera that is really drawn gets the shadow map, and -1 means none. The map is
  // fitted to this one view, though the frame's other world cameras sample it as well.
  int shadowCamera = -1;
  if (shadowsAllowed && settings.shadows && sun.present) {
    for (size_t i = 0; i < frame.cameras.size(); ++i) {
      if (IsWorldCamera(frame.cameras[i]) && !ShowsKeptBlur(frame.cameras[i])) {
        shadowCamera = static_cast<int>(i);
        break;
      }
    }
  }
  plan.Build(frame, shadowCamera);

  // Every mesh instance of the frame in one upload; the draws point into it.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  size_t bytes = plan.Instances().size() * sizeof(GlInstance);
  // Capacities are in bytes and at least double when they grow, so a slowly growing scene does not
  // enlarge the buffer every frame: from 100 KB, a need of 110 KB leads to 200 KB.
  if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
  // Asking for new storage each frame lets the driver keep the old one for draws still under way,
  // instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), plan.Instances().data());

  if (!frame.mergedIndices.empty()) {
    glBindVertexArray(emptyVao);  // the element buffer binding belongs to the bound vertex array
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mergedIndexBuffer);
    size_t indexBytes = frame.mergedIndices.size() * sizeof(uint32_t);
    if (indexBytes > mergedIndexCapacity) {
      mergedIndexCapacity = std::max(indexBytes, mergedIndexCapacity * 2);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mergedIndexCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), frame.mergedIndices.data());
  }

  // Before BindScreen, because the shadow pass changes the framebuffer and the viewport.
  if (shadowCamera >= 0) DrawShadowMap(frame.cameras[static_cast<size_t>(shadowCamera)]);

  BindScreen();
  glViewport(0, 0, targetWidth, targetHeight);
  // Whatever no camera covers shows the sand colour.
  bool covered = false;
  if (!frame.cameras.empty()) {
    // Only the first camera is examined. If it clears colour over the whole target, give or take a
    // pixel for rounding, a clear here would be wasted.
    const CameraView& first = frame.cameras.front();
    covered = (first.clearFlags == CameraClearFlags::SolidColor || first.clearFlags == CameraClearFlags::Skybox) &&
              first.pixelRect.x <= 0.5f && first.pixelRect.y <= 0.5f &&
              first.pixelRect.width >= static_cast<float>(targetWidth) - 1.0f &&
              first.pixelRect.height >= static_cast<float>(targetHeight) - 1.0f;
  }
  // The depth part of the clear is ignored while depth writes are off.
  glDepthMask(GL_TRUE);
  if (!covered) {
    glClearColor(settings.fogColor.r, settings.fogColor.g, settings.fogColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  // Later cameras draw over earlier ones, so the plan's order decides what ends up on top.
  for (const GlCameraPlan& camPlan : plan.Cameras())
    DrawCamera(frame, camPlan);

  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  if (msaaActive) {
    glDisable(GL_SCISSOR_TEST);  // a blit is clipped by the scissor box
    msaaTarget.Resolve(options.offscreen ? screenTarget.Framebuffer() : 0);
  }
  // Checking every 120 frames keeps the search cheap; unused data may therefore stay somewhat
  // longer than EVICT_AFTER_FRAMES.
  if (frameNumber % 120 == 0) {
    meshes.Evict(frameNumber - EVICT_AFTER_FRAMES);
    textures.Evict(frameNumber - EVICT_AFTER_FRAMES);
  }
}

GlRenderBackend::GlRenderBackend() : impl(std::make_unique<Impl>()) {}
// The GL context has to be current, as the glDelete calls act on it. Ids still at 0 were never
// made.
GlRenderBackend::~GlRenderBackend() {
  if (!impl) return;
  if (impl->instanceBuffer) glDeleteBuffers(1, &impl->instanceBuffer);
  if (impl->spriteBuffer) glDeleteBuffers(1, &impl->spriteBuffer);
  if (impl->mergedIndexBuffer) glDeleteBuffers(1, &impl->mergedIndexBuffer);
  if (impl->spriteVao) glDeleteVertexArrays(1, &impl->spriteVao);
  if (impl->emptyVao) glDeleteVertexArrays(1, &impl->emptyVao);
  if (impl->combinedVao) glDeleteVertexArrays(1, &impl->combinedVao);
  if (impl->combinedVertexBuffer) glDeleteBuffers(1, &impl->combinedVertexBuffer);
  if (impl->combinedIndexBuffer) glDeleteBuffers(1, &impl->combinedIndexBuffer);
}

// Needs a current GL context. Returns null when the shaders do not build; error may be null if the
// caller does not want the reason.
std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(const Options& options, std::string* error) {
  std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend());
  backend->impl->options = options;
  std::string message;
  if (!backend->impl->Init(&message)) {
    if (error) *error = "the renderer's shaders do not build: " + message;
    return nullptr;
  }
  return backend;
}

void GlRenderBackend::Draw(const RenderFrame& frame, RenderStats& stats) {
  impl->DrawFrame(frame);
  // Count overwrites the whole of stats, so the backend's own figures have to be filled in after
  // it.
  stats = RenderStats::Count(frame);
  stats.drawCalls = impl->drawCalls;
  stats.shadowCasters = impl->shadowCasters;
  stats.msaaSamples = static_cast<uint32_t>(impl->msaaActive);
}

// Reads back the last frame as RGBA rows from top to bottom. Returns false, leaving the arguments
// alone, before the first frame.
bool GlRenderBackend::CaptureFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (impl->frameNumber == 0) return false;
  int w = impl->targetWidth, h = impl->targetHeight;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // Reads the resolved picture, never the multisampled target, from which glReadPixels cannot
  // read.
  if (impl->options.offscreen) {
    impl->screenTarget.Bind();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom to top; images top to bottom.
  rgba.resize(pixels.size());
  size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    // In a picture of 3 rows, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from
    // row 0.
    std::copy_n(pixels.begin() + static_cast<long>(row * static_cast<size_t>(h - 1 - y)), row,
                rgba.begin() + static_cast<long>(row * static_cast<size_t>(y)));
  }
  for (size_t i = 3; i < rgba.size(); i += 4)
    rgba[i] = 255;  // the picture is opaque
  width = w;
  height = h;
  return true;
}

bool GlRenderBackend::Holds(const Mesh& mesh) const { return impl->meshes.Holds(mesh); }

// Binding through the cache is what readies the mesh ahead of its first draw. The vertex array is
// unbound afterwards so that later calls cannot change it.
void GlRenderBackend::Prepare(const Mesh& mesh) {
  impl->meshes.Bind(mesh, impl->frameNumber);
  glBindVertexArray(0);
}

// Blocks until the GPU has finished all work given to it so far.
void GlRenderBackend::Finish() { glFinish(); }
long GlRenderBackend::FramesDrawn() const { return impl->frameNumber; }
// Tells about the last frame drawn: shadows may be allowed and still not drawn, for want of a sun
// or a world camera.
bool GlRenderBackend::ShadowsDrawn() const { return impl->shadowsDrawn; }
// Replaces the choice made in Init and takes effect with the next frame.
void GlRenderBackend::SetShadowsAllowed(bool allowed) { impl->shadowsAllowed = allowed; }
bool GlRenderBackend::ShadowsAllowed() const { return impl->shadowsAllowed; }
// The shadow map is drawn from the world camera's batches, culling the faces turned to the sun.
bool GlRenderBackend::DrawsBackFaces() const { return impl->shadowsAllowed && RenderSettings::Current().shadows; }
// The request is limited as at start-up, so MsaaSamples may return less than was asked for. The
// target itself is made in the next DrawFrame.
void GlRenderBackend::SetMsaaSamples(int samples) { impl->msaaSamples = impl->ClampSamples(samples); }
int GlRenderBackend::MsaaSamples() const { return impl->msaaSamples; }

}  // namespace mr
