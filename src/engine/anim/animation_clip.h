// An animation clip: a name (the trigger that starts it), a duration and tracks that move,
// scale, turn, colour, fade and switch on or off the animated object or named children, with
// easing, plus events. Clips are scene data, built in code:
//
//   AnimationClip("Show", 0.25f)
//       .Active(true)                                  // the object itself, at time 0
//       .Scale(Vec3(0.6f, 0.6f, 1), Vec3::One(), Ease::OutBack)
//       .Alpha(0, 1).IncludeChildren()                 // materials and labels of the whole panel
//       .OnStart("DialogAnimationStarted")             // parameter: the clip's name, "Show"
//       .OnEnd("DialogAnimationEnded");
//
//   AnimationClip("Hide", 0.2f)
//       .Child("Panel").Scale(Vec3::One(), Vec3(0.6f, 0.6f, 1), Ease::InBack)
//       .Self().ActiveAt(0.2f, false)                  // switched off at the end
//       .OnStart("StateChangeAnimationStarted", 2).OnEnd("StateChangeAnimationEnded", 2);
//
// A track spans the whole clip unless keys are given (Keys: (time, value, ease into it)).
// Relative tracks (ScaleBy, MoveBy) multiply or offset the value the target had when the clip
// started (kept across a chain of interrupted relative clips), so clips can pulse objects that
// a layout has placed. Colour and alpha tracks change the target's renderer materials (as
// per-renderer instances) and text labels; IncludeChildren() extends the last track to every
// descendant. Clips run in game time unless RealTime() is set.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animation_event.h"
#include "engine/anim/easing.h"
#include "engine/core/math.h"
#include "engine/render/color.h"

namespace mr {

enum class TrackProperty { Position, Scale, Rotation, Color, Alpha, Active };

/// One key of a track: the value at `time`, reached from the previous key with `ease`.
struct AnimationKey {
  float time = 0;
  /// Position and scale use xyz; rotation uses xyz as Euler degrees; colour uses xyzw as rgba;
  /// alpha uses x; active uses x (above 0.5 is on).
  float value[4] = {0, 0, 0, 0};
  Ease ease = Ease::Linear;
};

struct AnimationTrack {
  TrackProperty property = TrackProperty::Position;
  /// "" for the animated object, else a child path as for Transform::Find ("Panel/Title").
  std::string target;
  bool relative = false;
  bool includeChildren = false;
  std::vector<AnimationKey> keys;
};

struct AnimationClipEvent {
  float time = 0;
  std::string function;
  std::string stringParameter;
  int intParameter = 0;
  float floatParameter = 0;
  /// The parameter is the clip's name (no value was given).
  bool useClipName = true;
  /// At the clip's end, whatever its duration.
  bool atEnd = false;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string name, float duration);

  const std::string& Name() const { return name; }
  float Duration() const { return duration; }
  bool UsesRealTime() const { return realTime; }
  bool Loops() const { return loop; }
  const std::vector<AnimationTrack>& Tracks() const { return tracks; }
  /// Events sorted by time (end events last).
  const std::vector<AnimationClipEvent>& Events() const { return events; }

  // Builder ------------------------------------------------------------------------------
  /// Later tracks animate this child (path as for Transform::Find) ...
  AnimationClip& Child(std::string path);
  /// ... or the animated object itself again.
  AnimationClip& Self();
  /// Runs on the unscaled clock (plays while the game is paused by a zero time scale).
  AnimationClip& RealTime(bool value = true);
  /// Starts over at the end; start and end events fire on every round.
  AnimationClip& Loop(bool value = true);

  AnimationClip& Position(const Vec3& from, const Vec3& to, Ease ease = Ease::Linear);
  AnimationClip& Scale(const Vec3& from, const Vec3& to, Ease ease = Ease::Linear);
  /// Euler angles in degrees, interpolated as numbers (so 0 to 720 turns twice).
  AnimationClip& Rotation(const Vec3& fromDeg, const Vec3& toDeg, Ease ease = Ease::Linear);
  AnimationClip& ColorTo(const Color& from, const Color& to, Ease ease = Ease::Linear);
  AnimationClip& Alpha(float from, float to, Ease ease = Ease::Linear);
  /// Offsets the position the target had when the clip started.
  AnimationClip& MoveBy(const Vec3& from, const Vec3& to, Ease ease = Ease::Linear);
  /// Multiplies the scale the target had when the clip started.
  AnimationClip& ScaleBy(const Vec3& from, const Vec3& to, Ease ease = Ease::Linear);
  /// Sets the target's active state at the start of the clip.
  AnimationClip& Active(bool value) { return ActiveAt(0, value); }
  /// Sets the target's active state at a moment of the clip (a moment at or past the duration
  /// takes effect on the last frame).
  AnimationClip& ActiveAt(float time, bool value);
  /// A track of the given property from explicit keys (times in seconds, ascending).
  AnimationClip& Keys(TrackProperty property, std::vector<AnimationKey> keys, bool relative = false);
  /// The last added track also drives every descendant of its target.
  AnimationClip& IncludeChildren(bool value = true);

  /// Events: at the first frame, at the last frame, or at a moment. Without a value the
  /// parameter is the clip's name.
  AnimationClip& OnStart(std::string function);
  AnimationClip& OnStart(std::string function, std::string value);
  AnimationClip& OnStart(std::string function, int value);
  AnimationClip& OnEnd(std::string function);
  AnimationClip& OnEnd(std::string function, std::string value);
  AnimationClip& OnEnd(std::string function, int value);
  AnimationClip& EventAt(float time, std::string function);
  AnimationClip& EventAt(float time, std::string function, std::string value);
  AnimationClip& EventAt(float time, std::string function, float value);

 private:
  AnimationClip& AddSpan(TrackProperty property, const float* from, const float* to, int count, Ease ease,
                         bool relative);
  AnimationClip& AddEvent(AnimationClipEvent event);
  std::string name;
  float duration = 0;
  bool realTime = false;
  bool loop = false;
  std::string target;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationClipEvent> events;
};

}  // namespace mr
