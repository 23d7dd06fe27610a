#pragma once
// A UI particle image as state: the counter its particles fly to (an attractor target, possibly
// none), whether it is playing, and how often it was started. Nothing is drawn.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class UIParticleImage : public Component {
 public:
  // The transform the particles are drawn to; a null or destroyed one means they fly nowhere.
  void SetAttractorTarget(Transform* target) { _target = target; }
  Transform* AttractorTarget() const { return _target.Get(); }
  bool HasAttractorTarget() const { return static_cast<bool>(_target); }

  void Play() {
    _playing = true;
    ++_playCount;
  }
  void Stop() { _playing = false; }
  bool IsPlaying() const { return _playing; }
  int PlayCount() const { return _playCount; }

 private:
  Ref<Transform> _target;
  bool _playing = false;
  int _playCount = 0;
};

}  // namespace engine
