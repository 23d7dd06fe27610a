#pragma once
// The bank and dollar functions: "updateBankData" (a signed change of one bank counter, answered
// true or false) and "increaseUSDBalance" (dollars added to the balance). Both are money calls:
// each carries "requestId", a GUID the client keeps until the call is answered, and a repeat gets
// the first answer. Every change writes its ledger row, and credits stay within the registry's
// caps (a credit past one answers false, or 429 for dollars). A reward type without a bank counter
// (the dollar balance among them) answers true and changes nothing, so the client's undo of a
// refusal can never take dollars away.
namespace cloud {
class FunctionContext;
class FunctionRegistry;
}  // namespace cloud

class BankFunctions {
 public:
  static void Register(cloud::FunctionRegistry& registry);
  // The key argument of every money call the client keys itself.
  static constexpr const char* RequestKey = "requestId";
  // A player without a bank record gets the new player's (200 energy, ledgered).
  static void EnsureBank(cloud::FunctionContext& ctx);
};
