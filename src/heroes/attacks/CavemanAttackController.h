#pragma once
// The Caveman's attack: after the attack delay a bone weapon is laid in front of the hero towards the
// nearest visible enemy; it raises a line of bones as long as the hero's range. With Regen (below 2,
// as the hero was tuned) the hero heals every second.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "heroes/IPlayerAttack.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/TickTimer.h"

class IPlayer;

class CavemanAttackController : public net::NetworkBehaviour, public IPlayerAttack {
 public:
  float _attackDelayTime = 0.2f;
  float _regenValue = 1;
  std::string _enemyLayerName = "Enemy";
  // The bone weapon template.
  std::string MeleeWeapon = "CavemanWeapon";

  void AttackStart() override;
  void AttackEnded(const engine::Vector3&) override {}
  void StatsChanged(Enums::StatTypes changed);

  bool IsRegenerating() const { return _regenRunning; }
  float RegenValue() const { return _regenValue; }
  // Bone weapons laid so far.
  int WeaponsLaunched() const { return _weaponsLaunched; }

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 private:
  void AreaControl();
  void LaunchMelee();
  engine::Routine Regenerate();

  net::TickTimer _attackDelayTimer;
  std::vector<net::LagCompensatedHit> _hits;
  IPlayer* _relatedPlayer = nullptr;
  bool _regenRunning = false;
  engine::RoutineHandle _regenRoutine;
  int _weaponsLaunched = 0;
  bool _missingTemplateLogged = false;
  engine::Subscriptions _subscriptions;
};
