#pragma once
// The Migmar hero's melee attack builds rage: every landed strike on the nearest enemy adds a stack,
// up to five, each making the hero move and attack 20 % faster (a bot's path agent too); all stacks
// fall away 5 + 5 x LongRage seconds after the last landed strike (a bot's agent speed is left as
// it was).
#include <vector>

#include "heroes/IPlayerAttack.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/TickTimer.h"

class IPlayer;

class MigmarAttackController : public net::NetworkBehaviour, public IPlayerAttack {
 public:
  static constexpr float StackStep = 0.2f;

  float _attackDelayTime = 0.25f;
  float _countFinishValue = 5;
  int _attackCount = 1;

  void AttackStart() override;
  // Not part of this attack: logged, never aborts.
  void AttackEnded(const engine::Vector3& targetPos) override;
  void AttackTarget(engine::Transform* target, int damage);
  void AbilityBarSizeDelta();
  void SetAbilirResetTimer();

  float Stacks() const { return _abilityCount; }
  bool IsRaging() const { return _canStartCount; }
  engine::Image* Bar() const { return _migmarAbilityBar.Get(); }

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 protected:
  void Awake() override;

 private:
  engine::Routine LaunchMelee();
  void AreaControl();
  void SetBarWidth(float width);

  net::TickTimer _resetAbilityTimer;
  float _abilityCount = 0;
  engine::Ref<engine::Image> _migmarAbilityBar;
  bool _canStartCount = false;
  engine::Ref<net::NetworkObject> _target;
  std::vector<net::LagCompensatedHit> _hits;
  IPlayer* _relatedPlayer = nullptr;
  bool _notImplementedLogged = false;
};
