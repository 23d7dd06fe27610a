#pragma once
// The enemy's attack sound and a mini boss's walk and attack sounds, on the enemy's own source.
#include "common/Enums.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkBehaviour.h"

class EnemyAI;

class EnemyAISoundController : public net::NetworkBehaviour {
 public:
  engine::Ref<engine::AudioSource> EnemyAudioSource;

  void PlayAttackSound();
  void PlayBossStateSound(Enums::BossSoundTypes bossSoundTypes, Enums::EnemyType enemyType);

  void Spawned() override;

 private:
  engine::Ref<EnemyAI> _relatedEnemy;
};
