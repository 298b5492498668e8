/*
 * Manages one offscreen framebuffer that is built on demand and rebuilt when its kind, size or
 * sample count changes. Both Ensure methods return early when the existing target already matches;
 * otherwise they free everything, create the new attachments and let Complete judge the result.
 * The recorded size is written only once the driver accepts the framebuffer. A rebuild ends with
 * framebuffer 0 bound, while an early return leaves the binding alone, so callers must Bind before
 * drawing. All of it, the destructor included, needs the owning GL context to be current.
 */
#include "engine/render/gl/gl_render_target.h"

namespace mr {

GlRenderTarget::~GlRenderTarget() { Release(); }

// Zeroing the handles makes a second call harmless and stops the next Ensure from taking the reuse
// path.
void GlRenderTarget::Release() {
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (texture) glDeleteTextures(1, &texture);
  if (depth) glDeleteRenderbuffers(1, &depth);
  if (color) glDeleteRenderbuffers(1, &color);
  framebuffer = texture = depth = color = 0;
  width = height = samples = 0;
}

bool GlRenderTarget::Ensure(Kind wanted, int w, int h) {
  if (w <= 0 || h <= 0) return false;
  if (framebuffer && kind == wanted && width == w && height == h) return true;
  Release();
  kind = wanted;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  if (kind == Kind::ShadowDepth) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // With comparison on, a shadow sampler returns how much of the filtered footprint passes the
    // test rather than a depth: 1 where the reference is at or nearer than the stored depth, 0
    // where it is farther.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (kind == Kind::ShadowDepth) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    GLenum none = GL_NONE;
    // A new framebuffer draws to colour attachment 0 by default; desktop GL 3.3 reports it
    // incomplete if that attachment is missing, so drawing and reading colour are switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  } else {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (kind == Kind::ColorDepth) {
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
  }
  return Complete(w, h);
}

// Checks whichever framebuffer is bound, so the builder must not rebind before calling it.
bool GlRenderTarget::Complete(int w, int h) {
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Release();
    return false;
  }
  width = w;
  height = h;
  return true;
}

bool GlRenderTarget::EnsureMultisampled(int w, int h, int wantedSamples) {
  if (w <= 0 || h <= 0 || wantedSamples < 2) return false;
  if (framebuffer && kind == Kind::Multisampled && width == w && height == h && samples == wantedSamples) return true;
  Release();
  kind = Kind::Multisampled;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, wantedSamples, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, wantedSamples, GL_DEPTH24_STENCIL8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  if (!Complete(w, h)) return false;
  // Set last because Release, run before building and on failure, resets it to 0.
  samples = wantedSamples;
  return true;
}

// Source and destination rectangles are equal because a multisampled blit cannot scale. Depth is
// not copied, and target stays bound for both reading and drawing.
void GlRenderTarget::Resolve(GLuint target) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
}

void GlRenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer); }

}  // namespace mr
