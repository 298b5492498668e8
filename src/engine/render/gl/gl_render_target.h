// An offscreen framebuffer for the GL backend: a colour texture with an optional depth buffer,
// a depth texture alone (the sun's shadow map), or multisampled colour and depth buffers that
// are resolved into another framebuffer (smooth edges). Resized on demand. Private to the GL
// backend.
#pragma once

#include "engine/render/gl/gl_api.h"

namespace mr {

class GlRenderTarget {
 public:
  enum class Kind { ColorDepth, Color, ShadowDepth, Multisampled };

  GlRenderTarget() = default;
  ~GlRenderTarget();
  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;

  /// Makes sure the target exists at that size; false when the driver refuses it.
  bool Ensure(Kind kind, int width, int height);
  /// A Multisampled target of that many samples a pixel (it has no texture: Resolve reads it).
  bool EnsureMultisampled(int width, int height, int samples);
  /// Averages the samples of this multisampled target into the colour of framebuffer target.
  void Resolve(GLuint target) const;
  void Bind() const;
  GLuint Framebuffer() const { return framebuffer; }
  /// The colour texture, or the depth texture of a shadow target.
  GLuint Texture() const { return texture; }
  int Width() const { return width; }
  int Height() const { return height; }
  bool Valid() const { return framebuffer != 0; }

 private:
  void Release();
  /// Unbinds the framebuffer just made; keeps its size when the driver took it, else frees it.
  bool Complete(int width, int height);
  Kind kind = Kind::ColorDepth;
  GLuint framebuffer = 0, texture = 0, depth = 0, color = 0;
  int width = 0, height = 0, samples = 0;
};

}  // namespace mr
