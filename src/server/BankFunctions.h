#pragma once
// The bank and dollar functions: "updateBankData" (a signed change of one bank counter, answered
// true or false), "updateBankDataBatch" (several, each accepted or refused on its own) and
// "increaseUSDBalance" (dollars added to the balance, answered with what was "credited"). All are
// money calls: each carries "requestId", a GUID the client keeps until the call is answered, and a
// repeat gets the first answer. A match credit carries "matchId" instead and is its key: paid once
// per match, only for a match the service saw start, never over what a match of its mode can earn
// (ServerMatchPayments); a refused one (404 not started, 429 over the cap, 400 a negative or
// non-number amount) changes nothing. Every change writes its ledger row, and credits stay within the registry's
// caps (a credit past one answers false, or 429 for dollars). A reward type without a bank counter
// (the dollar balance among them) answers true and changes nothing, so the client's undo of a
// refusal can never take dollars away.
#include <cstdint>

namespace cloud {
class FunctionContext;
class FunctionRegistry;
}  // namespace cloud

class BankFunctions {
 public:
  static void Register(cloud::FunctionRegistry& registry);
  // The key argument of every money call the client keys itself.
  static constexpr const char* RequestKey = "requestId";
  // The key of a match credit.
  static constexpr const char* MatchKey = "matchId";
  // The multiplier a match credit's amount carries (the client's display copy); 1 when absent.
  static constexpr const char* MultiplierKey = "multiplier";
  // What a dollar credit without a match names as its source ("piggy", "reward", "claim").
  static constexpr const char* SourceKey = "source";
  // The co-op wave rule: wave 0, then every third from 1 to 13, then the even ones from 16.
  static bool CoopWaveEarnsTrophy(int wave);
  static constexpr int64_t MaxBatchEntries = 64;
  // A player without a bank record gets the new player's (200 energy, ledgered).
  static void EnsureBank(cloud::FunctionContext& ctx);
};
