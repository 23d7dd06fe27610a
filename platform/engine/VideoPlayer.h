#pragma once
// A video as state: a clip name and length, playing or not, its time on real (unscaled) time, and
// the loop-point event when it reaches its end (then it wraps when looping, else it stops).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace engine {

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  std::string Clip;
  float Length = 0;  // seconds
  bool IsLooping = false;
  bool PlayOnAwake = false;
  float PlaybackSpeed = 1;

  void Play();
  void Pause();
  void Stop();
  bool IsPlaying() const { return _playing; }
  bool IsPaused() const { return _paused; }
  double GetTime() const { return _time; }
  void SetTime(double t);

  Event<VideoPlayer*> OnLoopPointReached;

  void Advance(float dt);
  static void AdvanceAll();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool _playing = false;
  bool _paused = false;
  double _time = 0;
};

}  // namespace engine
