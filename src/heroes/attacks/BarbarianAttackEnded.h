#pragma once
// The Barbarian's kill count: every kill this hero makes while it owns FestivalOfDeath (the stat
// above 0 at the moment of the kill) adds 3 to each later strike. It never shrinks in a match.
#include "heroes/IPlayerAttackEnded.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkBehaviour.h"

class Player;

class BarbarianAttackEnded : public net::NetworkBehaviour, public IPlayerAttackEnded {
 public:
  float _increaseOppopnentLife = 0.2f;

  void AttackEnded(const engine::Vector3& targetPos, int opponentMaxLife) override;
  int GetMonsterCount() const { return _killMonsterCount; }

  void Spawned() override;
  void ResetState() override { _killMonsterCount = 0; }

 private:
  engine::Ref<Player> _relatedPlayer;
  int _killMonsterCount = 0;
};
