/*
 * Plays named animations on numbered tracks purely by moving clocks. SetAnimation and AddAnimation
 * build entries through Make; Begin makes one current and raises OnStart. AdvanceAll passes the
 * frame's delta to the live instances, and Advance cuts it into steps that stop at cycle ends and
 * queued starts, so one long frame can cross several. Handlers may change the tracks, so Advance
 * looks its track up again after OnComplete.
 */
#include "platform/engine/SkeletonAnimation.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/LiveHooks.h"
#include "platform/engine/LiveList.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace engine {
namespace {
detail::LiveList<SkeletonAnimation>& Registry() {
  // Never destroyed: objects still alive at exit unregister from it.
  static auto* r = new detail::LiveList<SkeletonAnimation>();
  return *r;
}
// The per-frame pass visits only live instances.
const bool kFiled = detail::AddLiveHook([](Component* c, bool live) {
  if (auto* item = dynamic_cast<SkeletonAnimation*>(c)) Registry().Set(item, World::OrderOf(item), live);
});
}  // namespace

SkeletonAnimation::SkeletonAnimation() { (void)kFiled; }
SkeletonAnimation::~SkeletonAnimation() { Registry().Remove(this, World::OrderOf(this)); }

void SkeletonAnimation::DefineAnimation(const std::string& name, float lengthSeconds) {
  // Zero, negative and NaN lengths are all stored as 0.
  _lengths[name] = lengthSeconds > 0 ? lengthSeconds : 0.0f;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::Make(int track, const std::string& name, bool loop, float delay) {
  auto it = _lengths.find(name);
  if (it == _lengths.end()) {
    Debug::LogError("Animation not found: {0}", name);
    return nullptr;
  }
  auto e = std::make_shared<TrackEntry>();
  e->Animation = name;
  e->Loop = loop;
  e->Delay = delay;
  e->Length = it->second;
  e->Track = track;
  return e;
}

void SkeletonAnimation::Begin(TrackState& t, std::shared_ptr<TrackEntry> e) {
  t.Current = std::move(e);
  t.SinceCurrentStart = 0;
  // Handlers get a copy, because one that replaces the track's animation may release the entry
  // itself.
  TrackEntry copy = *t.Current;
  OnStart.Raise(copy);
}

std::shared_ptr<TrackEntry> SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
  auto e = Make(track, name, loop, 0);
  if (!e) return nullptr;
  TrackState& t = _tracks[track];
  // Cleared before Begin, so whatever an OnStart handler queues is kept.
  t.Queue.clear();
  Begin(t, e);
  return e;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loop,
                                                            float delay) {
  auto e = Make(track, name, loop, delay);
  if (!e) return nullptr;
  TrackState& t = _tracks[track];
  // On an idle track the entry starts at once and its delay is not used. A finished non-looping
  // entry stays current, so its track is not idle.
  if (!t.Current) {
    Begin(t, e);
    return e;
  }
  t.Queue.push_back(e);
  return e;
}

void SkeletonAnimation::ClearTrack(int track) { _tracks.erase(track); }
void SkeletonAnimation::ClearTracks() { _tracks.clear(); }

std::shared_ptr<TrackEntry> SkeletonAnimation::Current(int track) const {
  auto it = _tracks.find(track);
  return it == _tracks.end() ? nullptr : it->second.Current;
}

std::string SkeletonAnimation::CurrentAnimation(int track) const {
  auto c = Current(track);
  return c ? c->Animation : std::string();
}

void SkeletonAnimation::Advance(float dt) {
  if (!IsActiveAndEnabled() || dt <= 0) return;
  // Lets the loop notice when an OnComplete handler has destroyed this component.
  Ref<SkeletonAnimation> self(this);
  // Handlers may add or erase tracks, so the keys are copied first; a track added meanwhile waits
  // for the next Advance.
  std::vector<int> tracks;
  for (auto& [k, v] : _tracks) tracks.push_back(k);
  for (int k : tracks) {
    float left = dt * TimeScale;
    // Caps the steps per track and call, as very short cycles could need a great many; time left
    // after 64 steps is dropped.
    for (int guard = 0; guard < 64 && left > 0; ++guard) {
      auto it = _tracks.find(k);
      if (it == _tracks.end() || !it->second.Current) break;
      TrackState& t = it->second;
      std::shared_ptr<TrackEntry> cur = t.Current;
      // When the next queued entry starts, measured from the current entry's start.
      float startNext = -1;
      if (!t.Queue.empty()) {
        float d = t.Queue.front()->Delay;
        // For a length of 1.0, a delay of 0.5 starts the next entry at 0.5, -0.2 at 0.8, and -2 at
        // 0.
        startNext = d > 0 ? d : std::max(0.0f, cur->Length + d);
      }
      // Negative when the entry was queued after its start had passed; the step then becomes 0 and
      // the entry starts right away.
      float untilNext = startNext >= 0 ? startNext - t.SinceCurrentStart : 1e30f;
      float untilCycleEnd = 1e30f;
      bool loops = cur->Loop && cur->Length > 0;  // an empty animation completes once
      if (loops || cur->CompletedCycles == 0)
        untilCycleEnd = std::max(0.0f, static_cast<float>(cur->CompletedCycles + 1) * cur->Length - cur->Time);
      float step = std::max(0.0f, std::min({left, untilNext, untilCycleEnd}));
      // Decided from the same numbers as the step, so rounding in the added time cannot miss a
      // cycle end.
      bool completes = untilCycleEnd <= step;
      cur->Time += step;
      if (!cur->Loop) cur->Time = std::min(cur->Time, cur->Length);  // holds the last frame
      t.SinceCurrentStart += step;
      left -= step;
      if (completes) {
        ++cur->CompletedCycles;
        TrackEntry copy = *cur;
        OnComplete.Raise(copy);
        if (!self) return;
      }
      auto again = _tracks.find(k);
      if (again == _tracks.end() || again->second.Current != cur) continue;  // a handler replaced it
      // Runs after OnComplete, so when both fall on one step the old entry completes before the
      // next one starts.
      if (startNext >= 0 && again->second.SinceCurrentStart >= startNext) {
        auto next = again->second.Queue.front();
        again->second.Queue.pop_front();
        Begin(again->second, next);
        continue;
      }
    }
  }
}

void SkeletonAnimation::AdvanceAll() {
  float dt = Time::DeltaTime();
  Registry().ForEach([dt](SkeletonAnimation& s) { s.Advance(dt); });
}

}  // namespace engine
