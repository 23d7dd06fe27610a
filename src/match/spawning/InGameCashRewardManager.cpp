/*
 * Runs the cash pickup schedule from the match clock. Each time update first takes back a pickup
 * that no hero can reach, then either announces the next one or places it.
 * _currentSpawnedRewardIndex is both the number placed and the next slot in the schedule, so it
 * moves on after a successful spawn and back when a pickup is withdrawn. _isActiveCashReward holds
 * the schedule while a pickup lies on the map; it is set through the OnCashRewardSpawned event, so
 * the subscriptions of OnEnable must be in place before the first spawn.
 */
#include "match/spawning/InGameCashRewardManager.h"

#include <cmath>
#include <vector>

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "heroes/HeroMatchContext.h"
#include "heroes/Player.h"
#include "heroes/PlayerXPController.h"
#include "heroes/XPStar.h"
#include "match/GameManager.h"
#include "match/TimeManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/net/NetworkRunner.h"
#include "services/RemoteConfigDataManager.h"

namespace {
// Null when there is no remote configuration service; callers check for it.
const InGameCashRewardData* CashData() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  return remote ? &remote->GameCashRewardData : nullptr;
}
}  // namespace

void InGameCashRewardManager::Start() {
  // The tutorial question is asked and its answer not used: tutorial matches get pickups too.
  if (GameManager* gm = GameManager::Instance()) (void)gm->IsTutorialGame(true);
  _isTutorialGame = false;
  const InGameCashRewardData* data = CashData();
  TimeManager* clock = TimeManager::Instance();
  const float total = clock ? static_cast<float>(clock->TotalGameTime()) : 0.0f;
  // Without configuration the limit is 0, which CanSpawnRewardCash can never pass, so no pickup is
  // scheduled in that match.
  _maxCashRewardInSession = data ? data->GetMaxRewardCount(total) : 0;
  if (data && !(data->SpawnInterval > 0))
    engine::Debug::LogWarning("Cash reward SpawnInterval {0} is not a positive number of seconds; no cash pickups",
                              data->SpawnInterval);
}

void InGameCashRewardManager::OnEnable() {
  _subscriptions += TimeManager::OnRemainingTimeUpdate.Subscribe(this, [this](int s) { RemainingTimeUpdated(s); });
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] { _isActive = true; });
  _subscriptions += GameManager::OnGameEnded.Subscribe(this, [this] { _isActive = false; });
  _subscriptions += OnCashRewardSpawned.Subscribe(this, [this](engine::Transform*) { _isActiveCashReward = true; });
  _subscriptions += PlayerXPController::OnCashRewardCollected.Subscribe(
      this, [this](net::NetworkObject* hero, float amount) { CashRewardCollected(hero, amount); });
}

// The index is compared with the limit before it is used: with a limit of 3, slots 0, 1 and 2 are
// placed and index 3 ends the schedule.
bool InGameCashRewardManager::CanSpawnRewardCash() const {
  return _isActive && !_isTutorialGame && _currentSpawnedRewardIndex < _maxCashRewardInSession && HasStateAuthority() &&
         !_isActiveCashReward;
}

// Asks for the nearest point to the wanted place in each hero's own walkable area and keeps the
// closest. If one hero's area offers a point 2 away and another's a point 3 away, the first wins;
// on a tie the earlier hero's point stays. A hero off the graph is skipped, and an empty hero list
// gives no place once a graph exists.
std::optional<engine::Vector3> InGameCashRewardManager::ReachablePlace(const engine::Vector3& wanted,
                                                                       const std::vector<engine::Vector3>& heroes) {
  IPathGraphQuery* graph = GameContext::PathGraph;
  if (!graph) return wanted;
  std::optional<engine::Vector3> best;
  for (const engine::Vector3& hero : heroes) {
    const std::optional<int> area = graph->NearestNodeArea(hero);
    if (!area) continue;
    const std::optional<engine::Vector3> p = graph->NearestPointInArea(wanted, *area);
    if (p && (!best || engine::Vector3::Distance(*p, wanted) < engine::Vector3::Distance(*best, wanted))) best = p;
  }
  return best;
}

std::vector<engine::Vector3> InGameCashRewardManager::LivingHeroPositions() const {
  std::vector<engine::Vector3> out;
  if (IHeroMatchContext* match = HeroMatchContext::Get())
    for (Player* hero : match->Heroes())
      if (hero && !hero->IsDead()) out.push_back(hero->PlayerTransform().GetPosition());
  return out;
}

void InGameCashRewardManager::TakeBackUnreachablePickup() {
  const InGameCashRewardData* data = CashData();
  engine::Transform* pickup = _pickup.Get();
  if (!_isActiveCashReward || !pickup || !data || !HasStateAuthority()) return;
  // A pickup is left alone for one whole spawn interval, which gives heroes time to get to it
  // before its place is questioned.
  if (engine::Time::GameTime() - _pickupPlacedAt < data->SpawnInterval) return;
  auto* star = pickup->GetGameObject().GetComponent<XPStar>();
  if (!star || star->IsTaken()) return;
  const engine::Vector3 at = pickup->GetPosition();
  const std::optional<engine::Vector3> place = ReachablePlace(at, LivingHeroPositions());
  // Reachable when a hero's area comes within the pickup's reach (the heroes' pickup scan).
  if (place && engine::Vector3::Distance({place->x, 0, place->z}, {at.x, 0, at.z}) < 1.0f) return;
  engine::Debug::Log("No hero can reach the cash pickup at ({0:.1f}, {1:.1f}); it is taken back", at.x, at.z);
  _pickup = nullptr;
  _isActiveCashReward = false;
  // The slot is opened again: after the third pickup the index goes from 3 to 2. As that slot's
  // time has normally passed, the same clock update can already place a replacement.
  --_currentSpawnedRewardIndex;
  if (net::NetworkObject* obj = star->Object(); obj && Runner()) Runner()->Despawn(obj);
}

void InGameCashRewardManager::RemainingTimeUpdated(int remainingTime) {
  // Runs before the spawn check, because a pickup still counted as active would block it.
  TakeBackUnreachablePickup();
  if (!CanSpawnRewardCash()) return;
  const InGameCashRewardData* data = CashData();
  TimeManager* clock = TimeManager::Instance();
  if (!data || !clock) return;
  const float elapsed = static_cast<float>(clock->TotalGameTime() - remainingTime);
  const float due = data->GetRewardTime(_currentSpawnedRewardIndex);
  // An exact match, so the countdown is raised on one second of the clock. With a due time of 60
  // and the threshold of 4 it comes at 56 with the value 3. If the former pickup still lies there
  // at that second, the check above returns first and this one comes without a warning.
  if (due - static_cast<float>(_incomingCashDisplayTreshold) == elapsed) {
    OnIncomingCashReward.Raise(_incomingCashDisplayTreshold - 1);
    return;
  }
  // Tests for due or overdue, so a slot held up by an earlier pickup or by a failed SpawnReward is
  // tried again on later updates.
  if (due <= elapsed) SpawnReward();
}

// The early returns leave the index as it is, so the slot stays open for the next clock update.
void InGameCashRewardManager::SpawnReward() {
  GameDataManager* data = GameDataManager::Instance();
  net::NetworkRunner* runner = Runner();
  if (!data || !runner || data->USD().empty()) return;
  // The enemy first: a pickup with nobody to lie beside waits for the next second.
  std::vector<EnemyAI*> enemies;
  for (EnemyAI* e : engine::FindObjectsOfType<EnemyAI>())
    if (!e->IsAlly && !e->IsDead && e->IsInited && (!e->LifeController || !e->LifeController->IsKilled()))
      enemies.push_back(e);
  if (enemies.empty()) {
    engine::Debug::Log("No enemy to place the cash beside; trying again next second");
    return;
  }
  EnemyAI* beside = enemies[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(enemies.size())))];
  const engine::Vector3 wanted =
      beside->GetTransform().GetPosition() +
      engine::Vector3{engine::Random::Range(-1.5f, 1.5f), 0, engine::Random::Range(-1.5f, 1.5f)};
  // The spot beside the enemy is only a wish; the pickup lands on the closest point to it that a
  // living hero's area contains.
  const std::optional<engine::Vector3> place = ReachablePlace(wanted, LivingHeroPositions());
  if (!place) {
    engine::Debug::Log("No hero stands on walkable ground to reach the cash; trying again next second");
    return;
  }
  const engine::Vector3 p = *place + engine::Vector3{0, 1, 0};
  net::NetworkObject* obj = runner->Spawn(data->USD(), p, engine::Quaternion::Identity());
  XPStar* star = obj ? obj->GetGameObject().GetComponent<XPStar>() : nullptr;
  if (!star) {
    engine::Debug::LogError("Cash pickup template {0} is not a pickup", data->USD());
    return;
  }
  engine::Debug::Log("Cash Spawned");
  star->RPC_InitStar();
  const InGameCashRewardData* cash = CashData();
  star->USDAmount = cash ? cash->MinRewardAmount : 0.0f;
  // Index, reference and time are set before the event, so listeners that ask for PickupOnMap or
  // TotalSpawnedRewardCount already see the new pickup. This class's own subscriber then sets the
  // active flag.
  ++_currentSpawnedRewardIndex;
  _pickup = &star->GetTransform();
  _pickupPlacedAt = engine::Time::GameTime();
  OnCashRewardSpawned.Raise(&star->GetTransform());
}

// Listeners hear of the taking while IsActiveCashReward is still true; clearing the flag
// afterwards lets the next slot go ahead.
void InGameCashRewardManager::CashRewardCollected(net::NetworkObject* killerPlayer, float amount) {
  OnCashRewardTaken.Raise(killerPlayer, amount);
  _isActiveCashReward = false;
}
