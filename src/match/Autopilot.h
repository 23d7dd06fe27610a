#pragma once
// The headless player: it plays the local hero with the bots' own decisions (a machine of style
// `Normal`), turned into the joystick each frame: toward the next corner of the path to the
// machine's destination while the machine walks, let go while it stands (the hero then attacks
// what is in range). It never moves the body and never makes the hero a bot, so quests, XP, dollars
// and skill picks stay the player's. Between matches it spins and claims the Grom wheel.
//
// The bots' machine has rules for the hunt (and the co-op states once they exist). In the survive
// and bounty-hunt matches (and in co-op while the machine has no co-op states) the autopilot adds
// its own choices on top of the hunt states: it starts the hunt loop (areas, chase, attack), sends
// the hero after the match's dollars (the cash pickup, the treasure chicken, the boss), back to
// the heal area when its life runs low and to stars nearby, and steps away from enemies that come
// too close (the hero only attacks while it stands). In the hunt and in co-op it only adds the cash
// pickup, which the player goes for (the hunt's bots race for it; the co-op hero defends again after).
#include <memory>
#include <vector>

#include "ai/bots/IBotSteering.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Singleton.h"
#include "platform/net/LagCompensatedHit.h"

class AIStateMachine;
class Player;

class Autopilot : public engine::Component, public IBotSteering, public engine::Singleton<Autopilot> {
 public:
  static constexpr float RepathSeconds = 0.25f;
  static constexpr float CornerReached = 0.2f;
  // Below this share of life the hero leaves for the nearest heal area within the search radius.
  static constexpr float LowLifeRate = 0.4f;
  static constexpr float HealSearchRadius = 40.0f;
  // A pickup whose spot lies farther than this from the walkable ground is left.
  static constexpr float PickupReach = 0.9f;
  // An enemy within its attack range plus this margin, or a boss inside its aura's reach, makes the
  // hero step away, toward the side with the fewest enemies within the threat radius.
  static constexpr float DodgeMargin = 0.4f;
  static constexpr float BossKeepOff = 3.9f;
  static constexpr float ThreatRadius = 8.0f;
  static constexpr float DodgeSeconds = 0.4f;
  // After a step away the hero stands this long (it turns and shoots) before it steps again.
  static constexpr float StandSeconds = 0.9f;
  // Pushing this long without getting this far: the hero is held; it stands and fights a while.
  static constexpr float BlockedCheckSeconds = 1.0f;
  static constexpr float BlockedDistance = 0.3f;
  static constexpr float BlockedStandSeconds = 1.5f;
  static constexpr float DodgeStep = 3.0f;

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
  // Whether the autopilot's own choices play this match (see above), and how often it stepped away.
  bool PlaysOwnRules() const;
  int Dodges() const { return _dodges; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Attach(Player& hero);
  void Drive(Player& hero);
  void DriveWheel();
  void Push(const engine::Vector3& worldDirection);
  void LetGo();
  void Choose(Player& hero, AIStateMachine& machine);
  void ChooseCash(Player& hero, AIStateMachine& machine);
  bool Dodge(Player& hero, AIStateMachine& machine);
  bool Blocked(const engine::Vector3& here);
  engine::Transform* HealArea(AIStateMachine& machine);
  bool Reachable(const engine::Vector3& from, const engine::Transform& target) const;
  void Chase(AIStateMachine& machine, engine::Transform* target);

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
  // What the hero goes after: the cash pickup, the treasure chicken, the boss.
  engine::Ref<engine::Transform> _cash, _treasure, _boss;
  bool _healing = false;
  bool _chasedCash = false;
  float _dodgeTimer = 0;
  float _standTimer = 0;
  float _blockedTimer = 0;
  float _pushedFor = 0;
  engine::Vector3 _pushedFrom{};
  engine::Vector3 _dodgeTo{};
  int _dodges = 0;
  std::vector<net::LagCompensatedHit> _hits;
  engine::Subscriptions _subscriptions;
};
