/*
 * Runs a state machine on time: Advance moves the current state's clock, fires the events in the
 * span just passed, then tries one transition. SetController, Play and TryTransition enter states
 * through Enter, which sets the start time and marks the state fresh. Event handlers run in the
 * middle of Advance and may destroy the animator or play another state, so the code checks for
 * both after each call before it goes on. Live instances sit in a registry that AdvanceAll walks.
 */
#include "platform/engine/Animator.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/LiveHooks.h"
#include "platform/engine/LiveList.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace engine {
namespace {
detail::LiveList<Animator>& Registry() {
  // Never destroyed: objects still alive at exit unregister from it.
  static auto* r = new detail::LiveList<Animator>();
  return *r;
}
// The per-frame pass visits only live instances.
const bool kFiled = detail::AddLiveHook([](Component* c, bool live) {
  // The hook is handed plain Components; the cast leaves out those that are not animators.
  if (auto* item = dynamic_cast<Animator*>(c)) Registry().Set(item, World::OrderOf(item), live);
});
}  // namespace

Animator::Animator() { (void)kFiled; }
Animator::~Animator() { Registry().Remove(this, World::OrderOf(this)); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  // Parameters, state and time belong to the old controller and go with it; the speed and the
  // event handlers stay. A null controller leaves the state name empty.
  _params.clear();
  _state.clear();
  _time = 0;
  if (!_controller) return;
  for (auto& p : _controller->Parameters) {
    Param v{p.Type, 0};
    // One float holds each type: an int is converted, a bool becomes 1 or 0, and a trigger starts
    // unset at 0.
    if (p.Type == AnimatorParameterType::Float)
      v.Value = p.DefaultFloat;
    else if (p.Type == AnimatorParameterType::Int)
      v.Value = static_cast<float>(p.DefaultInt);
    else if (p.Type == AnimatorParameterType::Bool)
      v.Value = p.DefaultBool ? 1.0f : 0.0f;
    _params[p.Name] = v;
  }
  Enter(_controller->EntryState(), 0);
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (layer > 0) {
    Debug::LogWarning("Animator.Play: layer {0} does not exist", layer);
    return;
  }
  // Names are checked only against a controller that has states; otherwise any name is recorded.
  if (_controller && !_controller->States.empty() && !_controller->FindState(state)) {
    Debug::LogWarning("Animator.Play: State '{0}' could not be found", state);
    return;
  }
  Enter(state, normalizedTime);
}

// Entering the state that is already current restarts it. A start of 0.25 in a state of length 2
// sets the time to 0.5 seconds; a state without a clip starts at 0.
void Animator::Enter(const std::string& state, float normalizedTime) {
  _state = state;
  const AnimatorStateDef* def = _controller ? _controller->FindState(state) : nullptr;
  float len = def ? def->Length : 0.0f;
  _time = len > 0 ? normalizedTime * len : 0.0f;
  _fresh = true;
}

float Animator::NormalizedTime() const {
  const AnimatorStateDef* def = _controller ? _controller->FindState(_state) : nullptr;
  if (!def || def->Length <= 0) return 0.0f;
  return _time / def->Length;
}

bool Animator::HasCurrentClip() const {
  const AnimatorStateDef* def = _controller ? _controller->FindState(_state) : nullptr;
  return def && def->Length > 0;
}

// For the setters. A controller that declares parameters fixes the set of names, and null tells
// the setter to drop the value; without one, the first set creates the entry. The type matters
// only for a new entry, since an existing one keeps its own.
Animator::Param* Animator::Parameter(const std::string& name, AnimatorParameterType type) {
  auto it = _params.find(name);
  if (it != _params.end()) return &it->second;
  if (_controller && !_controller->Parameters.empty()) {
    Debug::LogWarning("Parameter '{0}' does not exist.", name);
    return nullptr;
  }
  return &(_params[name] = Param{type, 0});
}

// Unlike Parameter, this adds and logs nothing, so the getters answer 0 or false for an unknown
// name.
const Animator::Param* Animator::FindParam(const std::string& name) const {
  auto it = _params.find(name);
  return it == _params.end() ? nullptr : &it->second;
}

void Animator::SetBool(const std::string& name, bool v) {
  if (Param* p = Parameter(name, AnimatorParameterType::Bool)) p->Value = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
  const Param* p = FindParam(name);
  return p && p->Value != 0.0f;
}
void Animator::SetInteger(const std::string& name, int v) {
  if (Param* p = Parameter(name, AnimatorParameterType::Int)) p->Value = static_cast<float>(v);
}
int Animator::GetInteger(const std::string& name) const {
  const Param* p = FindParam(name);
  return p ? static_cast<int>(p->Value) : 0;
}
void Animator::SetFloat(const std::string& name, float v) {
  if (Param* p = Parameter(name, AnimatorParameterType::Float)) p->Value = v;
}
float Animator::GetFloat(const std::string& name) const {
  const Param* p = FindParam(name);
  return p ? p->Value : 0.0f;
}
void Animator::SetTrigger(const std::string& name) {
  if (Param* p = Parameter(name, AnimatorParameterType::Trigger)) p->Value = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
  auto it = _params.find(name);
  if (it != _params.end()) it->second.Value = 0.0f;
}
bool Animator::IsTriggerSet(const std::string& name) const { return GetBool(name); }

void Animator::SetEventHandler(const std::string& function, std::function<void(const AnimationEvent&)> handler) {
  // An empty function takes the handler away.
  if (handler)
    _handlers[function] = std::move(handler);
  else
    _handlers.erase(function);
}

void Animator::FireEvents(const AnimatorStateDef& def, float from, float to, bool includeFrom) {
  if (def.Events.empty() || def.Length <= 0) return;
  Ref<Animator> self(this);
  // A copy, because _state changes when a handler plays another state; the checks below compare
  // against it.
  std::string state = _state;
  // Events of every cycle passed, cycle by cycle (looping states), each at most once per cycle.
  double cycleStart = def.Loop ? std::floor(from / def.Length) * def.Length : 0.0;
  // With length 1 and a looping step from 0.75 to 2.25, an event at 0.5 is tried at 0.5, 1.5 and
  // 2.5, and only 1.5 fires. The guard bounds one call to 1000 cycles.
  for (int guard = 0; guard < 1000 && cycleStart <= to; ++guard, cycleStart += def.Length) {
    for (const auto& e : def.Events) {
      double at = cycleStart + e.Time;
      // The span leaves out its start, since an event exactly there fired at the end of the step
      // before. Just after entry nothing has fired yet, so the start counts.
      bool after = includeFrom ? at >= from : at > from;
      if (!after || at > to) continue;
      AnimationEvent ev{state, e.Function, e.StringParameter, e.FloatParameter, e.IntParameter, e.Time};
      OnAnimationEvent.Raise(ev);
      if (!self || _state != state) return;  // a handler changed state or destroyed us
      auto h = _handlers.find(e.Function);
      if (h != _handlers.end()) {
        // Called through a copy, so a handler that replaces or removes its own entry does not
        // destroy the function while it runs.
        auto fn = h->second;
        fn(ev);
        if (!self || _state != state) return;
      }
    }
    if (!def.Loop) break;
    includeFrom = true;
  }
}

// Every condition must hold, and an empty list does. A parameter that was never set reads as 0, so
// IfNot passes on it.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.Conditions) {
    const Param* p = FindParam(c.Parameter);
    float v = p ? p->Value : 0.0f;
    switch (c.Mode) {
      case AnimatorConditionMode::If:
        if (v == 0.0f) return false;
        break;
      case AnimatorConditionMode::IfNot:
        if (v != 0.0f) return false;
        break;
      case AnimatorConditionMode::Greater:
        if (!(v > c.Threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (!(v < c.Threshold)) return false;
        break;
      case AnimatorConditionMode::Equals:
        if (v != c.Threshold) return false;
        break;
      case AnimatorConditionMode::NotEqual:
        if (v == c.Threshold) return false;
        break;
    }
  }
  return true;
}

bool Animator::TryTransition() {
  if (!_controller) return false;
  // The first pass takes transitions from any state, the second those from the current one; within
  // a pass the authored order decides.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : _controller->Transitions) {
      bool anyState = t.From.empty();
      if ((pass == 0) != anyState) continue;
      if (!anyState && t.From != _state) continue;
      if (anyState && t.To == _state) continue;  // no self-transition from any state
      // An exit time of 0.75 in a state of length 2 is reached at 1.5 seconds. Looping time is not
      // wrapped, so later cycles still pass.
      if (t.HasExitTime && NormalizedTime() < t.ExitTime) continue;
      // Nothing would say when to take such a transition, so it is passed over.
      if (t.Conditions.empty() && !t.HasExitTime) continue;
      if (!ConditionsHold(t)) continue;
      // Triggers are cleared only once the whole transition is certain; one whose other condition
      // failed stays set for a later step.
      for (const auto& c : t.Conditions) {
        auto it = _params.find(c.Parameter);
        if (it != _params.end() && it->second.Type == AnimatorParameterType::Trigger) it->second.Value = 0.0f;
      }
      Enter(t.To, 0);
      return true;
    }
  }
  return false;
}

void Animator::Advance(float dt) {
  if (!IsActiveAndEnabled()) return;
  auto keep = _controller;  // a handler may swap the controller while its states are read
  const AnimatorStateDef* def = _controller ? _controller->FindState(_state) : nullptr;
  if (def) {
    float speed = _speed * def->Speed;
    if (!def->SpeedParameter.empty()) speed *= GetFloat(def->SpeedParameter);
    float from = _time;
    float to = from + std::max(0.0f, dt * speed);
    // A state that does not loop stops at its length, so its normalised time rests at 1 and its
    // events do not fire again.
    if (!def->Loop && def->Length > 0) to = std::min(to, def->Length);
    // The flag and the time are stored before events fire; written afterwards, they would
    // overwrite what a handler's Play had just set.
    bool fresh = _fresh;
    _fresh = false;
    _time = to;
    Ref<Animator> self(this);
    FireEvents(*def, from, to, fresh);
    if (!self) return;
    if (_state != def->Name) return;  // a handler played another state
  } else {
    // Without a known state no time moves, but the transitions below can still lead out of it.
    _fresh = false;
  }
  TryTransition();
}

void Animator::AdvanceAll() {
  float dt = Time::DeltaTime();
  Registry().ForEach([dt](Animator& a) { a.Advance(dt); });
}

}  // namespace engine
