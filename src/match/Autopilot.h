#pragma once
// The headless player: it plays the local hero with the bots' own decisions (a machine of style
// `Normal`), turned into the joystick each frame: toward the next corner of the path to the
// machine's destination while the machine walks, let go while it stands (the hero then attacks
// what is in range). It never moves the body and never makes the hero a bot, so quests, XP, dollars
// and skill picks stay the player's. Between matches it spins and claims the Grom wheel.
#include <memory>
#include <vector>

#include "ai/bots/IBotSteering.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Singleton.h"

class AIStateMachine;
class Player;

class Autopilot : public engine::Component, public IBotSteering, public engine::Singleton<Autopilot> {
 public:
  static constexpr float RepathSeconds = 0.25f;
  static constexpr float CornerReached = 0.2f;

  // The autopilot on its own persistent object.
  static Autopilot* CreateDefault();

  // IBotSteering.
  void SetMoveDirection(const engine::Vector3& direction) override;
  void SetDestination(const engine::Vector3& destination) override;
  void Stop() override;

  // The machine driving the current match's local hero, or null.
  AIStateMachine* Machine() const { return _machine.Get(); }
  Player* Hero() const { return _hero.Get(); }
  // The joystick direction pushed this frame (x right, y up); zero when let go.
  engine::Vector2 Pushed() const { return _pushed; }
  // Metres the current match's local hero has walked.
  float WalkedDistance() const { return _walked; }
  // Grom wheel spins and claims made.
  int WheelSpins() const { return _wheelSpins; }

 protected:
  void Awake() override { ClaimInstance(this, true); }
  void Update() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void Attach(Player& hero);
  void Drive(Player& hero);
  void DriveWheel();
  void Push(const engine::Vector3& worldDirection);
  void LetGo();

  engine::Ref<Player> _hero;
  engine::Ref<AIStateMachine> _machine;
  engine::Ref<engine::GameObject> _machineObject;
  bool _walking = false;
  bool _stopped = true;
  bool _hasDestination = false;
  engine::Vector3 _destination{};
  engine::Vector3 _pathFor{};
  float _repathTimer = 0;
  std::vector<engine::Vector3> _corners;
  size_t _corner = 0;
  engine::Vector2 _pushed{};
  engine::Vector3 _last{};
  float _walked = 0;
  int _wheelSpins = 0;
};
