#pragma once
// The networked templates the object pool fills at each match start, by group.
#include <string>
#include <vector>

#include "platform/engine/Json.h"

struct ScenePoolObjectsData {
  std::vector<std::string> PlayerAttacks;
  std::vector<std::string> PlayerAttackExplosions;
  std::vector<std::string> Enemies;
  std::vector<std::string> EnemyAttacks;
  std::vector<std::string> EnemyAttackExplosions;
  std::vector<std::string> Miscs;
  std::vector<std::string> MiscsEffects;
  std::vector<std::string> Texts;

  // Every template in pooling order: the groups in the order above, each in list order.
  std::vector<std::string> AllInOrder() const {
    std::vector<std::string> all;
    for (const auto* group : {&PlayerAttacks, &PlayerAttackExplosions, &Enemies, &EnemyAttacks, &EnemyAttackExplosions,
                              &Miscs, &MiscsEffects, &Texts})
      all.insert(all.end(), group->begin(), group->end());
    return all;
  }

  GAME_JSON_RECORD(ScenePoolObjectsData, PlayerAttacks, PlayerAttackExplosions, Enemies, EnemyAttacks,
                   EnemyAttackExplosions, Miscs, MiscsEffects, Texts)
};
