#pragma once
// The Life Stealer's attack: after the attack delay it hits the nearest enemy in range for the
// hero's damage and heals the hero by a quarter of it, whatever it hit; a beam joins the hero and
// that enemy while the hero stands or moves along one axis only.
#include <vector>

#include "heroes/IPlayerAttack.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/TickTimer.h"

class IPlayer;

class LifeStealerAttackController : public net::NetworkBehaviour, public IPlayerAttack {
 public:
  float _attackDelayTime = 0.2f;
  float _firstPositionY = 0.5f;
  float yAxisValue = 0.2f;
  float _closestEnemyBack = 0.3f;

  void AttackStart() override;
  void AttackEnded(const engine::Vector3&) override {}
  void LaunchMissile() {}
  void RPC_LineRendererController();
  void ActiveEffects();
  void DeactiveEffects();
  void SetFirstPositions();
  void SetSecondPositions(const engine::Transform& closestEnemy);

  // (int)(damage x 0.25).
  static int HealFor(int damage);
  bool IsBeamShown() const { return _beamShown; }
  bool CanActiveLine() const { return _canActiveLine; }
  bool IsAnimationActive() const { return _isAnimationActive; }
  engine::Vector3 BeamStart() const { return _firstTransformPosition; }
  engine::Vector3 BeamEnd() const { return _closestEnemyPos; }

  void Spawned() override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 protected:
  void Awake() override;

 private:
  void AreaControl();
  void StartAttack();
  void SetIdleFromAttack(bool idle);

  engine::Ref<engine::GameObject> _beginEffect;
  engine::Ref<engine::GameObject> _endEffect;
  net::TickTimer _attackDelayTimer;
  engine::Vector3 _closestEnemyPos{};
  engine::Vector3 _firstTransformPosition{};
  std::vector<net::LagCompensatedHit> _hits;
  IPlayer* _relatedPlayer = nullptr;
  bool _canActiveLine = false;
  bool _isAnimationActive = false;
  bool _beamShown = false;
};
