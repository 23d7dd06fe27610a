/*
 * Counts a kill when the player found at spawn has the stat; without a player or stat controller
 * the count stays as it is.
 */
#include "heroes/attacks/BarbarianAttackEnded.h"

#include "heroes/Player.h"
#include "heroes/SkillStatController.h"
#include "platform/engine/GameObject.h"

void BarbarianAttackEnded::Spawned() { _relatedPlayer = GetComponent<Player>(); }

void BarbarianAttackEnded::AttackEnded(const engine::Vector3&, int) {
  Player* hero = _relatedPlayer.Get();
  SkillStatController* stats = hero ? hero->SkillStatController() : nullptr;
  if (stats && stats->GetStatValue(Enums::StatTypes::FestivalOfDeath) > 0) ++_killMonsterCount;
}
