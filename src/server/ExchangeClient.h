#pragma once
// The cloud service's side of the exchange's partner API (ExchangeServer): blocking calls, for the
// steps a function runs after its commit, never inside a transaction or on the game's thread. The
// address is the setting "exchange.url", the key "exchange.partnerKey" (a secret, never logged),
// the time-out "exchange.timeoutSeconds" (10). Every answer that is not one of the exchange's
// definite ones counts as none.
#include <optional>
#include <string>

#include "platform/sdk/Secret.h"

class ExchangeClient {
 public:
  enum class PayIdAnswer { Valid, Invalid, NoAnswer };
  enum class TransferAnswer { Booked, Refused, NoAnswer };
  struct ReferralFacts {
    bool SignedUp = false;
    bool Traded = false;
  };

  // Nothing when no exchange address is set.
  static std::optional<ExchangeClient> FromSettings();
  ExchangeClient(std::string url, sdk::Secret key, double timeoutSeconds);

  PayIdAnswer ValidateId(const std::string& email, const std::string& payId) const;
  // Keyed by the game's transaction id: a repeat gets the first result.
  TransferAnswer Transfer(const std::string& transactionId, const std::string& payId, double amount) const;
  // Nothing when the exchange did not answer definitely.
  std::optional<ReferralFacts> Referral(const std::string& subId) const;
  // The exchange's word on a transfer: "booked", "refused", "unknown" (it holds none), or nothing.
  std::optional<std::string> TransferStatus(const std::string& transactionId) const;

 private:
  std::string _url;
  sdk::Secret _key;
  double _timeoutSeconds;
};
