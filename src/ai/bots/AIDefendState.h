#pragma once
// The co-op bot's main state: walk the map's route of tactical points and hold the last one, stand
// and fight whatever comes within reach, back off toward the bot's spawn point when an enemy comes
// too close, and leave for the booster points when the coins allow: a heal below half life first,
// else a level-up.
#include <vector>

#include "ai/bots/AIBaseState.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/net/LagCompensatedHit.h"

class CoopSceneBoosterPoint;
class Player;
class PlayerSorroundingController;

class AIDefendState : public AIBaseState {
 public:
  explicit AIDefendState(AIStateMachine* machine) : AIBaseState(Enums::PlayerAIStates::Defend, machine) {}
  // Shares of the hero's Range: enemies are looked for within 1.2, one inside 0.7 pushes it back.
  static constexpr float EnemySearchShare = 1.2f;
  static constexpr float RetreatShare = 0.7f;
  // A retreat ends once the bot is farther than this from where it began.
  static constexpr float RetreatStep = 0.5f;
  static constexpr float RoutePointReach = 1.5f;
  static constexpr float HealBelowFillRate = 0.5f;

  bool _isMoving = false;
  bool _isMovingDefendCenter = false;
  bool _isAtDefendBase = false;
  engine::Vector3 _currentPosOnMoveStart{};
  std::vector<net::LagCompensatedHit> hits;
  std::vector<engine::Ref<engine::Transform>> _defendBaseCenterTransform;
  int currentDefendCenterIndex = 0;
  engine::Ref<CoopSceneBoosterPoint> _healPoint;
  engine::Ref<CoopSceneBoosterPoint> _levelUpPoint;
  engine::Ref<Player> _relatedPlayer;
  engine::Ref<PlayerSorroundingController> _localPlayerSorroundings;
  engine::Vector3 _initialPosition{};
  // Over the match (what the app prints): route points reached and retreats begun.
  int RoutePointsReached = 0;
  int Retreats = 0;

  void Enter() override;
  void UpdateLogic() override;
  void Exit() override;
  void MoveToDefendCenter();

  // Whether the hero can pay for the point's next booster of its kind (none: it cannot).
  static bool CanAfford(const AIStateMachine& machine, const CoopSceneBoosterPoint* point);

 private:
  bool WantsHeal() const;
  bool WantsLevelUp() const;
  // Still standing on that kind's point since the last visit: one purchase per visit, so going
  // back before stepping off would buy nothing.
  bool StillOnPoint(const CoopSceneBoosterPoint* point) const;
  void Retreat();
  void CheckRoutePoint();

  bool _loggedNoHealPoint = false;
  bool _loggedNoLevelUpPoint = false;
  bool _loggedNoMap = false;
};
