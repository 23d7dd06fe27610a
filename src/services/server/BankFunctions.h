#pragma once
// The bank and dollar functions: "updateBankData" (a signed change of one bank counter, answered
// true or false) and "increaseUSDBalance" (dollars added to the balance). Every change writes its
// ledger row. A reward type without a bank counter (the dollar balance among them) answers true
// and changes nothing, so the client's undo of a refusal can never take dollars away.
namespace cloud {
class FunctionRegistry;
}

class BankFunctions {
 public:
  static void Register(cloud::FunctionRegistry& registry);
  // Setting "cloud.bankCreditCap": the largest credit one "updateBankData" call may make (1,000,000).
  static int BankCreditCap();
  // Setting "cloud.usdCreditCap": the largest amount one "increaseUSDBalance" call may add (50).
  static double UsdCreditCap();
};
