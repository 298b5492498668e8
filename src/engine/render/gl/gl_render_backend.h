// The OpenGL renderer of the windowed runtime: draws each RenderFrame with OpenGL 3.3 core or
// OpenGL ES 3.0 (the same shaders run as WebGL2). Cameras draw in order into their viewports;
// mesh batches are instanced draws; the world camera gets the sun's diffuse and ambient light,
// a shadow map and distance fog; edges are multisampled where the GPU allows; texts come from a signed-distance atlas;
// lines and particles are camera-facing strips and quads; a camera with a blur effect is blurred before the next camera
// draws over it. Created by the runtime once the window's GL context is current.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_backend.h"

namespace mr {

class GlRenderBackend : public RenderBackend {
 public:
  struct Options {
    /// The context is OpenGL ES 3.0 (shaders get the ES prefix).
    bool gles = false;
    /// Draw into an offscreen framebuffer instead of the window's (hidden windows, screenshots).
    bool offscreen = false;
    /// The GPU's name where GL_RENDERER hides it (browsers say only "WebKit WebGL"); empty
    /// means GL_RENDERER. Software rasterisers are told by it.
    std::string rendererName;
  };

  /// Builds the shaders in the current GL context; nullptr with a message when it cannot.
  static std::unique_ptr<GlRenderBackend> Create(const Options& options, std::string* error);
  ~GlRenderBackend() override;

  void Draw(const RenderFrame& frame, RenderStats& stats) override;
  /// The picture of the last Draw (read back before the window swaps).
  bool CaptureFrame(std::vector<uint8_t>& rgba, int& width, int& height) override;
  bool Holds(const Mesh& mesh) const override;
  void Prepare(const Mesh& mesh) override;
  bool DrawsBackFaces() const override;

  /// Waits until the GPU has finished every command so far (benchmarks time whole frames).
  void Finish();
  long FramesDrawn() const;
  /// Whether the last frame drew the sun's shadow map.
  bool ShadowsDrawn() const;
  /// Whether the sun's shadow map may be drawn when the scene asks for it. Off by default on
  /// software rasterisers (the frame budget), on with a GPU; MIRAGE_SHADOWS=on|off overrides.
  void SetShadowsAllowed(bool allowed);
  bool ShadowsAllowed() const;
  /// Samples a pixel for smooth edges (multisampling), 0 for none; clamped to what the driver
  /// offers (up to 8). 4 with a GPU, 0 on software rasterisers; MIRAGE_MSAA=N overrides.
  void SetMsaaSamples(int samples);
  int MsaaSamples() const;

 private:
  GlRenderBackend();
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace mr
