/*
 * Keeps one set of scene-wide render settings, created on first use.
 */
#include "engine/render/render_settings.h"

namespace mr {

RenderSettings& RenderSettings::Current() {
  static RenderSettings settings;
  return settings;
}

void RenderSettings::Reset() { Current() = RenderSettings{}; }

}  // namespace mr
