#pragma once
// A headless player for the in-match tutorial: it follows the prompts only through the input layer
// (a finger on the screen, the joystick through the scripted thumb, the skill card's button) and by
// what the tutorial shows (its boxes, the attack hint, the heal marker). Used by `game match`, the
// tests and the benchmarks.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class GameplayTutorialStateMachine;
class ScriptedHeroInput;

class TutorialScriptedPlayer : public engine::Component {
 public:
  static constexpr int Finger = 7;
  static constexpr double TapGap = 0.5;  // real seconds between taps of a mode introduction

  // The player on its own object in the active scene, with a scripted thumb for the joystick.
  static TutorialScriptedPlayer* CreateDefault();

  // True once the intro tutorial ran to its end.
  bool IntroCompleted() const { return _introCompleted; }
  int Taps() const { return _taps; }
  int CardsTapped() const { return _cards; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void PlayIntro(GameplayTutorialStateMachine& machine);
  void PlayModeIntro(GameplayTutorialStateMachine& machine);
  void TapSkillCard();
  void Touch(bool hold);
  void Lift();
  ScriptedHeroInput* Thumb();

  bool _fingerDown = false;
  bool _liftNextFrame = false;
  bool _introCompleted = false;
  bool _sawStep = false;
  double _lastTap = -1000;
  int _taps = 0;
  int _cards = 0;
  engine::Vector2 _fingerAt{};
};
