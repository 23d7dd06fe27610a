#include "platform/engine/ParticleSystem.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {
detail::ComponentRegistry<ParticleSystem>& Registry() {
  // Never destroyed: objects still alive at exit unregister from it.
  static auto* r = new detail::ComponentRegistry<ParticleSystem>();
  return *r;
}
}  // namespace

ParticleSystem::ParticleSystem() { Registry().Add(this); }
ParticleSystem::~ParticleSystem() { Registry().Remove(this); }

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
