/*
 * Builds animation clips through chained calls that each return the clip itself. Track calls end
 * in Keys, which stamps the track with the target last chosen by Child or Self; event calls end in
 * AddEvent, which keeps the events sorted. The order of calls therefore matters: a target is
 * chosen before its tracks, and IncludeChildren follows the track it extends. The duration is
 * fixed at construction, because spans, switches and end events read it as they are added.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

namespace mr {

// A negative duration becomes 0, which keeps the clamp range in ActiveAt valid.
AnimationClip::AnimationClip(std::string name_, float duration_)
    : name(std::move(name_)), duration(duration_ < 0 ? 0 : duration_) {}

// The path replaces the previous one and is not appended to it: Child("Panel").Child("Title")
// targets "Title". It stays in force until the next Child or Self.
AnimationClip& AnimationClip::Child(std::string path) {
  target = std::move(path);
  return *this;
}

AnimationClip& AnimationClip::Self() {
  target.clear();
  return *this;
}

AnimationClip& AnimationClip::RealTime(bool value) {
  realTime = value;
  return *this;
}

AnimationClip& AnimationClip::Loop(bool value) {
  loop = value;
  return *this;
}

// Turns a from and to pair into two keys at the clip's ends. The ease goes on the second key,
// because a key's ease shapes the way into it. Components past count stay 0. In a zero-length clip
// both keys lie at time 0, and the clip shows the second.
AnimationClip& AnimationClip::AddSpan(TrackProperty property, const float* from, const float* to, int count, Ease ease,
                                      bool relative) {
  AnimationKey a, b;
  a.time = 0;
  b.time = duration;
  b.ease = ease;
  for (int i = 0; i < count; ++i) {
    a.value[i] = from[i];
    b.value[i] = to[i];
  }
  return Keys(property, {a, b}, relative);
}

AnimationClip& AnimationClip::Position(const Vec3& from, const Vec3& to, Ease ease) {
  float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
  return AddSpan(TrackProperty::Position, a, b, 3, ease, false);
}

AnimationClip& AnimationClip::Scale(const Vec3& from, const Vec3& to, Ease ease) {
  float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
  return AddSpan(TrackProperty::Scale, a, b, 3, ease, false);
}

AnimationClip& AnimationClip::Rotation(const Vec3& from, const Vec3& to, Ease ease) {
  float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
  return AddSpan(TrackProperty::Rotation, a, b, 3, ease, false);
}

AnimationClip& AnimationClip::ColorTo(const Color& from, const Color& to, Ease ease) {
  float a[4] = {from.r, from.g, from.b, from.a}, b[4] = {to.r, to.g, to.b, to.a};
  return AddSpan(TrackProperty::Color, a, b, 4, ease, false);
}

AnimationClip& AnimationClip::Alpha(float from, float to, Ease ease) {
  return AddSpan(TrackProperty::Alpha, &from, &to, 1, ease, false);
}

AnimationClip& AnimationClip::MoveBy(const Vec3& from, const Vec3& to, Ease ease) {
  float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
  return AddSpan(TrackProperty::Position, a, b, 3, ease, true);
}

// The values are factors: from 1 to 1.2 on a target that starts at scale 2 runs from 2 to 2.4.
AnimationClip& AnimationClip::ScaleBy(const Vec3& from, const Vec3& to, Ease ease) {
  float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
  return AddSpan(TrackProperty::Scale, a, b, 3, ease, true);
}

AnimationClip& AnimationClip::ActiveAt(float time, bool value) {
  AnimationKey key;
  // A moment outside the clip is pulled to its nearest end: 0.5 in a clip of 0.2 seconds becomes
  // 0.2.
  key.time = std::clamp(time, 0.0f, duration);
  key.value[0] = value ? 1.0f : 0.0f;
  key.ease = Ease::Step;
  // Several switches of the same target go into one track.
  for (AnimationTrack& t : tracks) {
    if (t.property == TrackProperty::Active && t.target == target) {
      t.keys.push_back(key);
      // A stable sort keeps switches at the same time in call order, and playback takes the last
      // one due, so the later call wins.
      std::stable_sort(t.keys.begin(), t.keys.end(),
                       [](const AnimationKey& x, const AnimationKey& y) { return x.time < y.time; });
      return *this;
    }
  }
  return Keys(TrackProperty::Active, {key}, false);
}

AnimationClip& AnimationClip::Keys(TrackProperty property, std::vector<AnimationKey> keys, bool relative) {
  // Playback reads the first and last key without checking, so a track without keys must never be
  // stored.
  if (keys.empty()) return *this;
  std::stable_sort(keys.begin(), keys.end(),
                   [](const AnimationKey& x, const AnimationKey& y) { return x.time < y.time; });
  AnimationTrack track;
  track.property = property;
  track.target = target;
  // Only position and scale have a recorded base to be relative to; for other properties the flag
  // is dropped.
  track.relative = relative && (property == TrackProperty::Position || property == TrackProperty::Scale);
  track.keys = std::move(keys);
  tracks.push_back(std::move(track));
  return *this;
}

AnimationClip& AnimationClip::IncludeChildren(bool value) {
  // Does nothing while the clip has no tracks.
  if (!tracks.empty()) tracks.back().includeChildren = value;
  return *this;
}

AnimationClip& AnimationClip::AddEvent(AnimationClipEvent event) {
  events.push_back(std::move(event));
  // Timed events in time order, end events after all of them, each group in the order added.
  std::stable_sort(events.begin(), events.end(), [](const AnimationClipEvent& x, const AnimationClipEvent& y) {
    // Playback walks this list with one index and stops at the first event not yet due, so the
    // order is essential. Adding an end event, then one at 0.1, then a start event gives 0, 0.1,
    // end.
    if (x.atEnd != y.atEnd) return !x.atEnd;
    return x.atEnd ? false : x.time < y.time;
  });
  return *this;
}

AnimationClip& AnimationClip::OnStart(std::string function) {
  AnimationClipEvent e;
  e.function = std::move(function);
  return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::OnStart(std::string function, std::string value) {
  AnimationClipEvent e;
  e.function = std::move(function);
  e.stringParameter = std::move(value);
  e.useClipName = false;
  return AddEvent(std::move(e));
}

// The number is stored as both int and float, so a receiver can read either. The string parameter
// is still the clip's name.
AnimationClip& AnimationClip::OnStart(std::string function, int value) {
  AnimationClipEvent e;
  e.function = std::move(function);
  e.intParameter = value;
  e.floatParameter = static_cast<float>(value);
  return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::OnEnd(std::string function) {
  AnimationClipEvent e;
  e.function = std::move(function);
  e.atEnd = true;
  e.time = duration;
  return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::OnEnd(std::string function, std::string value) {
  AnimationClipEvent e;
  e.function = std::move(function);
  e.stringParameter = std::move(value);
  e.useClipName = false;
  e.atEnd = true;
  e.time = duration;
  return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::OnEnd(std::string function, int value) {
  AnimationClipEvent e;
  e.function = std::move(function);
  e.intParameter = value;
  e.floatParameter = static_cast<float>(value);
  e.atEnd = true;
  e.time = duration;
  return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::EventAt(float time, std::string function) {
  AnimationClipEvent e;
  e.function = std::move(function);
  e.time = std::max(0.0f, time);
  // A moment at or past the duration becomes an end event: 1.5 in a one-second clip fires at the
  // end and is reported with time 1. In a zero-length clip the event stays a timed one and fires
  // in the same pass as the end events.
  e.atEnd = e.time >= duration && duration > 0;
  return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::EventAt(float time, std::string function, std::string value) {
  AnimationClipEvent e;
  e.function = std::move(function);
  e.stringParameter = std::move(value);
  e.useClipName = false;
  e.time = std::max(0.0f, time);
  e.atEnd = e.time >= duration && duration > 0;
  return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::EventAt(float time, std::string function, float value) {
  AnimationClipEvent e;
  e.function = std::move(function);
  e.floatParameter = value;
  // The int copy drops the fraction: 2.7 arrives as 2.
  e.intParameter = static_cast<int>(value);
  e.time = std::max(0.0f, time);
  e.atEnd = e.time >= duration && duration > 0;
  return AddEvent(std::move(e));
}

}  // namespace mr
