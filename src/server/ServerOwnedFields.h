#pragma once
// The members of a whole-record save that belong to the server. A record the client sends through
// "SaveObjectData" keeps these at their stored values, so a client echoing a record it read back
// loses nothing and a client forging one gains nothing:
//   Player_USD_Balance           the balance itself (created as 0 when absent, never changed after)
//   Player_Bank_Data             every counter (created as the new player's record when absent;
//                                changed only by the bank functions and claims, through the ledger)
//   Player_Character_Data        every hero's level and tokens, and which heroes are owned (created as
//                                the new player's record when absent; changed only by grants and
//                                "upgradeHero")
//   Player_Impact_Data           all three milestone flags
//   Player_Authentication_Data   CorvaniPayID and CorvaniID (the verified exchange identity)
//   Player_Transaction_History   Count and every row; the client may only set E (reported) on a
//                                row it matches by R
//   Player_Welcome_Offer_Data    EndTime and the five claimed flags
//   Player_Cash_Rally_Data       the claimed task ids
//   Player_Trophy_Road_Data      the claimed flags
//   Player_Refresh_Data          the Shop and RewardLadder lists (stamped by "SetRefreshTime")
//   Player_Season_Pass_Data      the track flags of every season; the client owns MaxProgress and
//                                may add a season the server does not hold (with no flag set)
// When the record is absent, the server-owned members take their new-player values.
#include <optional>
#include <string>

#include "platform/engine/Json.h"

struct ServerMergeResult {
  std::optional<engine::Json> Value;  // what to store; none when the save is refused
  std::string Error;                  // why it was refused
};

class ServerOwnedFields {
 public:
  // Validates `incoming` as the record of `key` and applies the rules above against `stored`.
  static ServerMergeResult Merge(const std::string& key, const std::optional<engine::Json>& stored,
                                 const engine::Json& incoming);
  // True for keys with server-owned members.
  static bool HasServerOwnedFields(const std::string& key);
};
