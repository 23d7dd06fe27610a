/*
 * Holds the nine whole-number balances of the bank record, each 0 until set, and lists them for
 * JSON; dollars have no field, so dollar amounts are kept elsewhere.
 */
#pragma once
#include "platform/engine/Json.h"
#include "records/CloudData.h"

// "Player_Bank_Data": the counted currencies.
struct PlayerBankData {
  int PlayerGold = 0;
  int PlayerDiamond = 0;
  int PlayerKey = 0;
  int PlayerTrophies = 0;
  int BattleTokens = 0;
  int TokenBoost = 0;
  int MegaCashWheel = 0;
  int AdSkip = 0;
  int PiggyWheel = 0;
  GAME_JSON_RECORD(PlayerBankData, PlayerGold, PlayerDiamond, PlayerKey, PlayerTrophies, BattleTokens, TokenBoost,
                   MegaCashWheel, AdSkip, PiggyWheel)
};

using CloudPlayerBankData = CloudData<PlayerBankData>;
