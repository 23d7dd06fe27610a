/*
 * Sends the bot from one spawn area to the next until a pickup or an enemy gives it something to
 * follow. Enter picks a destination, and UpdateLogic compares the hero's distance to the machine's
 * DestPosition and picks again on arrival. The machine's DoNotDisturb, raised by the first Enter,
 * holds back both the pickup and the enemy check.
 */
#include "ai/bots/AITargetAreaState.h"

#include "ai/bots/AIFollowEnemyState.h"
#include "ai/bots/AIStateMachine.h"
#include "ai/bots/IBotMatchRules.h"
#include "heroes/Player.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"

// Participant 7 on a map with 5 areas gets 7 % 5 = 2. The first test also keeps the modulo from
// dividing by zero.
int AITargetAreaState::FirstAreaIndex(int participantIndex, int areaCount) {
  if (areaCount <= 0) return -1;
  if (participantIndex < 0) return engine::Random::Range(0, areaCount);
  // A map with fewer areas than participants: the later bots start over from the first area.
  return participantIndex % areaCount;
}

void AITargetAreaState::GoToArea(int index) {
  const std::vector<engine::Vector3> areas = BotMatchRules().SpawnAreaPositions();
  if (index < 0 || index >= static_cast<int>(areas.size())) {
    engine::Debug::LogWarning("The map has no enemy spawn areas: the bot heads for the world origin");
    _stateMachine->UpdateAStarTarget(engine::Vector3::Zero());
    return;
  }
  _stateMachine->UpdateAStarTarget(areas[index]);
}

void AITargetAreaState::Enter() {
  AIStateMachine* m = _stateMachine;
  m->Walk();
  const int count = static_cast<int>(BotMatchRules().SpawnAreaPositions().size());
  int index;
  if (_isFirstAreaSearch) {
    m->DoNotDisturb = true;
    _isFirstAreaSearch = false;
    Player* hero = m->RelatedPlayer.Get();
    index = FirstAreaIndex(hero ? BotMatchRules().ParticipantIndex(*hero) : -1, count);
  } else {
    // Without areas the index is -1, which GoToArea turns into the world origin.
    index = count > 0 ? engine::Random::Range(0, count) : -1;
  }
  if (m->HasStateAuthority()) GoToArea(index);
}

void AITargetAreaState::UpdateLogic() {
  AIStateMachine* m = _stateMachine;
  // A pickup the bot was sent after overrides roaming (unless it is still making for its first area).
  if (!m->DoNotDisturb && m->HasPickupTarget()) {
    m->ChangeState(m->FollowEnemyState());
    return;
  }
  const bool inSight = !m->DoNotDisturb && m->QueryLayer(_enemySearchRange, m->EnemyLayer, hits) > 0;
  if (m->DoNotDisturb || !inSight) {
    if (!m->HasStateAuthority()) return;
    const float distance = engine::Vector3::Distance(m->HeroPosition(), m->DestPosition);
    if (m->DoNotDisturb) {
      // At 9 units the flag drops but the destination stays; a new area is drawn only below 5
      // units, unless something worth following turns up first.
      if (distance < FirstAreaReachDistance) m->DoNotDisturb = false;
    } else if (distance < AreaReachDistance) {
      const int count = static_cast<int>(BotMatchRules().SpawnAreaPositions().size());
      GoToArea(count > 0 ? engine::Random::Range(0, count) : -1);
    }
    return;
  }
  m->EnemyInArea = m->Nearest(hits);
  m->ChangeState(m->FollowEnemyState());
}
