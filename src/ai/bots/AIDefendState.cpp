/*
 * Decides on each update between leaving for a booster, dealing with an enemy and walking the
 * route, in that order of priority. Enter copies the hero's references, the map's route and the
 * booster points from the machine, and the other methods work on those copies. Three flags hold
 * the movement between updates: _isMoving for a retreat, _isMovingDefendCenter for the walk along
 * the route, _isAtDefendBase once the route is done. Exit clears them, so each visit starts the
 * route from its first point.
 */
#include "ai/bots/AIDefendState.h"

#include <optional>

#include "ai/bots/AIStateMachine.h"
#include "ai/bots/IBotMap.h"
#include "ai/bots/IBotMatchRules.h"
#include "heroes/CoopSceneBoosterPoint.h"
#include "heroes/Player.h"
#include "heroes/PlayerSorroundingController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace {
int PurchaseCount(const PlayerSorroundingController* around, Enums::CoopBoosterTypes type) {
  if (!around) return 0;
  switch (type) {
    case Enums::CoopBoosterTypes::Heal:
      return around->HealPurcaseCount();
    case Enums::CoopBoosterTypes::Level:
      return around->LevelUpPurcaseCount();
    default:
      return around->GetPowerupCount(type);
  }
}

// Height is left out because the machine steers at the hero's own height: a spawn point lying
// higher or lower could otherwise never count as reached.
float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
  return engine::Vector3{a.x - b.x, 0, a.z - b.z}.Magnitude();
}
}  // namespace

bool AIDefendState::CanAfford(const AIStateMachine& machine, const CoopSceneBoosterPoint* point) {
  if (!point) return false;
  // The price depends on how many of this kind were bought before; without a surroundings
  // component that count is 0. Coins equal to the price are enough.
  const int price = point->GetCurrentPrice(PurchaseCount(machine.PlayerSorroundings.Get(), point->BoosterType));
  return machine.HeroCoins() >= price;
}

void AIDefendState::Enter() {
  AIStateMachine* m = _stateMachine;
  _relatedPlayer = m->RelatedPlayer;
  _localPlayerSorroundings = m->PlayerSorroundings;
  _defendBaseCenterTransform.clear();
  if (IBotMap* map = m->GetMapObject()) {
    // Read, not taken: taking it would move the heroes' spawn round-robin on at every return from a
    // booster, and a revived hero could land on the king.
    engine::Transform* spawn = map->PeekNextSpawnPos();
    _initialPosition = spawn ? spawn->GetPosition() : m->HeroPosition();
    for (engine::Transform* point : map->GetTachticalPoints()) _defendBaseCenterTransform.emplace_back(point);
  } else {
    // Without a map the bot holds where it stands and backs off toward there.
    if (!_loggedNoMap) engine::Debug::LogWarning("The co-op bot has no map: it defends where it stands");
    _loggedNoMap = true;
    _initialPosition = m->HeroPosition();
  }
  _healPoint = m->GetBoosterArea(Enums::CoopBoosterTypes::Heal);
  _levelUpPoint = m->GetBoosterArea(Enums::CoopBoosterTypes::Level);
  if (!_healPoint && !_loggedNoHealPoint) {
    engine::Debug::LogWarning("The co-op scene has no Heal booster point: the bot does not go to heal");
    _loggedNoHealPoint = true;
  }
  if (!_levelUpPoint && !_loggedNoLevelUpPoint) {
    engine::Debug::LogWarning("The co-op scene has no Level booster point: the bot does not go to level up");
    _loggedNoLevelUpPoint = true;
  }
  m->Stand();
  _isAtDefendBase = false;
  currentDefendCenterIndex = 0;
  MoveToDefendCenter();
}

void AIDefendState::MoveToDefendCenter() {
  AIStateMachine* m = _stateMachine;
  // An empty route, an index past its end and a reference that gives null all end here as no
  // point, and the bot stands still.
  engine::Transform* point =
      currentDefendCenterIndex >= 0 && currentDefendCenterIndex < static_cast<int>(_defendBaseCenterTransform.size())
          ? _defendBaseCenterTransform[currentDefendCenterIndex].Get()
          : nullptr;
  if (!point) {
    m->Stand();
    return;
  }
  _isMoving = false;
  _isMovingDefendCenter = true;
  m->Walk();
  m->UpdateAStarTarget(point->GetPosition());
}

bool AIDefendState::StillOnPoint(const CoopSceneBoosterPoint* point) const {
  const PlayerSorroundingController* around = _localPlayerSorroundings.Get();
  return point && around && around->LastHitBooster() == point->BoosterType;
}

bool AIDefendState::WantsHeal() const {
  const CoopSceneBoosterPoint* point = _healPoint.Get();
  // Strictly below: a fill rate of 0.49 wants a heal, 0.5 does not.
  return _stateMachine->HeroLifeFillRate() < HealBelowFillRate && CanAfford(*_stateMachine, point) &&
         !StillOnPoint(point);
}

bool AIDefendState::WantsLevelUp() const {
  const CoopSceneBoosterPoint* point = _levelUpPoint.Get();
  return CanAfford(*_stateMachine, point) && !StillOnPoint(point);
}

void AIDefendState::Retreat() {
  AIStateMachine* m = _stateMachine;
  ++Retreats;
  _isMoving = true;
  // The bot leaves the route when it backs off, so the route begins again at its first point once
  // no enemy is left.
  currentDefendCenterIndex = 0;
  _currentPosOnMoveStart = m->HeroPosition();
  m->Walk();
  m->UpdateAStarTarget(_initialPosition);
}

void AIDefendState::CheckRoutePoint() {
  AIStateMachine* m = _stateMachine;
  engine::Transform* point = currentDefendCenterIndex < static_cast<int>(_defendBaseCenterTransform.size())
                                 ? _defendBaseCenterTransform[currentDefendCenterIndex].Get()
                                 : nullptr;
  // A point that gives null is passed over at once and not counted as reached. On a route of three
  // points, reaching index 2 raises the index to 3, which ends the walk and makes the bot hold
  // there.
  if (point && engine::Vector3::Distance(m->HeroPosition(), point->GetPosition()) > RoutePointReach) return;
  if (point) ++RoutePointsReached;
  ++currentDefendCenterIndex;
  if (currentDefendCenterIndex < static_cast<int>(_defendBaseCenterTransform.size())) {
    MoveToDefendCenter();
    return;
  }
  _isMovingDefendCenter = false;
  m->Stand();
  _isAtDefendBase = true;
}

void AIDefendState::UpdateLogic() {
  AIStateMachine* m = _stateMachine;
  if (WantsHeal()) {
    m->ChangeState(m->HealBoosterState.get());
    // Return right after the change: Exit has already cleared the movement fields, and going on
    // would steer the bot against the state it has just entered.
    return;
  }
  if (WantsLevelUp()) {
    m->ChangeState(m->LevelUpBoosterState.get());
    return;
  }
  const float range = m->HeroStat(Enums::StatTypes::Range);
  // With a Range of 10, enemies are looked for within 12 and one closer than 7 makes the bot back
  // off.
  m->QueryLayer(range * EnemySearchShare, m->EnemyLayer, hits);
  // Objects destroyed this tick, and enemies already dead, are no enemy.
  std::erase_if(hits, [](const net::LagCompensatedHit& hit) {
    const engine::GameObject* go = hit.GameObject.Get();
    if (!go || !engine::IsAlive(hit.GameObject)) return true;
    std::optional<BotEnemyInfo> info = BotMatchRules().EnemyInfo(*go);
    // An object the match rules have no enemy info for stays in the list; only one known to be no
    // longer valid is dropped.
    return info && !info->IsValid;
  });
  m->EnemyInArea = m->Nearest(hits);
  engine::Transform* enemy = m->EnemyInArea.Get();
  if (enemy) {
    // A retreat under way is not judged again until it has covered its step. If the enemy is still
    // too close on the next update a new retreat begins, so the bot backs off in steps of a little
    // over 0.5.
    if (_isMoving) {
      // At the retreat point the bot can go no farther: it stands and fights there.
      if (engine::Vector3::Distance(m->HeroPosition(), _currentPosOnMoveStart) > RetreatStep ||
          FlatDistance(m->HeroPosition(), _initialPosition) <= RetreatStep) {
        _isMoving = false;
        m->Stand();
      }
      return;
    }
    _isMovingDefendCenter = false;
    // An enemy met on the way sends the bot back to the first route point afterwards. A bot
    // already holding the last point keeps _isAtDefendBase, and so stays there, unless the enemy
    // comes too close.
    currentDefendCenterIndex = 0;
    m->Stand();
    if (engine::Vector3::Distance(m->HeroPosition(), enemy->GetPosition()) < range * RetreatShare) {
      _isAtDefendBase = false;
      if (FlatDistance(m->HeroPosition(), _initialPosition) > RetreatStep) Retreat();
    }
    return;
  }
  // With no enemy left an unfinished retreat is dropped, and the bot takes up the route unless it
  // still holds the last point.
  _isMoving = false;
  if (_isAtDefendBase) return;
  if (_isMovingDefendCenter) {
    CheckRoutePoint();
    return;
  }
  MoveToDefendCenter();
}

void AIDefendState::Exit() {
  _isMoving = false;
  _isMovingDefendCenter = false;
  _isAtDefendBase = false;
  currentDefendCenterIndex = 0;
}
