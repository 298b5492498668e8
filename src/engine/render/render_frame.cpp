/*
 * Empties a frame for reuse, resolves which indices a batch draws and totals what a frame costs.
 * Count walks each camera's commands in order, looks up the item by the command's kind and adds up
 * calls and triangles, leaving the frame unchanged.
 */
#include "engine/render/render_frame.h"

#include "engine/render/mesh.h"

namespace mr {

void RenderFrame::Clear() {
  cameras.clear();
  batches.clear();
  instances.clear();
  texts.clear();
  lines.clear();
  particles.clear();
  lights.clear();
  mergedIndices.clear();
  ambient = Color::Black();
}

std::pair<uint32_t, uint32_t> DrawBatch::Indices() const {
  // A merged batch keeps its own range even when that is empty; falling back to the sub-mesh would
  // count triangles that are out of view.
  if (merged || indexCount > 0 || !mesh || subMesh >= mesh->SubMeshCount()) return {firstIndex, indexCount};
  const SubMesh& sub = mesh->SubMeshes()[subMesh];
  return {sub.indexStart, sub.indexCount};
}

RenderStats RenderStats::Count(const RenderFrame& frame) {
  RenderStats s;
  s.cameras = static_cast<uint32_t>(frame.cameras.size());
  for (const CameraView& view : frame.cameras) {
    s.culled += view.culled;
    s.blur = s.blur || view.blur;
    // Starts afresh for each camera, so a run of labels does not carry over. Within one camera,
    // text, text, mesh, text makes two text calls.
    DrawKind previous = DrawKind::Mesh;
    bool first = true;
    for (const DrawCommand& c : view.commands) {
      switch (c.kind) {
        case DrawKind::Mesh: {
          const DrawBatch& b = frame.batches[c.index];
          ++s.drawCalls;
          ++s.batches;
          s.instances += b.instanceCount;
          if (b.mesh) s.triangles += b.instanceCount * (b.Indices().second / 3);
          break;
        }
        case DrawKind::Text: {
          const TextDraw& t = frame.texts[c.index];
          // Labels that follow each other share the font atlas: one call for the run.
          if (first || previous != DrawKind::Text) ++s.drawCalls;
          ++s.textLabels;
          s.glyphs += t.glyphCount;
          s.triangles += 2 * t.glyphCount;
          break;
        }
        case DrawKind::Line: {
          const LineDraw& l = frame.lines[c.index];
          ++s.drawCalls;
          ++s.lines;
          // Two triangles for each segment, so 4 points give 6. Without the size check, an empty
          // list would wrap round to a huge count.
          if (l.points.size() >= 2) s.triangles += 2 * static_cast<uint32_t>(l.points.size() - 1);
          break;
        }
        case DrawKind::Particles: {
          const ParticleDraw& p = frame.particles[c.index];
          ++s.drawCalls;
          ++s.particleSystems;
          s.particles += p.particleCount;
          s.triangles += 2 * p.particleCount;
          break;
        }
      }
      previous = c.kind;
      first = false;
    }
  }
  return s;
}

}  // namespace mr
