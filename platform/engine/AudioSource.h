#pragma once
// A sound source as state. While playing (and not paused, nor held by the listener pause) its time
// advances by real seconds x pitch in the main loop's Audio phase; at the clip's end it wraps when
// looping, else it stops (not playing, time 0). Play() restarts from 0, except on a paused source,
// which it resumes. One-shots play beside the main clip and do not count as playing. A source that
// is disabled stops.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioMixerGroup.h"
#include "platform/engine/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& GetClip() const { return _clip; }
  // A new clip stops what was playing.
  void SetClip(std::shared_ptr<AudioClip> clip);
  float GetVolume() const { return _volume; }
  void SetVolume(float v);
  float GetPitch() const { return _pitch; }
  void SetPitch(float p);
  bool Loop = false;
  bool Mute = false;
  bool PlayOnAwake = false;
  bool IgnoreListenerPause = false;
  float GetSpatialBlend() const { return _spatialBlend; }
  void SetSpatialBlend(float b);
  std::shared_ptr<AudioMixerGroup> OutputAudioMixerGroup;

  float GetTime() const { return _time; }
  // Clamped to the clip.
  void SetTime(float seconds);

  void Play();
  void Pause();
  void UnPause();
  // Also silences the one-shots.
  void Stop();
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
  bool IsPlaying() const { return _playing && !_paused; }
  bool IsPaused() const { return _paused; }
  // One-shots still sounding.
  int OneShotCount() const { return static_cast<int>(_oneShots.size()); }
  // Play() calls that started the main clip (for tests and recorders).
  int PlayCount() const { return _playCount; }

  // One step of dt real seconds (the main loop calls AdvanceAll).
  void Advance(float dt);
  static void AdvanceAll();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct OneShot {
    std::shared_ptr<AudioClip> Clip;
    float Time = 0;
    float VolumeScale = 1;
  };
  std::shared_ptr<AudioClip> _clip;
  float _volume = 1;
  float _pitch = 1;
  float _spatialBlend = 0;
  float _time = 0;
  bool _playing = false;
  bool _paused = false;
  int _playCount = 0;
  std::vector<OneShot> _oneShots;
};

}  // namespace engine
