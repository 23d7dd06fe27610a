#pragma once
// The parameter map of one analytics event, filled in the order the keys go out. Each value keeps
// its kind on the wire: ints as integers, floats as numbers in their shortest float form (0.15, not
// 0.15000000596), bools and texts. The shared groups (the player-state block and the rest) read the
// in-memory records at the moment they are added.
#include <string>

#include "platform/engine/Json.h"

class AnalyticsParameters {
 public:
  AnalyticsParameters& Int(const char* key, int value);
  // A value that is not a finite number cannot go out: the send is dropped (std::domain_error).
  AnalyticsParameters& Float(const char* key, float value);
  AnalyticsParameters& Bool(const char* key, bool value);
  AnalyticsParameters& Text(const char* key, std::string value);

  // `cloudPlayerID`: the cloud id of the local preferences, "" before the first sign-in.
  AnalyticsParameters& CloudPlayerId(const char* key = "cloudPlayerID");
  // `player_battle_token`, `player_trophy`, `player_cash`, `player_gems`, `player_gold`.
  AnalyticsParameters& PlayerState();
  AnalyticsParameters& PremiumWheelActive() { return Int("premium_wheel_active", 1); }
  AnalyticsParameters& MegaWheelActive();
  AnalyticsParameters& CashMultiplier();
  // `match_id`: the current match id, "" before the first match of the run.
  AnalyticsParameters& MatchId();
  // `player_mail`: the e-mail of the authentication record.
  AnalyticsParameters& PlayerMail();

  engine::Json Take() { return std::move(_map); }

  // The readings the groups use; the values of a new player without the records.
  static float DollarBalance();
  static int HuntPlayCount();
  static std::string WalletId();
  // en-US general text of at most 7 significant digits: "0.05", "1.234568E+07".
  static std::string AmountText(float amount);

 private:
  engine::Json _map = engine::Json::object();
};
