#pragma once
// Record of the remote key "InitialMatchsEnemyBalanceData": the factors that soften the first matches.
#include "platform/engine/Json.h"

struct InitialMatchsEnemyBalanceData {
  float HuntEarlyBossDamageAmount = 0;
  float HuntEarlyEnemyDamageAmount = 0;
  float SurviveEarlyEnemyDamageAmount = 0;
  float SurviveMidEnemyDamageAmount = 0;
  float SurviveEarlyEnemyLifeAmount = 0;
  float SurviveMidEnemyLifeAmount = 0;

  GAME_JSON_RECORD(InitialMatchsEnemyBalanceData, HuntEarlyBossDamageAmount, HuntEarlyEnemyDamageAmount,
                   SurviveEarlyEnemyDamageAmount, SurviveMidEnemyDamageAmount, SurviveEarlyEnemyLifeAmount,
                   SurviveMidEnemyLifeAmount)
};
