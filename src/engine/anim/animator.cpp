/*
 * Plays one clip at a time on a game object and its children. SetTrigger only stores a name; the
 * next Step starts that clip through StartClip, and later steps move it on through Advance. Both
 * sample the tracks before firing the events that are due, so receivers see the object as it is at
 * that moment. Receivers can call back into the animator, so the playing clip is held by shared
 * pointer and compared with the current one after events.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/text_label.h"

namespace mr {

const std::string Animator::noClip;

namespace {

// One list shared by all animators, created on first use. It holds raw pointers, so each animator
// has to leave it when disabled or destroyed.
std::vector<Animator*>& ActiveList() {
  static std::vector<Animator*> list;
  return list;
}

Vec3 ToVec3(const float* v) { return {v[0], v[1], v[2]}; }

// The value of a track at `time`, component by component.
void ValueAt(const AnimationTrack& track, float time, float out[4]) {
  const auto& keys = track.keys;
  // Before the first key the first value holds, and from the last key on the last value holds. In
  // between, linear keys of 10 at 0 s and 20 at 0.5 s give 15 at 0.25 s.
  const AnimationKey* a = &keys.front();
  const AnimationKey* b = a;
  if (time >= keys.back().time) {
    a = b = &keys.back();
  } else if (time > keys.front().time) {
    for (size_t i = 1; i < keys.size(); ++i) {
      if (keys[i].time >= time) {
        a = &keys[i - 1];
        b = &keys[i];
        break;
      }
    }
  }
  float span = b->time - a->time;
  // The span check avoids dividing by almost nothing when two keys nearly coincide.
  float t = span > 1e-9f ? Evaluate(b->ease, (time - a->time) / span) : 1.0f;
  if (a == b) t = 0;
  for (int i = 0; i < 4; ++i) out[i] = a->value[i] + (b->value[i] - a->value[i]) * t;
}

template <class F>
void ForEachTarget(GameObject* target, bool includeChildren, F&& visit) {
  if (!includeChildren) {
    visit(*target);
    return;
  }
  std::vector<GameObject*> stack{target};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    visit(*o);
    const auto& children = o->transform.Children();
    // Children are pushed in reverse so that the stack yields them first to last, each parent
    // before its descendants.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->GetGameObject());
  }
}

}  // namespace

Animator::Animator() = default;

Animator::~Animator() {
  auto& list = ActiveList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Gives the animation system access to the list. It declares this function itself, so the
// signature must match there.
std::vector<Animator*>& AnimatorRegistry() { return ActiveList(); }

Animator& Animator::AddClip(AnimationClip clip) {
  // The name is copied first because the clip is moved from on the next line. A clip of the same
  // name is replaced, but one that is already playing runs on, as current shares ownership of it.
  std::string name = clip.Name();
  clips[name] = std::make_shared<const AnimationClip>(std::move(clip));
  return *this;
}

const AnimationClip* Animator::FindClip(const std::string& name) const {
  auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second.get();
}

// There is one slot, so the last known name set before a step wins. An unknown name leaves an
// earlier trigger in place.
void Animator::SetTrigger(const std::string& name) {
  if (!HasClip(name)) {
    Log::Debug("animator on '" + (GetGameObject() ? GetGameObject()->Name() : std::string()) + "' has no clip " + name);
    return;
  }
  pending = name;
}

void Animator::ResetTrigger(const std::string& name) {
  if (pending == name) pending.clear();
}

float Animator::NormalizedTime() const {
  if (!current) return 0;
  // A zero-length clip counts as finished, which also avoids a division by zero.
  if (current->Duration() <= 0) return 1;
  return Clamp01(elapsed / current->Duration());
}

void Animator::SetReceiver(const std::string& function, std::function<void(const AnimationEvent&)> handler) {
  if (handler) {
    handlers[function] = std::move(handler);
  } else {
    handlers.erase(function);
  }
}

void Animator::OnEnable() {
  auto& list = ActiveList();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  // A trigger that is already waiting takes precedence over the entry clip.
  if (pending.empty() && !entryClip.empty() && HasClip(entryClip)) pending = entryClip;
}

void Animator::OnDisable() {
  auto& list = ActiveList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The clip does not resume on enabling; it needs a new trigger. A waiting trigger is kept.
  playing = false;
}

float Animator::Now() const {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return 0;
  // The clock depends on the current clip, so current must be set before a start time is taken.
  bool real = current && current->UsesRealTime();
  return real ? engine->UnscaledTime() : engine->GameTime();
}

GameObject* Animator::TargetOf(const AnimationTrack& track) const {
  GameObject* self = GetGameObject();
  if (track.target.empty()) return self;
  Transform* t = self->transform.Find(track.target);
  return t ? t->GetGameObject() : nullptr;
}

Vec3 Animator::BaseOf(GameObject* target, TrackProperty property) const {
  // Targets are matched by id, so no pointer to an object is kept between frames.
  for (const RelativeBase& b : bases) {
    if (b.target == target->Id() && b.property == property) return b.value;
  }
  return property == TrackProperty::Scale ? target->transform.LocalScale() : target->transform.LocalPosition();
}

void Animator::Step(bool startsOnly) {
  if (!pending.empty()) {
    std::string name;
    // The slot is emptied before the clip starts, so a trigger set by a receiver during the start
    // survives for the next round.
    name.swap(pending);
    auto it = clips.find(name);
    if (it != clips.end()) {
      startedThisStep = true;
      // This copy keeps the clip alive while StartClip uses a reference to it, even if a receiver
      // replaces the clip.
      std::shared_ptr<const AnimationClip> clip = it->second;
      StartClip(*clip);
    }
    return;
  }
  if (startsOnly || startedThisStep) return;
  if (current && playing) Advance();
}

void Animator::StartClip(const AnimationClip& clipRef) {
  std::shared_ptr<const AnimationClip> clip = clips[clipRef.Name()];
  // Relative tracks keep the base of an interrupted relative clip, so chained pulses never drift.
  std::vector<RelativeBase> previous;
  // Bases carry over only from a clip that was still playing. If a pulse from scale 1 is
  // interrupted at 1.1, the next one still multiplies 1; after a finished clip the scale found at
  // the start becomes the new base.
  if (current && playing) previous.swap(bases);
  bases.clear();
  current = clip;
  playing = true;
  elapsed = 0;
  nextEvent = 0;
  // -1 means that no switch of the track has been applied yet.
  activeApplied.assign(clip->Tracks().size(), -1);
  lastTime = Now();
  for (const AnimationTrack& track : clip->Tracks()) {
    if (!track.relative) continue;
    GameObject* target = TargetOf(track);
    if (!target) continue;
    RelativeBase base{target->Id(), track.property, {}};
    bool found = false;
    for (const RelativeBase& p : previous) {
      if (p.target == base.target && p.property == base.property) {
        base.value = p.value;
        found = true;
      }
    }
    if (!found) {
      base.value =
          track.property == TrackProperty::Scale ? target->transform.LocalScale() : target->transform.LocalPosition();
    }
    bases.push_back(base);
  }
  bool ends = clip->Duration() <= 0;
  Sample(0);
  // A zero-length clip fires its end events at once, as it has no later frame.
  FireEvents(0, ends);
  if (ends && current == clip) {
    if (clip->Loops()) {
      nextEvent = 0;  // a zero-length loop plays once per step
    } else {
      playing = false;
    }
  }
}

void Animator::Advance() {
  std::shared_ptr<const AnimationClip> clip = current;
  float now = Now();
  float delta = (now - lastTime) * speed;
  lastTime = now;
  // Time never runs backwards: a zero or negative speed holds the clip where it is.
  if (delta > 0) elapsed += delta;
  float duration = clip->Duration();
  if (elapsed < duration) {
    Sample(elapsed);
    FireEvents(elapsed, false);
    return;
  }
  if (duration <= 0) {
    Sample(0);
    FireEvents(0, true);
    nextEvent = 0;
    return;
  }
  // The exact end is sampled even when the frame overshoots, so final values do not depend on the
  // frame rate.
  Sample(duration);
  FireEvents(duration, true);
  if (current != clip) return;
  if (!clip->Loops()) {
    elapsed = duration;
    playing = false;
    return;
  }
  // Next round: start events again, then on to where the clock is now.
  elapsed = std::fmod(elapsed - duration, duration);
  // Whole rounds missed in a long frame are skipped without events: with a duration of 1 and 2.3
  // elapsed, play goes on at 0.3. Events and switches are reset so that they happen again.
  nextEvent = 0;
  activeApplied.assign(clip->Tracks().size(), -1);
  Sample(0);
  FireEvents(0, false);
  if (elapsed > 0) {
    Sample(elapsed);
    FireEvents(elapsed, false);
  }
}

void Animator::Sample(float time) {
  std::shared_ptr<const AnimationClip> clip = current;
  const auto& tracks = clip->Tracks();
  // Properties first, switches last: a clip that switches its own object off still finishes.
  for (size_t i = 0; i < tracks.size(); ++i) {
    if (tracks[i].property != TrackProperty::Active) Apply(tracks[i], i, time);
  }
  for (size_t i = 0; i < tracks.size(); ++i) {
    if (tracks[i].property == TrackProperty::Active) Apply(tracks[i], i, time);
  }
}

void Animator::Apply(const AnimationTrack& track, size_t index, float time) {
  GameObject* target = TargetOf(track);
  // A path that matches no child just skips the track. It is looked up on every sample, so a child
  // added later is picked up.
  if (!target || target->IsBeingDestroyed()) return;
  float v[4];
  switch (track.property) {
    case TrackProperty::Position:
      ValueAt(track, time, v);
      target->transform.SetLocalPosition(track.relative ? BaseOf(target, track.property) + ToVec3(v) : ToVec3(v));
      break;
    case TrackProperty::Scale:
      ValueAt(track, time, v);
      target->transform.SetLocalScale(track.relative ? Vec3::Scale(BaseOf(target, track.property), ToVec3(v))
                                                     : ToVec3(v));
      break;
    case TrackProperty::Rotation:
      ValueAt(track, time, v);
      target->transform.SetLocalRotation(Quat::Euler(ToVec3(v)));
      break;
    case TrackProperty::Color:
    case TrackProperty::Alpha: {
      ValueAt(track, time, v);
      bool alphaOnly = track.property == TrackProperty::Alpha;
      // Alpha tracks replace only the alpha and keep each material's or label's own colour.
      auto tint = [&](Color c) { return alphaOnly ? c.WithAlpha(v[0]) : Color(v[0], v[1], v[2], v[3]); };
      ForEachTarget(target, track.includeChildren, [&](GameObject& o) {
        for (Renderer* r : o.GetComponents<Renderer>()) {
          for (const MaterialPtr& m : r->Materials()) {
            if (m) m->SetColor(tint(m->GetColor()));
          }
        }
        for (TextLabel* label : o.GetComponents<TextLabel>()) label->SetColor(tint(label->GetColor()));
      });
      break;
    }
    case TrackProperty::Active: {
      // Finds the last switch due and applies it only if it is newer than the one already applied.
      // Other code can thus change the active state between switches, and when one frame passes
      // several, only the last takes effect.
      int last = -1;
      for (size_t k = 0; k < track.keys.size(); ++k) {
        if (track.keys[k].time <= time + 1e-6f) last = static_cast<int>(k);
      }
      if (index < activeApplied.size() && last > activeApplied[index]) {
        activeApplied[index] = last;
        target->SetActive(track.keys[static_cast<size_t>(last)].value[0] > 0.5f);
      }
      break;
    }
  }
}

void Animator::FireEvents(float upTo, bool includeEnd) {
  std::shared_ptr<const AnimationClip> clip = current;
  const auto& events = clip->Events();
  while (nextEvent < events.size() && current == clip) {
    const AnimationClipEvent& e = events[nextEvent];
    // With includeEnd all remaining events fire, whatever their time.
    if (!includeEnd && (e.atEnd || e.time > upTo)) break;
    // The index moves on before the call, because a clip started during the dispatch resets it to
    // 0 and must not lose its first event.
    ++nextEvent;
    Dispatch(e);
  }
}

void Animator::Dispatch(const AnimationClipEvent& clipEvent) {
  GameObject* object = GetGameObject();
  AnimationEvent e;
  e.function = clipEvent.function;
  e.stringParameter = clipEvent.useClipName ? current->Name() : clipEvent.stringParameter;
  e.intParameter = clipEvent.intParameter;
  e.floatParameter = clipEvent.floatParameter;
  e.clipName = current->Name();
  e.time = clipEvent.atEnd ? current->Duration() : clipEvent.time;
  e.animator = this;

  // Receivers are collected as references first, since a handler may change the component list or
  // destroy one that is still to be called.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : object->Components()) {
    if (!c->IsBeingDestroyed() && dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
  }
  bool handled = false;
  Engine* engine = Engine::CurrentOrNull();
  auto guarded = [&](const Component* who, const std::function<void()>& fn) {
    if (engine) {
      engine->Guarded("animation event", who, fn);
    } else {
      fn();
    }
  };
  Ref<Component> self(this);
  for (Ref<Component>& ref : receivers) {
    Component* c = ref.Get();
    if (!c) continue;
    auto* receiver = dynamic_cast<AnimationEventReceiver*>(c);
    // The call stands before the "or", so every receiver gets the event even after one has handled
    // it.
    guarded(c, [&] { handled = receiver->OnAnimationEvent(e) || handled; });
  }
  // If a receiver destroyed this animator, its handlers must not be touched.
  if (!self) return;
  auto it = handlers.find(e.function);
  if (it != handlers.end()) {
    // The handler is copied because it may replace or remove itself through SetReceiver while it
    // runs.
    auto handler = it->second;
    guarded(this, [&] { handler(e); });
    handled = true;
  }
  if (!handled) {
    Log::Warning("animation event " + e.function + " of clip " + e.clipName + " on '" + object->Name() +
                 "' has no receiver");
  }
}

}  // namespace mr
