/*
 * Routes an animation event to one of two callbacks by its function name.
 */
#include "game/ui/clip_events.h"

namespace mr::ui {

// The chosen callback is called unchecked, and an empty std::function would throw.
bool DispatchClipEvent(const AnimationEvent& event, const char* startedName, const char* endedName,
                       const std::function<void(const std::string&)>& started,
                       const std::function<void(const std::string&)>& ended) {
  if (event.function == startedName) {
    started(event.stringParameter);
    return true;
  }
  if (event.function == endedName) {
    ended(event.stringParameter);
    return true;
  }
  return false;
}

}  // namespace mr::ui
