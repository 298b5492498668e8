// An offscreen framebuffer for the GL backend: a colour texture with an optional depth buffer,
// or a depth texture alone (the sun's shadow map). Resized on demand. Private to the GL backend.
#pragma once

#include "engine/render/gl/gl_api.h"

namespace mr {

class GlRenderTarget {
 public:
  enum class Kind { ColorDepth, Color, ShadowDepth };

  GlRenderTarget() = default;
  ~GlRenderTarget();
  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;

  /// Makes sure the target exists at that size; false when the driver refuses it.
  bool Ensure(Kind kind, int width, int height);
  void Bind() const;
  GLuint Framebuffer() const { return framebuffer; }
  /// The colour texture, or the depth texture of a shadow target.
  GLuint Texture() const { return texture; }
  int Width() const { return width; }
  int Height() const { return height; }
  bool Valid() const { return framebuffer != 0; }

 private:
  void Release();
  Kind kind = Kind::ColorDepth;
  GLuint framebuffer = 0, texture = 0, depth = 0;
  int width = 0, height = 0;
};

}  // namespace mr
