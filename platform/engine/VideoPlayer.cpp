/*
 * Keeps a playback clock for each video player and raises OnLoopPointReached when it gets to the
 * end. A live hook files players in a registry, which AdvanceAll walks with unscaled time, so the
 * game's time scale doesn't affect them. Disabling a player stops and rewinds it.
 */
#include "platform/engine/VideoPlayer.h"

#include <cmath>

#include "platform/engine/LiveHooks.h"
#include "platform/engine/LiveList.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace engine {
namespace {
detail::LiveList<VideoPlayer>& Registry() {
  // Never destroyed: objects still alive at exit unregister from it.
  static auto* r = new detail::LiveList<VideoPlayer>();
  return *r;
}
// The per-frame pass visits only live instances.
const bool kFiled = detail::AddLiveHook([](Component* c, bool live) {
  if (auto* item = dynamic_cast<VideoPlayer*>(c)) Registry().Set(item, World::OrderOf(item), live);
});
}  // namespace

VideoPlayer::VideoPlayer() { (void)kFiled; }
VideoPlayer::~VideoPlayer() { Registry().Remove(this, World::OrderOf(this)); }

void VideoPlayer::Play() {
  if (!IsActiveAndEnabled()) return;
  // Only a paused player resumes where it was; a stopped one starts at 0, even after SetTime.
  if (!_playing) _time = _paused ? _time : 0;
  _playing = true;
  _paused = false;
}

void VideoPlayer::Pause() {
  if (!_playing) return;
  _playing = false;
  _paused = true;
}

void VideoPlayer::Stop() {
  _playing = false;
  _paused = false;
  _time = 0;
}

// With no positive Length there is no upper limit.
void VideoPlayer::SetTime(double t) { _time = t < 0 ? 0 : (Length > 0 && t > Length ? Length : t); }

void VideoPlayer::Advance(float dt) {
  if (!_playing || !IsActiveAndEnabled()) return;
  _time += static_cast<double>(dt) * PlaybackSpeed;
  if (_time < Length) return;
  if (IsLooping && Length > 0) {
    // Keeps the overshoot: 10.5 in a video of length 10 continues at 0.5.
    _time = std::fmod(_time, static_cast<double>(Length));
  } else {
    _time = Length;
    _playing = false;
  }
  // Raised once the state is settled, so a handler's Play or Stop isn't overwritten.
  OnLoopPointReached.Raise(this);
}

void VideoPlayer::AdvanceAll() {
  float dt = Time::UnscaledDeltaTime();
  Registry().ForEach([dt](VideoPlayer& v) { v.Advance(dt); });
}

void VideoPlayer::OnEnable() {
  if (PlayOnAwake) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

}  // namespace engine
