#pragma once
// Makes a hero follow the local player's hero, keeping within 2.5 of it, while the match runs: it
// stands (and so fights by its own auto-attack) when close enough, else walks towards the player on
// its path agent. Placed on a hero object by scene content (or the headless driver); it stands in
// for the bot state machine on that hero.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class Player;
class PlayerStateMachine;
namespace nav {
class NavAgent;
}

class AIPlayerShadow : public engine::Component {
 public:
  static constexpr float FollowDistance = 2.5f;

  engine::Ref<Player> RelatedPlayer;
  engine::Ref<PlayerStateMachine> PlayerStateMachine;
  engine::Vector3 DestPosition{};
  engine::Ref<nav::NavAgent> AI;
  bool IsAIActive = false;

  Player* TargetPlayer() const { return _targetPlayer.Get(); }
  // Straight distance to the followed hero; -1 without one.
  float DistanceToTarget() const;
  // The per-frame step (also run before each path search of the agent).
  void Step();

  // Match start and end, as the match events tell them.
  void GameStarted();
  void GameEnded();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Ref<Player> _targetPlayer;
  engine::Subscriptions _subscriptions;
  engine::Subscription _pathSearch;
  bool _stepping = false;
};
