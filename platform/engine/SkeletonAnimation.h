#pragma once
// A skeletal 2D animation as state: per track, the current animation and a queue. Animation lengths
// are authored (DefineAnimation). Each time an entry ends a cycle, OnComplete is raised with its name;
// a queued entry starts after its delay (delay <= 0: when the previous entry's first cycle ends, plus
// the delay). Advanced on game time in the Tweens phase.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace engine {

struct TrackEntry {
  std::string Animation;
  bool Loop = false;
  float Delay = 0;
  float Length = 0;
  float Time = 0;
  int Track = 0;
  int CompletedCycles = 0;
};

class SkeletonAnimation : public Component {
 public:
  SkeletonAnimation();
  ~SkeletonAnimation() override;

  void DefineAnimation(const std::string& name, float lengthSeconds);
  bool HasAnimation(const std::string& name) const { return _lengths.count(name) > 0; }

  // Replaces what the track plays; null (and an error logged) for an unknown animation.
  std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
  std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay);
  void ClearTrack(int track);
  void ClearTracks();
  // The name of what the track plays ("" when nothing).
  std::string CurrentAnimation(int track = 0) const;
  std::shared_ptr<TrackEntry> Current(int track = 0) const;

  float TimeScale = 1;
  bool FlipX = false;

  Event<const TrackEntry&> OnStart;
  Event<const TrackEntry&> OnComplete;

  void Advance(float dt);
  static void AdvanceAll();

 private:
  struct TrackState {
    std::shared_ptr<TrackEntry> Current;
    std::deque<std::shared_ptr<TrackEntry>> Queue;
    float SinceCurrentStart = 0;
  };
  std::shared_ptr<TrackEntry> Make(int track, const std::string& name, bool loop, float delay);
  void Begin(TrackState& t, std::shared_ptr<TrackEntry> e);
  std::map<std::string, float> _lengths;
  std::map<int, TrackState> _tracks;
};

}  // namespace engine
