#pragma once
// A headless stand-in for the player's thumb: every frame it pushes the on-screen joystick the way a
// player would, never the hero itself. Toward the nearest living enemy within 15 units along a path of
// the path graph, until one is in sight and within 0.8 x the hero's range, then it lets go so the
// attack state fires; else onto a pickup within 8 units; else round a loop about the hero's spawn
// position (spawn areas are not placed yet). Used by `game match` and the match tests.
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/net/LagCompensatedHit.h"

class Player;

class ScriptedHeroInput : public engine::Component {
 public:
  static constexpr float EnemySearchRadius = 15;
  static constexpr float PickupSearchRadius = 8;
  static constexpr float AttackRangeShare = 0.8f;
  static constexpr float LoopRadius = 3;

  enum class Goal { None, Enemy, Pickup, Loop, Attack, Held };

  // A place the thumb walks to and then stands on, before anything else (the tutorial's heal
  // marker); none: the usual goals.
  std::optional<engine::Vector3> HeldGoal;

  // The driver on its own object in the active scene.
  static ScriptedHeroInput* CreateDefault();

  Goal CurrentGoal() const { return _goal; }
  // Metres the local hero has walked while driven (from its positions, frame by frame).
  float WalkedDistance() const { return _walked; }
  // The joystick direction pushed this frame (x right, y up); zero when let go.
  engine::Vector2 Pushed() const { return _pushed; }

 protected:
  void Update() override;

 private:
  void Push(const engine::Vector3& worldDirection);
  void LetGo();
  bool Toward(Player& hero, const engine::Vector3& target);

  Goal _goal = Goal::None;
  engine::Vector2 _pushed{};
  bool _hasSpawn = false;
  engine::Vector3 _spawn{};
  engine::Vector3 _last{};
  float _walked = 0;
  float _loopAngle = 0;
  std::vector<net::LagCompensatedHit> _hits;
  std::vector<engine::Vector3> _corners;
};
