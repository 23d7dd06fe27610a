/*
 * Moves audio sources through time without producing sound. A live hook files each source in a
 * shared list, and AdvanceAll walks that list once per call, handing every source the same
 * unscaled delta. Play, Pause and Stop just set flags and the time, which Advance then acts on. A
 * source is paused only while it is also marked as playing.
 */
#include "platform/engine/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/AudioListener.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LiveHooks.h"
#include "platform/engine/LiveList.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace engine {
namespace {
detail::LiveList<AudioSource>& Registry() {
  // Never destroyed: objects still alive at exit unregister from it.
  static auto* r = new detail::LiveList<AudioSource>();
  return *r;
}
// The per-frame pass visits only live instances.
const bool kFiled = detail::AddLiveHook([](Component* c, bool live) {
  // The hook is handed components of other kinds too, so the cast picks out the audio sources.
  if (auto* item = dynamic_cast<AudioSource*>(c)) Registry().Set(item, World::OrderOf(item), live);
});
}  // namespace

AudioSource::AudioSource() { (void)kFiled; }
AudioSource::~AudioSource() { Registry().Remove(this, World::OrderOf(this)); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again leaves playback untouched.
  if (clip == _clip) return;
  _playing = false;
  _paused = false;
  _time = 0;
  _clip = std::move(clip);
}

// NaN is replaced before clamping in these setters, so it can't reach the time arithmetic in
// Advance.
void AudioSource::SetVolume(float v) { _volume = std::isnan(v) ? 0.0f : Mathf::Clamp01(v); }
void AudioSource::SetPitch(float p) { _pitch = std::isnan(p) ? 1.0f : Mathf::Clamp(p, -3.0f, 3.0f); }
void AudioSource::SetSpatialBlend(float b) { _spatialBlend = std::isnan(b) ? 0.0f : Mathf::Clamp01(b); }

void AudioSource::SetTime(float seconds) {
  // Without a clip the range is 0 to 0, so the time becomes 0.
  float len = _clip ? _clip->Length() : 0.0f;
  _time = std::isnan(seconds) ? 0.0f : Mathf::Clamp(seconds, 0.0f, len);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source");
    return;
  }
  if (!_clip) return;
  // Resuming keeps the time and does not add to the play count.
  if (_paused) {
    _paused = false;
    return;
  }
  // Reversed playback starts at the end; from 0 its first step would fall below 0 and end the
  // clip.
  _time = _pitch < 0 ? _clip->Length() : 0.0f;
  _playing = true;
  ++_playCount;
}

void AudioSource::Pause() {
  if (_playing) _paused = true;
}

void AudioSource::UnPause() { _paused = false; }

void AudioSource::Stop() {
  _playing = false;
  _paused = false;
  _time = 0;
  _oneShots.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) {
    Debug::LogWarning("PlayOneShot was called with a null audio clip");
    return;
  }
  if (!IsActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source");
    return;
  }
  _oneShots.push_back({std::move(clip), 0.0f, volumeScale});
}

void AudioSource::Advance(float dt) {
  if (!IsActiveAndEnabled()) return;
  if (AudioListener::Pause() && !IgnoreListenerPause) return;
  float step = dt * _pitch;
  if (IsPlaying() && _clip) {
    float len = _clip->Length();
    float t = _time + step;
    if (t >= len || t < 0) {
      if (Loop && len > 0) {
        // fmod keeps the sign, so a negative result is moved up by one length: at 0.5 in a 2
        // second clip, a step of -1 gives -0.5, then 1.5.
        t = std::fmod(t, len);
        if (t < 0) t += len;
      } else if (Loop) {
        t = 0;  // an empty looping clip stays at its start
      } else {
        _playing = false;
        t = 0;
      }
    }
    _time = t;
  }
  // One-shots age by the size of the step, so they also finish under negative pitch. Pause() does
  // not hold them.
  float a = std::fabs(step);
  for (auto& s : _oneShots) s.Time += a;
  std::erase_if(_oneShots, [](const OneShot& s) { return s.Time >= s.Clip->Length(); });
}

void AudioSource::AdvanceAll() {
  float dt = Time::UnscaledDeltaTime();
  Registry().ForEach([dt](AudioSource& s) { s.Advance(dt); });
}

void AudioSource::OnEnable() {
  if (PlayOnAwake && _clip) Play();
}

// Stop also clears the paused flag, so a Play on the next enable starts afresh instead of
// resuming.
void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
