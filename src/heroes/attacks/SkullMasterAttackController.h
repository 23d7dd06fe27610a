#pragma once
// The Skull Master's attack: rings of skulls orbit the hero for the whole match and hurt what they
// touch; the attack itself only turns the hero to the nearest visible enemy. The rings follow the
// hero's skull stats: the first stat notice of the match makes them, later changes of the five skull
// stats add rings and skulls and re-apply the element (Range or AttackSpeed alone wait for the next
// one). The first element picked removes the other two from the hero's offers.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "heroes/IPlayerAttack.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/TickTimer.h"

class IPlayer;
class SkullMasterMissileGroup;

class SkullMasterAttackController : public net::NetworkBehaviour, public IPlayerAttack {
 public:
  float _attackDelayTime = 1;
  // The ring template.
  std::string _skullGroup = "SkullMasterMissileGroup";
  float _floatContolTolerance = 0.1f;

  void AttackStart() override;
  void AttackEnded(const engine::Vector3&) override {}
  void LaunchMissile() {}
  void StatsChanged(Enums::StatTypes changedStat);
  void PlayerDead();
  void PlayerRevived();
  void ResetPlayerSkill();
  void ClearAttackMissileGroup();

  const std::vector<engine::Ref<SkullMasterMissileGroup>>& Groups() const { return _attackMissileGroups; }
  engine::GameObject* MissileParent() const { return _attackMissileParent.Get(); }
  int CurrentSkullCount() const { return _currentTotalSkullCount; }
  int CurrentLayerCount() const { return _currentTotalSkullLayerCount; }
  // Skulls on all rings.
  int TotalSkulls() const;

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void CheckEnemyAround();
  bool ExcludeProperElementalSkulls();
  void SpawnGroup(int index, int skulls, int layers);

  net::TickTimer _attackDelayTimer;
  engine::Ref<engine::GameObject> _attackMissileParent;
  std::vector<engine::Ref<SkullMasterMissileGroup>> _attackMissileGroups;
  bool _isActive = false;
  bool _isFirstMissilesSpawned = false;
  std::vector<net::LagCompensatedHit> _hits;
  IPlayer* _relatedPlayer = nullptr;
  int _currentTotalSkullCount = 0;
  int _currentTotalSkullLayerCount = 0;
  int _currentIce = 0;
  int _currentFire = 0;
  int _currentPoison = 0;
  bool _missingTemplateLogged = false;
  engine::Subscriptions _subscriptions;
};
