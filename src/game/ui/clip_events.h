// The two animation events a UI clip calls at its first and last frame, with its trigger as the
// parameter ("Show", "Hide", ...), handed to a widget's two receivers.
#pragma once

#include <functional>
#include <string>

#include "engine/anim/animation_event.h"

namespace mr::ui {

/// Calls started or ended with the event's trigger when the event names one of them; returns
/// whether it did.
bool DispatchClipEvent(const AnimationEvent& event, const char* startedName, const char* endedName,
                       const std::function<void(const std::string&)>& started,
                       const std::function<void(const std::string&)>& ended);

}  // namespace mr::ui
