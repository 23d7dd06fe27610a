#pragma once
// An authored animator: its parameters, states (length, loop, speed, event times) and transitions.
// Controllers are registered by name; templates give them to their Animators.
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string Name;
  AnimatorParameterType Type = AnimatorParameterType::Float;
  float DefaultFloat = 0;
  int DefaultInt = 0;
  bool DefaultBool = false;
};

// An authored event: at Time seconds into the state, the handler named Function is called.
struct AnimationEventDef {
  float Time = 0;
  std::string Function;
  std::string StringParameter;
  float FloatParameter = 0;
  int IntParameter = 0;
};

struct AnimatorStateDef {
  std::string Name;
  float Length = 1;  // seconds of the state's clip at speed 1; 0: no clip
  bool Loop = false;
  float Speed = 1;
  std::string SpeedParameter;  // a float parameter that multiplies the speed, when set
  std::vector<AnimationEventDef> Events;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode Mode = AnimatorConditionMode::If;
  std::string Parameter;
  float Threshold = 0;
};

struct AnimatorTransition {
  std::string From;  // empty: from any state
  std::string To;
  std::vector<AnimatorCondition> Conditions;
  bool HasExitTime = false;
  float ExitTime = 1;  // normalised time of the source state
};

class AnimatorController {
 public:
  std::string Name;
  std::vector<AnimatorParameter> Parameters;
  std::vector<AnimatorStateDef> States;
  std::vector<AnimatorTransition> Transitions;
  std::string DefaultState;  // the first state when empty

  const AnimatorStateDef* FindState(const std::string& name) const;
  const AnimatorParameter* FindParameter(const std::string& name) const;
  const std::string& EntryState() const;

  static void Register(std::shared_ptr<const AnimatorController> controller);
  static std::shared_ptr<const AnimatorController> Find(const std::string& name);
  static void ClearRegistry();
};

}  // namespace engine
