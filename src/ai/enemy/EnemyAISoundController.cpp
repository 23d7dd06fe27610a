/*
 * Passes an enemy's sounds to the shared SoundManager together with the audio source to play them
 * on. Spawned has to run first, since attack sounds need the enemy reference it stores.
 */
#include "ai/enemy/EnemyAISoundController.h"

#include "ai/enemy/EnemyAI.h"
#include "platform/engine/GameObject.h"
#include "sound/SoundManager.h"

void EnemyAISoundController::Spawned() {
  _relatedEnemy = GetGameObject().GetComponent<EnemyAI>();
  // A source that is already assigned wins over the one on the object.
  if (!EnemyAudioSource) EnemyAudioSource = GetGameObject().GetComponent<engine::AudioSource>();
}

void EnemyAISoundController::PlayAttackSound() {
  SoundManager* sound = SoundManager::Instance();
  EnemyAI* enemy = _relatedEnemy.Get();
  if (!sound || !enemy) return;
  sound->PlayEnemySound(enemy->EnemyData().EnemyType, EnemyAudioSource.Get());
}

void EnemyAISoundController::PlayBossStateSound(Enums::BossSoundTypes bossSoundTypes, Enums::EnemyType enemyType) {
  if (enemyType != Enums::EnemyType::MiniBoss) return;
  if (SoundManager* sound = SoundManager::Instance())
    sound->PlayMiniBossEnemySound(bossSoundTypes, EnemyAudioSource.Get());
}
