/*
 * Shows the boss effect at once and places the boss itself after a delay, in a coroutine started
 * by each request. The request leaves its data in members, which the coroutine reads when the wait
 * is over.
 */
#include "match/spawning/BossSpawnPos.h"

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemySpawner.h"
#include "common/GameDataManager.h"
#include "match/MainApp.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"

void BossSpawnPos::SpawnEnemyInAreae(const std::string& enemyPrefab, int bossIndex, float delay, bool initFromRemote) {
  _currentBoss = bossIndex;
  _isOccupied = true;
  // Copied into a member because the caller's string may be gone by the time the delay has passed.
  _spawnedEnemyPrefab = enemyPrefab;
  StartCoroutine(SpawnWithDelay(delay, initFromRemote));
}

engine::Routine BossSpawnPos::SpawnWithDelay(float delay, bool initFromRemote) {
  MainApp* app = MainApp::Instance();
  net::NetworkRunner* runner = app ? app->NetworkRunner() : nullptr;
  const engine::Vector3 p = GetTransform().GetPosition();
  if (GameDataManager* data = GameDataManager::Instance())
    EnemySpawner::Spawn(runner, data->Content().VFXData.MiniBossSpawnEffect, {p.x, 0, p.z});
  co_await engine::WaitForSeconds(delay);
  // The runner is fetched again, since the session may have ended during the wait.
  runner = app ? app->NetworkRunner() : nullptr;
  if (!runner) co_return;
  // Counted before the spawn, so an attempt that fails still counts.
  ++_totalSpawnCountAtPos;
  net::NetworkObject* obj = runner->Spawn(_spawnedEnemyPrefab, p, engine::Quaternion::Identity());
  EnemyAI* boss = obj ? obj->GetGameObject().GetComponent<EnemyAI>() : nullptr;
  if (!boss) {
    engine::Debug::LogError("Boss template {0} could not be spawned", _spawnedEnemyPrefab);
    co_return;
  }
  _spawnedEnemyInArea = boss;
  boss->RPC_Init(nullptr, p, 0);
  boss->RPC_InitBoss(_currentBoss, initFromRemote, nullptr, _willBlockSpawnArea);
}
