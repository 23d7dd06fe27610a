#pragma once
// A particle effect as state: playing, emitting, alive, with its main settings. Advanced on game time
// in the Tweens phase. A non-looping system emits for Duration and stays alive (and playing) until
// its last particles would have died, StartLifetime later.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  float Duration = 1;
  float StartLifetime = 1;
  bool Loop = false;
  bool PlayOnAwake = false;
  Color StartColor = Color::White();
  bool EmissionEnabled = true;
  float EmissionRate = 10;

  // Restarts from 0 (resumes when paused). withChildren: the systems below it too.
  void Play(bool withChildren = true);
  // Emission stops; particles fade out over their lifetime unless cleared.
  void Stop(bool withChildren = true, bool clear = false);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Emit(int count);

  bool IsPlaying() const { return _playing && !_paused; }
  bool IsPaused() const { return _paused; }
  bool IsEmitting() const;
  bool IsAlive() const;
  float GetTime() const { return _time; }
  int PlayCount() const { return _playCount; }
  int EmittedCount() const { return _emitted; }

  void Advance(float dt);
  static void AdvanceAll();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class F>
  void ForTree(bool withChildren, F&& f);
  bool _playing = false;
  bool _paused = false;
  float _time = 0;
  float _sinceStop = -1;  // seconds since Stop while particles fade; -1: none alive
  int _playCount = 0;
  int _emitted = 0;
};

}  // namespace engine
