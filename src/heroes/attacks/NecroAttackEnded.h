#pragma once
// The Necromancer's kill hook: every enemy the hero kills raises a summon on its spot, up to the cap
// (4, or trunc(MoreSummon x 4) once MoreSummon was picked). EvolvedSummon picks a stronger model
// for new summons and switches the live ones.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "heroes/IPlayerAttackEnded.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkBehaviour.h"

class IPlayer;
class NecromancerSummonController;

class NecroAttackEnded : public net::NetworkBehaviour, public IPlayerAttackEnded {
 public:
  std::string _summonAttacker = "NecromancerSummon";

  void AttackEnded(const engine::Vector3& targetPos, int opponentMaxLife) override;
  void DecreeseSummonCount();
  void RemoveSummonFromList(NecromancerSummonController* summon);
  void UpdateSummons(Enums::StatTypes changedStat);
  void RPC_UpdateSummons();

  int SummonCount() const { return _summonCount; }
  int SummonLevel() const { return _summonLevel; }
  int MaxSummonCount() const { return _maxSummonCount; }
  void SetMaxSummonCount(int count) { _maxSummonCount = count; }
  // Summons raised in this match.
  int SummonsRaised() const { return _summonsRaised; }
  const std::vector<engine::Ref<NecromancerSummonController>>& Summons() const { return _summons; }

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void ResetState() override;

 private:
  IPlayer* _relatedPlayer = nullptr;
  int _summonCount = 0;
  int _summonLevel = 0;
  int _maxSummonCount = 4;
  int _templateMaxSummonCount = 4;
  int _summonsRaised = 0;
  std::vector<engine::Ref<NecromancerSummonController>> _summons;
  bool _missingTemplateLogged = false;
  engine::Subscriptions _subscriptions;
};
