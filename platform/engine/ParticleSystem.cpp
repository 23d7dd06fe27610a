/*
 * Models particle playback with flags and timers rather than individual particles. Play, Stop,
 * Pause and Clear change one system or its tree, and AdvanceAll moves the live ones on by the
 * frame's delta time. After a stop, _sinceStop counts up to StartLifetime while leftover particles
 * fade; -1 means none are left.
 */
#include "platform/engine/ParticleSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/LiveHooks.h"
#include "platform/engine/LiveList.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace engine {
namespace {
detail::LiveList<ParticleSystem>& Registry() {
  // Never destroyed: objects still alive at exit unregister from it.
  static auto* r = new detail::LiveList<ParticleSystem>();
  return *r;
}
// The per-frame pass visits only live instances.
const bool kFiled = detail::AddLiveHook([](Component* c, bool live) {
  if (auto* item = dynamic_cast<ParticleSystem*>(c)) Registry().Set(item, World::OrderOf(item), live);
});
}  // namespace

ParticleSystem::ParticleSystem() { (void)kFiled; }
ParticleSystem::~ParticleSystem() { Registry().Remove(this, World::OrderOf(this)); }

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleSystem* p : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    // A paused system only resumes: its time and play count carry on instead of restarting.
    if (p._paused) {
      p._paused = false;
      return;
    }
    p._playing = true;
    p._time = 0;
    p._sinceStop = -1;
    ++p._playCount;
  });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForTree(withChildren, [clear](ParticleSystem& p) {
    // Must be read before the flags change, since IsAlive depends on _playing. Stopping a system
    // that is already dead starts no fade.
    bool wasAlive = p.IsAlive();
    p._playing = false;
    p._paused = false;
    p._sinceStop = (clear || !wasAlive) ? -1.0f : 0.0f;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    if (p._playing) p._paused = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) { p._sinceStop = -1; });
}

void ParticleSystem::Emit(int count) {
  if (count > 0) _emitted += count;
}

bool ParticleSystem::IsEmitting() const { return IsPlaying() && EmissionEnabled && (Loop || _time < Duration); }

bool ParticleSystem::IsAlive() const { return _playing || _sinceStop >= 0; }

void ParticleSystem::Advance(float dt) {
  if (!IsActiveAndEnabled()) return;
  if (_paused) return;
  if (_playing) {
    _time += dt;
    // Waits for the last emitted particles too: with Duration 5 and StartLifetime 2, emission ends
    // at 5 but playback ends at 7, so no fade remains to count.
    if (!Loop && _time >= Duration + StartLifetime) {
      _playing = false;
      _sinceStop = -1;
    }
  } else if (_sinceStop >= 0) {
    _sinceStop += dt;
    if (_sinceStop >= StartLifetime) _sinceStop = -1;
  }
}

void ParticleSystem::AdvanceAll() {
  float dt = Time::DeltaTime();
  Registry().ForEach([dt](ParticleSystem& p) { p.Advance(dt); });
}

void ParticleSystem::OnEnable() {
  if (PlayOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, true); }

}  // namespace engine
