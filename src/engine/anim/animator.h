// The animation controller of an object: named clips started by triggers. SetTrigger(name)
// starts the clip of that name in the animation step of the same frame (after Update and
// routines): it samples the clip's first frame and fires its start events then, not inside
// SetTrigger. A trigger set while another clip plays starts the new clip at once, and the
// interrupted clip fires no end event; the state (CurrentClip) follows the clip that started
// last. A clip of length 0 fires its start and end events in the frame it starts. When a clip
// reaches its end it is sampled at its last frame, fires its end events and holds that pose.
// A trigger with no clip of that name does nothing (logged at debug level).
//
// Triggers set while the animator is disabled or its object inactive wait until it is enabled
// again. Disabling stops the running clip where it is (no end event); enabling starts the entry
// clip, if one is set, unless a waiting trigger starts another. Needs an AnimationSystem in the
// engine: engine.AddSystem(std::make_unique<AnimationSystem>()).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace mr {

class GameObject;
class Material;

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  /// Adds a clip; a clip of the same name is replaced.
  Animator& AddClip(AnimationClip clip);
  bool HasClip(const std::string& name) const { return clips.count(name) > 0; }
  const AnimationClip* FindClip(const std::string& name) const;
  /// The clip started whenever the animator is enabled ("" for none).
  void SetEntryClip(std::string name) { entryClip = std::move(name); }
  const std::string& EntryClip() const { return entryClip; }

  /// Starts the clip `name` in this frame's animation step (see above).
  void SetTrigger(const std::string& name);
  /// Forgets a trigger that has not started its clip yet.
  void ResetTrigger(const std::string& name);
  /// A trigger waiting for the next animation step ("" when none).
  const std::string& PendingTrigger() const { return pending; }

  /// The clip that started last ("" before any), playing or ended.
  const std::string& CurrentClip() const { return current ? current->Name() : noClip; }
  /// A clip is running (started and not ended).
  bool IsPlaying() const { return current != nullptr && playing; }
  /// Seconds into the current clip.
  float ClipTime() const { return elapsed; }
  /// ClipTime / duration (1 for an ended or zero-length clip).
  float NormalizedTime() const;
  /// Multiplies how fast clips advance (1 = as authored).
  float Speed() const { return speed; }
  void SetSpeed(float value) { speed = value < 0 ? 0 : value; }

  /// Also calls handler for events of this function name (besides the receiver behaviours).
  void SetReceiver(const std::string& function, std::function<void(const AnimationEvent&)> handler);

  /// One animation step; the AnimationSystem calls it once per frame. `startsOnly` runs only the
  /// waiting triggers (for triggers set by event receivers during the step).
  void Step(bool startsOnly);
  bool HasPendingTrigger() const { return !pending.empty(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  struct RelativeBase {
    ObjectId target;
    TrackProperty property;
    Vec3 value;
  };
  void StartClip(const AnimationClip& clip);
  void Advance();
  void Sample(float time);
  void Apply(const AnimationTrack& track, size_t index, float time);
  Vec3 BaseOf(GameObject* target, TrackProperty property) const;
  void FireEvents(float upTo, bool includeEnd);
  void Dispatch(const AnimationClipEvent& event);
  float Now() const;
  GameObject* TargetOf(const AnimationTrack& track) const;

  std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
  std::map<std::string, std::function<void(const AnimationEvent&)>> handlers;
  std::string entryClip;
  std::string pending;
  std::shared_ptr<const AnimationClip> current;
  bool playing = false;
  bool startedThisStep = false;
  float startTime = 0;
  float elapsed = 0;
  float lastTime = 0;  // clock reading of the previous step
  size_t nextEvent = 0;
  float speed = 1;
  std::vector<RelativeBase> bases;
  std::vector<int> activeApplied;  // per track: the last active key applied
  long registryIndex = -1;
  static const std::string noClip;
};

}  // namespace mr
