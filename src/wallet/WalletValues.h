#pragma once
// What the wallet's screens read from the records, the sign-in and remote configuration, in one
// place: the balance, the verified pay ID, the history and the transfer minimum. Every read falls
// back to the new player's value while a record or service is missing.
#include <string>

#include "records/TransectionHistoryData.h"

class WalletValues {
 public:
  // The dollar balance as last read.
  static float Balance();
  // The pay ID the server verified; empty until then.
  static std::string VerifiedPayId();
  static TransectionHistoryData History();
  // Any history row with status 0 (a completed transfer).
  static bool HasSuccessfulTransfer();
  // The minimum of a transfer: the initial minimum for a new user without a completed transfer.
  static float GetMinTransfer();
  // Seconds after the account's creation before the first transfer.
  static int TransferBlockDuration();
};
