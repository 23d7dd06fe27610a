#pragma once
// A blow on everything within 1 of the enemy on its target layer, 0.25 s after the call.
#include <string>
#include <vector>

#include "ai/enemy/IEnemyAttack.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/net/NetworkBehaviour.h"

class EnemyAI;

class EnemyDefaultMeleeAttack : public net::NetworkBehaviour, public IEnemyAttack {
 public:
  std::string _enemyHitEffect;
  std::vector<engine::Ref<engine::GameObject>> _enemyAttackEffects;

  void Attack() override;
  void Stop() override {}

  void Spawned() override;

 private:
  engine::Routine Blow();
  engine::Ref<EnemyAI> _relatedEnemy;
};
