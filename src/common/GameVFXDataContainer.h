/*
 * A plain record of effect template names, grouped by enemy status, boss, spawn and pickup, with
 * every name empty until it is filled in.
 */
#pragma once
// The shared effect templates that enemies, spawners and heroes spawn.
#include <string>

#include "platform/engine/Json.h"

struct GameVFXDataContainer {
  std::string EnemyStunnedEffect;
  std::string EnemySlowedEffect;
  std::string EnemyOnFireEffect;
  std::string EnemyPoisonedEffect;
  std::string EnemyDeadEffect;
  std::string MiniBossCloudEffect;
  std::string MiniBossAttackEffect;
  std::string TrophyBossCloudEffect;
  std::string TrophyBossAttackEffect;
  std::string EnemySpawnEffect;
  std::string MiniBossSpawnEffect;
  std::string CollectHealEffect;

  // The macro takes the fields by name, so a new effect has to be added to this list as well as
  // declared above to be part of the JSON record.
  GAME_JSON_RECORD(GameVFXDataContainer, EnemyStunnedEffect, EnemySlowedEffect, EnemyOnFireEffect, EnemyPoisonedEffect,
                   EnemyDeadEffect, MiniBossCloudEffect, MiniBossAttackEffect, TrophyBossCloudEffect,
                   TrophyBossAttackEffect, EnemySpawnEffect, MiniBossSpawnEffect, CollectHealEffect)
};
