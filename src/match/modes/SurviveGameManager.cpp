/*
 * Keeps the running account of a survive or bounty match from the events it subscribes to while
 * enabled. A reported wave end first books its reward in the per-type earnings and then raises the
 * wave count. The game start arms the heal-area timer, and from then on the state authority's
 * network tick replaces the area whenever that timer runs out. Enemy and pickup events keep the
 * two map counts, and the pickup count is offered to others through a hook that exists only while
 * this component is enabled.
 */
#include "match/modes/SurviveGameManager.h"

#include <algorithm>

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAreaLifeLeechAttack.h"
#include "heroes/Player.h"
#include "heroes/XPStar.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/Map.h"
#include "match/MapManager.h"
#include "match/WaveHooks.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/net/Rpc.h"

// The tests run from the top, so the token rule wins over the trophy rules. Waves 0, 2, 4 and 6 to
// 13 give one trophy, waves 1, 3 and 5 give nothing, and from 14 on each gives two battle tokens.
// When earns comes back false the returned record is only a placeholder.
SurviveGameManager::InGameBankDataEarnings SurviveGameManager::EarningForWave(int w, bool& earns) {
  earns = true;
  if (w >= 14) return {Enums::RewardType::BattleToken, 2};
  if (w == 0 || w >= 6 || w % 2 == 0) return {Enums::RewardType::Trophy, 1};
  earns = false;
  return {Enums::RewardType::Trophy, 0};
}

// The height stays that of c. A draw of (0.1, 0) lands 1 away and is pushed out along the same
// direction to 3, while (0.5, 0) lands 5 away and stays. The test for a distance above 0 keeps the
// scaling from dividing by zero.
engine::Vector3 SurviveGameManager::HealAreaPoint(const engine::Vector3& c, engine::Vector2 draw) {
  engine::Vector3 p{c.x + 10 * draw.x, c.y, c.z + 10 * draw.y};
  p.x = std::clamp(p.x, c.x - 10, c.x + 10);
  p.z = std::clamp(p.z, c.z - 10, c.z + 10);
  const engine::Vector3 d{p.x - c.x, 0, p.z - c.z};
  const float distance = d.Magnitude();
  if (distance < 3 && distance > 0) p = c + d * (3 / distance);
  return p;
}

void SurviveGameManager::Spawned() { _earnings.clear(); }

void SurviveGameManager::OnDestroy() { ReleaseInstance(this); }

void SurviveGameManager::OnEnable() {
  _enemiesOnMap.clear();
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
  _subscriptions += EnemyAI::OnEnemySpawned.Subscribe(this, [this](engine::Transform* e) { EnemySpawned(e); });
  _subscriptions += EnemyAI::OnEnemyDead.Subscribe(this, [this](engine::Transform* e, Player*, bool) { EnemyDead(e); });
  _subscriptions += XPStar::OnStarSpawned.Subscribe(this, [this] { ++_totalStarCountOnMap; });
  _subscriptions += XPStar::OnStarCollected.Subscribe(this, [this] { StarCollected(); });
  _subscriptions += WaveHooks::OnSurviveWaveEnded.Subscribe(this, [this](int wave) { RPC_CurrentWaveEnded(wave); });
  // The trophy boss's aura steps add to this match's trophies.
  _subscriptions += EnemyAreaLifeLeechAttack::OnTrophyStep.Subscribe(this, [this](EnemyAI*) { IncreaseTrophy(1); });
  // The reader captures this, so OnDisable has to take it back before the manager can go away.
  WaveHooks::StarsOnMapReader = [this] { return _totalStarCountOnMap; };
}

void SurviveGameManager::OnDisable() {
  _subscriptions.Clear();
  WaveHooks::StarsOnMapReader = nullptr;
}

void SurviveGameManager::GameStarted() {
  _isActive = true;
  // Arming the timer here delays the first heal area by a full interval; a timer that is not
  // running would count as due on the next tick.
  _healAreaSpawnTimer = net::TickTimer::CreateFromSeconds(Runner(), _healAreaSpawnTreshold);
  MainApp* app = MainApp::Instance();
  _localPlayer = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
}

void SurviveGameManager::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_isActive) return;
  if (!_healAreaSpawnTimer.ExpiredOrNotRunning(Runner())) return;
  _healAreaSpawnTimer = net::TickTimer::CreateFromSeconds(Runner(), _healAreaSpawnTreshold);
  SpawnHealArea();
}

void SurviveGameManager::RPC_CurrentWaveEnded(int wave) {
  // The areas call with their wave index; the count is the manager's own.
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_CurrentWaveEnded, wave)) return;
  // The reward must be worked out before the count rises: the first wave end is judged as wave 0
  // and earns a trophy, and listeners then receive 1.
  CalculateReward();
  _currentWave = _currentWave + 1;
  OnWaveEnded.Raise(_currentWave);
}

void SurviveGameManager::CalculateReward() {
  MainApp* app = MainApp::Instance();
  // The bounty hunt uses this manager too, and its wave ends are counted without earning anything.
  if (!app || app->CurrentGameMode() != Enums::GameMode::SurvivorIO) return;
  bool earns = false;
  const InGameBankDataEarnings e = EarningForWave(_currentWave, earns);
  if (earns) Increase(e.RewardType, e.amount);
}

void SurviveGameManager::IncreaseTrophy(int amount) { Increase(Enums::RewardType::Trophy, amount); }

void SurviveGameManager::IncreaseBattleToken(int amount) { Increase(Enums::RewardType::BattleToken, amount); }

// Amounts of one type are merged, so each type has at most one record: two trophies booked one by
// one leave a single record of 2. GetCurrentRecord depends on this, as it returns the first match.
void SurviveGameManager::Increase(Enums::RewardType type, int amount) {
  for (auto& e : _earnings)
    if (e.RewardType == type) {
      e.amount += amount;
      return;
    }
  _earnings.push_back({type, amount});
}

SurviveGameManager::InGameBankDataEarnings SurviveGameManager::GetCurrentRecord(Enums::RewardType targetReward) const {
  for (const auto& e : _earnings)
    if (e.RewardType == targetReward) return e;
  // A type that was never earned reads as a zero amount, so callers need no separate check for a
  // missing record.
  return {targetReward, 0};
}

void SurviveGameManager::ForceSpawnNewWave() {
  if (WaveHooks::ForceSpawnNewSurviveWave) WaveHooks::ForceSpawnNewSurviveWave();
}

engine::Vector3 SurviveGameManager::GetSpawnPos() const {
  return HealAreaPoint(GetTransform().GetPosition(), engine::Random::InsideUnitCircle());
}

void SurviveGameManager::SpawnHealArea() {
  net::NetworkRunner* runner = Runner();
  if (!runner) return;
  // The old area may already have removed itself through its own lifetime timer, hence the
  // validity check before the despawn.
  if (net::NetworkObject* old = _healAreaOnMap.Get(); old && old->IsValid()) runner->Despawn(old);
  const engine::Vector3 p = GetSpawnPos();
  // The height is fixed at 0.35, whatever the height of the manager's own position.
  net::NetworkObject* area = runner->Spawn(_healAreaPrefab, {p.x, 0.35f, p.z});
  // Stored even when the spawn failed, so the reference never keeps pointing at the area just
  // despawned.
  _healAreaOnMap = area;
  if (!area) return;
  if (MapManager* maps = MapManager::Instance())
    if (Map* map = maps->SpawnedMap()) area->GetTransform().SetParent(&map->GetTransform(), true);
  OnHealAreaSpawned.Raise(area->GetTransform().GetPosition());
}

void SurviveGameManager::EnemySpawned(engine::Transform* enemy) {
  if (!enemy) return;
  // An enemy announced twice must not be counted twice, because EnemiesOnMap is simply the size of
  // this list.
  for (const auto& e : _enemiesOnMap)
    if (e.Get() == enemy) return;
  EnemyAI* ai = enemy->GetGameObject().GetComponent<EnemyAI>();
  if (!ai || ai->EnemyData().EnemyStyleType != Enums::EnemyType::Standart) return;
  _enemiesOnMap.emplace_back(enemy);
}

void SurviveGameManager::EnemyDead(engine::Transform* enemy) {
  // Entries whose enemy no longer exists are dropped along with the dead one, so a missed death
  // event is made good at the next death.
  _enemiesOnMap.erase(std::remove_if(_enemiesOnMap.begin(), _enemiesOnMap.end(),
                                     [enemy](const auto& e) { return !e || e.Get() == enemy; }),
                      _enemiesOnMap.end());
}

void SurviveGameManager::StarCollected() {
  // The count must not fall below zero, so a pickup collected without a matching spawn event is
  // logged and ignored.
  if (_totalStarCountOnMap <= 0) {
    engine::Debug::LogError("There is something wrong. Star Collected when there is no star on map. {0}",
                            _totalStarCountOnMap);
    return;
  }
  --_totalStarCountOnMap;
}
