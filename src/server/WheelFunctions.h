#pragma once
// The wheels and the piggy bank as the service decides them. Every call is keyed by "requestId", a
// GUID the client keeps until it is answered, so a resend is answered once and changes nothing.
//
//   "spinGromWheel" {requestId}: the service picks from its own "WheelDatas" Premium settings with
//       its own scripted counter (PremiumWheelSpinValue of the basic record, server-owned) and
//       answers {index, value}. The value waits for the player's next match: a hunt's
//       "matchStarted" binds it to that match, another mode's start drops it, a new spin replaces
//       it. The match credit pays by the bound value (1 when none).
//   "spinPiggyWheel" {requestId}: spends one PiggyWheel of the bank, picks from "PiggyWheelData"
//       (scripted only for WheelType MegaUltimate, counter PiggyWheelSpinValue) and applies the
//       won item to the piggy record: {index, kind}.
//   "usePiggyItem" {requestId, kind}: spends one Beefy, Nerdy or Flash and applies it.
//   The Hammer is "increaseUSDBalance" {source "piggy", bankStartTime}: it pays the service's own
//       TotalSaving x RewardMultiplier (the saving at most the bank's size), resets the bank and
//       spends the Hammer; the amount the client names is ignored.
//   "resetPiggyBankForUsdReset" {requestId}: the end of the one-off dollar reset rule: the bank is
//       reset once per player, while the service has a reset time.
//   "seedTestingDollars" {requestId, dollars?, piggySaving?, piggyMultiplier?, hammers?,
//       piggyWheels?}: tests only, on a service started to allow it (cloud-server --testing-seed, or
//       AllowTestingSeed in a test's process); refused with 403 everywhere else.
//
// The piggy record is the service's: whole-record saves keep what it holds (ServerOwnedFields).
#include <string>

#include "common/Enums.h"
#include "platform/cloud/FunctionContext.h"
#include "platform/engine/Json.h"
#include "records/PiggyBankData.h"

namespace cloud {
class FunctionRegistry;
struct FunctionReply;
}  // namespace cloud
struct ServerConfigSnapshot;

class WheelFunctions {
 public:
  static void Register(cloud::FunctionRegistry& registry);
  // A match start: a waiting Grom multiplier is bound to a hunt match and dropped by any other.
  static void MatchStarted(cloud::FunctionContext& ctx, const std::string& matchId, Enums::GameMode mode);
  // The multiplier the service bound to the match; 1 when none.
  static int MatchMultiplier(cloud::FunctionContext& ctx, const std::string& matchId);
  // The Hammer's break, from "increaseUSDBalance" with source "piggy".
  static cloud::FunctionReply BreakPiggyBank(cloud::FunctionContext& ctx, const engine::Json& args);

  // The piggy record the service holds; a new player's when none is stored or it cannot be read
  // (logged). Saved by SavePiggyBank.
  static PiggyBankData PiggyBank(cloud::FunctionContext& ctx);
  static void SavePiggyBank(cloud::FunctionContext& ctx, const PiggyBankData& bank);
  // A new or reset bank: saving 0, the default size, multiplier 1, from now for FlashEffect seconds;
  // the inventory of `kept`.
  static PiggyBankData NewPiggyBank(const ServerConfigSnapshot& config, engine::DateTime now,
                                    const PiggyBankData* kept = nullptr);
  // The one-off dollar reset resets the bank too (inventory kept), once per player: the server's own
  // reset and the client's rule ("resetPiggyBankForUsdReset") share the once. False when the stored
  // bank cannot be read.
  static bool ResetPiggyBankForUsdReset(cloud::FunctionContext& ctx);
  // An item's effect on a bank (not the Hammer); false for a non-finite result.
  static bool ApplyItem(PiggyBankData& bank, PiggyBankInventoryType kind, const ServerConfigSnapshot& config);

  // Whether "seedTestingDollars" answers (a cloud-server started with --testing-seed, the test
  // fixtures); off by default.
  static void AllowTestingSeed(bool on);

  static void EnsureTables(cloud::FunctionContext& ctx);
};
