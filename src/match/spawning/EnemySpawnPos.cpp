/*
 * Puts enemies on one spawn point and keeps the owning area's count in step with what was placed.
 * SpawnEnemyInArea takes the request and either goes straight to SpawnEnemy or starts
 * SpawnBehindEffect, whose wait is tracked in _pending. A spawn that fails, is dropped, or is
 * asked for at once in an inactive area goes back through the area's GiveBack; a death comes in
 * through RPC_EnemyKilled. Init links the area, and a point without one counts as active.
 */
#include "match/spawning/EnemySpawnPos.h"

#include <algorithm>

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAIStateMachine.h"
#include "ai/enemy/EnemySpawner.h"
#include "common/BetterWaitForSeconds.h"
#include "common/GameContext.h"
#include "heroes/GameVFXController.h"
#include "match/spawning/EnemySpawnAreaBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/net/Rpc.h"

void EnemySpawnPos::Init(EnemySpawnAreaBase* relatedArea) {
  _relatedArea = relatedArea;
  _isOccupied = false;
  GetTransform().SetLocalRotation(engine::Quaternion::Identity());
}

void EnemySpawnPos::ResetState() {
  _spawnedEnemyInArea = nullptr;
  _spawnedEnemyPrefab.clear();
  _isOccupied = false;
  _pending.clear();
}

bool EnemySpawnPos::AreaActive() const {
  EnemySpawnAreaBase* area = _relatedArea.Get();
  return !area || area->IsActive;
}

// Draws a new offset on each call, so a caller that needs the same spot twice must keep the
// result. With x = 10 the answer lies between 9.65 and 10.35.
engine::Vector3 EnemySpawnPos::GetSpawnPos() const {
  const engine::Vector3 p = GetTransform().GetPosition();
  const float dx = engine::Random::Range(-SpawnScatter, SpawnScatter);
  const float dz = engine::Random::Range(-SpawnScatter, SpawnScatter);
  return {p.x + dx, p.y + 0.51f, p.z + dz};
}

// Removes the former enemy just when every check passes: state authority, a live network object,
// an area whose waves ask for it, BounterHunter mode and an enemy still in its Idle state.
// Otherwise the old enemy stays on the map.
void EnemySpawnPos::DestroyPreviousEnemy() {
  if (!HasStateAuthority()) return;
  EnemyAI* previous = _spawnedEnemyInArea.Get();
  if (!previous || !net::IsObjectValid(previous->Object())) return;
  EnemySpawnAreaBase* area = _relatedArea.Get();
  if (!area || !area->SpawnAreaWaves().DestroyPreviousWave) return;
  if (GameContext::CurrentGameMode() != Enums::GameMode::BounterHunter) return;
  EnemyAIStateMachine* machine = previous->StateMachineController.Get();
  if (!machine || machine->CurrentStateName() != Enums::EnemyAIStates::Idle) return;
  area->Replaced();
  _spawnedEnemyInArea = nullptr;
  EnemySpawner::Despawn(&previous->GetGameObject());
}

void EnemySpawnPos::SpawnEnemyInArea(const std::string& enemyPrefab, bool withEffect,
                                     const std::function<void(engine::Transform*)>& onEnemySpawned) {
  // Marked before anything is placed, so the point already counts as taken during the effect's
  // wait.
  _isOccupied = true;
  DestroyPreviousEnemy();
  _spawnedEnemyPrefab = enemyPrefab;
  if (withEffect) {
    const uint64_t id = _nextPendingId++;
    // The entry goes in before the coroutine starts, because the handle exists only afterwards. It
    // is then found again by id, and if the entry has gone in the meantime nothing is stored.
    _pending.push_back({id, {}});
    engine::RoutineHandle handle = StartCoroutine(SpawnBehindEffect(enemyPrefab, id));
    for (Pending& p : _pending)
      if (p.Id == id) p.Routine = handle;
    return;
  }
  if (AreaActive()) {
    SpawnEnemy(enemyPrefab, GetSpawnPos(), onEnemySpawned);
    return;
  }
  // Handed to an inactive area: nothing is placed, so the area's count and the point go back.
  if (EnemySpawnAreaBase* area = _relatedArea.Get()) area->GiveBack();
  _isOccupied = false;
}

// The prefab name is taken by value: the coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
engine::Routine EnemySpawnPos::SpawnBehindEffect(std::string enemyPrefab, uint64_t id) {
  // Drawn once, so the enemy appears on the same x and z as its effect.
  const engine::Vector3 p = GetSpawnPos();
  if (GameVFXController* vfx = GameVFXController::Instance())
    EnemySpawner::Spawn(Runner(), vfx->Data.EnemySpawnEffect, engine::Vector3{p.x, 0.55f, p.z});
  co_await BetterWaitForSeconds::Wait(SpawnEffectDelay);
  // A pause keeps the spawn waiting until the area is active again; the match end drops it
  // (DropPendingSpawns), so every counted enemy is either placed or given back.
  while (!AreaActive()) co_await engine::NextFrame{};
  // The entry leaves the list before the spawn. SpawnEnemy may give the count back itself, and a
  // later DropPendingSpawns must not give it back again.
  _pending.erase(std::remove_if(_pending.begin(), _pending.end(), [id](const Pending& e) { return e.Id == id; }),
                 _pending.end());
  SpawnEnemy(enemyPrefab, p, nullptr);
}

void EnemySpawnPos::DropPendingSpawns() {
  // With nothing waiting the occupied flag is left alone, since it may stand for an enemy already
  // placed.
  if (_pending.empty()) return;
  EnemySpawnAreaBase* area = _relatedArea.Get();
  std::vector<Pending> dropped;
  // Emptied before the area is called, so a call back into this point finds nothing pending and no
  // spawn is given back twice. Three waiting spawns lead to three GiveBack calls.
  dropped.swap(_pending);
  for (Pending& p : dropped) {
    StopCoroutine(p.Routine);
    if (area) area->GiveBack();
  }
  _isOccupied = false;
}

void EnemySpawnPos::SpawnEnemy(const std::string& enemyPrefab, const engine::Vector3& position,
                               const std::function<void(engine::Transform*)>& onEnemySpawned) {
  EnemySpawnAreaBase* area = _relatedArea.Get();
  _totalSpawnCountAtPos += 1;
  // Created at the origin; the real position reaches the enemy through RPC_Init below.
  net::NetworkObject* obj = EnemySpawner::Spawn(Runner(), enemyPrefab, engine::Vector3{});
  EnemyAI* enemy = obj ? obj->GetGameObject().GetComponent<EnemyAI>() : nullptr;
  if (!enemy) {
    // No enemy template by that name (logged once by the spawner): nothing to report later.
    if (obj) EnemySpawner::Despawn(&obj->GetGameObject());
    if (area) area->GiveBack();
    _isOccupied = false;
    return;
  }
  _spawnedEnemyInArea = enemy;
  const int level = area ? area->WaveAfterLastWave() : 0;
  // The callback comes before RPC_Init, and the area event after it, so listeners of the event get
  // an enemy whose initialisation has been requested.
  if (onEnemySpawned) onEnemySpawned(&obj->GetTransform());
  enemy->RPC_Init(this, position, level);
  if (area) EnemySpawnAreaBase::OnAreaEnemySpawned.Raise(area, enemy);
}

void EnemySpawnPos::RPC_EnemyKilled() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_EnemyKilled)) return;
  EnemySpawnAreaBase* area = _relatedArea.Get();
  if (!area) return;
  // In TryMode the same prefab comes back behind the effect: the point stays occupied and the area
  // is not told of the kill. The argument is the member that SpawnEnemyInArea assigns to, a
  // self-assignment that leaves the string unchanged.
  if (area->SpawnAreaType() == Enums::EnemyAISpawnAreaTypes::TryMode) {
    SpawnEnemyInArea(_spawnedEnemyPrefab, true);
    return;
  }
  _spawnedEnemyInArea = nullptr;
  _isOccupied = false;
  area->RPC_EnemyKilledInArea();
}
