// The render system: after LateUpdate it advances particles, then for each enabled camera (in
// depth order) gathers the enabled renderers, text labels, lines and particle systems of
// active objects on the camera's layers that lie in its view, sorts them (opaque by render
// queue and batch key, transparent back to front), merges objects that share a mesh and a
// material into instanced batches and hands the frame to the backend. With a backend that only
// counts (the null one of headless runs) nothing is gathered until someone asks for the frame
// or its statistics. Install one per engine:
//   engine.AddSystem(std::make_unique<RenderSystem>());
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_frame.h"

namespace mr {

class StaticBatches;

class RenderSystem : public EngineSystem {
 public:
  /// With no backend given, the null backend.
  explicit RenderSystem(std::unique_ptr<RenderBackend> backend = nullptr);
  ~RenderSystem() override;

  /// The system of the running engine, or nullptr.
  static RenderSystem* Current();

  void SetBackend(std::unique_ptr<RenderBackend> value);
  RenderBackend& Backend() { return *backend; }

  /// Gathers and draws one frame now (AfterLateUpdate does this every frame a backend draws).
  void Render();
  /// Builds the frame description without drawing it.
  void BuildFrame(RenderFrame& frame);
  /// What the last frame drew (with a counting backend: what the scene would draw now).
  const RenderStats& LastFrameStats();
  /// The last frame's description (valid until the next frame; its pointers only while the
  /// objects live). With a counting backend it is built when asked for.
  const RenderFrame& LastFrame();
  /// Frames gathered so far (a counting backend's frames are gathered only on demand).
  long FramesBuilt() const { return framesBuilt; }
  /// Whether static mesh renderers are drawn merged (on by default with a backend that draws
  /// every frame; a counting backend sees each renderer on its own).
  bool StaticBatching() const { return staticBatching; }
  void SetStaticBatching(bool on) { staticBatching = on; }
  /// The merged static meshes.
  const StaticBatches& Statics() const;
  /// Merges a loading scene's static renderers and has the backend upload them before the
  /// scene is switched on, so that its first frame does neither.
  bool PrepareScene(const Scene& scene) override;

  void AfterLateUpdate() override;

 private:
  void GatherCamera(const Camera& camera, RenderFrame& out);
  void UpdateStatics();
  struct Scratch;
  std::unique_ptr<RenderBackend> backend;
  std::unique_ptr<Scratch> scratch;
  RenderFrame frame;
  RenderStats stats;
  bool frameStale = false;  // a frame has passed since `frame` was built
  long framesBuilt = 0;
  bool staticBatching = false;
};

}  // namespace mr
