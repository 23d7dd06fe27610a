#pragma once
// A state-only animator: no poses, just the current state, its time, the parameters, and the
// authored event times, whose handlers are called when the state's time passes them. Animators
// advance on game time in the main loop's Tweens phase, after the tweens, while active and enabled.
// Each advance: time moves (speed x state speed x speed parameter), events in the passed span fire,
// then at most one transition is taken (any-state ones first); a trigger is used up by the
// transition that reads it.
//
// Without a controller Play() still records the state name (no clip, no events).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AnimatorController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace engine {

struct AnimationEvent {
  std::string State;
  std::string Function;
  std::string StringParameter;
  float FloatParameter = 0;
  int IntParameter = 0;
  float Time = 0;
};

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  // Enters the controller's entry state with its parameters at their defaults.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* GetController() const { return _controller.get(); }

  // Jumps to a state at once (layer 0 is the only layer). An unknown state is logged and ignored.
  void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
  const std::string& CurrentState() const { return _state; }
  bool IsInState(const std::string& state) const { return _state == state; }
  // Seconds into the current state, and that over the state's length (growing past 1 when looping).
  float StateTime() const { return _time; }
  float NormalizedTime() const;
  // A state with a clip is current.
  bool HasCurrentClip() const;

  void SetBool(const std::string& name, bool v);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int v);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;

  float GetSpeed() const { return _speed; }
  void SetSpeed(float s) { _speed = s; }

  // Every authored event; and handlers by function name (the way events reach their methods).
  Event<const AnimationEvent&> OnAnimationEvent;
  void SetEventHandler(const std::string& function, std::function<void(const AnimationEvent&)> handler);

  // One step of dt game seconds (the main loop calls AdvanceAll).
  void Advance(float dt);
  static void AdvanceAll();

 private:
  struct Param {
    AnimatorParameterType Type = AnimatorParameterType::Float;
    float Value = 0;
  };
  Param* Parameter(const std::string& name, AnimatorParameterType type);
  const Param* FindParam(const std::string& name) const;
  void Enter(const std::string& state, float normalizedTime);
  void FireEvents(const AnimatorStateDef& def, float from, float to, bool includeFrom);
  bool TryTransition();
  bool ConditionsHold(const AnimatorTransition& t) const;

  std::shared_ptr<const AnimatorController> _controller;
  std::string _state;
  float _time = 0;
  bool _fresh = false;  // entered since the last advance: an event at the start time still fires
  float _speed = 1;
  std::map<std::string, Param> _params;
  std::map<std::string, std::function<void(const AnimationEvent&)>> _handlers;
};

}  // namespace engine
