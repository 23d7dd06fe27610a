#pragma once
// The wallet's functions, bound to the session's player:
//   "authenticateUser" {email, pay_id, hash}: registers the player's e-mail with the wallet; a pay_id
//     other than the one the service verified is ignored.
//     It also sends again the player's transfers still waiting for the exchange's answer.
//   "validateId" {playerMail, receiverId, timestamp, requestId, hash}: has the exchange verify a pay
//     ID with the session's Google e-mail (not the argument's), after the call's first transaction,
//     and on the exchange's 200 keeps it as the player's verified one (the service's table, mirrored
//     into the authentication record, server-owned). 400 a bad request or hash, 422 a pay ID that is
//     not the exchange's form or that the exchange refuses, 409 one another player verified, 502 no
//     exchange or no answer from it: nothing is stored then.
//   "transferRequest" {receiverId, currency, transferAmount, withdrawAmount, transactionId,
//     timestamp, hash}: withdraws the whole balance to the verified pay ID, once per transactionId.
//     One transaction debits it, ledgers it and writes the transfer (the history row with S 2);
//     after the commit, off the caller's thread, the exchange is sent the transfer keyed by its id;
//     a second transaction settles it: booked (S 0, 200 "Transfer complete"), refused (exactly the
//     amount given back, ledgered, S 1, 502 "Transfer failed") or no definite answer (S 2, the
//     dollars held, 500 "Transfer pending", sent again at the service's start and at the player's
//     next authenticateUser or transferRequest until the exchange answers). A repeated id answers
//     from its row. Refusals debit nothing: 400 a bad request, hash, currency or amount, 409 an id
//     of another player's, 428 a receiver other than the verified pay ID, 424 no balance record, 423
//     a balance of 0, 503 maintenance, 403 an account younger than TransferBlockDuration, 425 a
//     balance under the transfer minimum.
// Replies are {status, message}. The request hash is checked for consistency (recomputed with its
// own salt over the fields, the session's player id in the player's place); it is not what
// authorises a call: the session is. Pay IDs, e-mails and hashes are never logged.
#include <memory>
#include <string>
#include <vector>

namespace cloud {
class FunctionContext;
class FunctionRegistry;
class LocalCloudService;
}  // namespace cloud

// Asks the exchange whether a pay id is an account it holds for the e-mail (the session's Google
// e-mail; empty when none is linked). Called after the call's transaction, on a worker thread.
class PayIdVerifier {
 public:
  enum class Verdict { Verified, Unknown, Unavailable };
  virtual ~PayIdVerifier() = default;
  virtual Verdict Verify(const std::string& email, const std::string& payId) = 0;
};

class WalletFunctions {
 public:
  static void Register(cloud::FunctionRegistry& registry);
  // Whether `hash` (64 hex digits and a 10-character salt) is the request hash of `fields`.
  static bool HashMatches(const std::string& hash, const std::vector<std::string>& fields);
  // The exchange's pay-ID form: 6 to 16 digits.
  static bool IsPayIdForm(const std::string& payId);
  static constexpr const char* Currency = "ZQV";
  // A verifier that takes the exchange's place (tests); without one the exchange of the settings
  // ("exchange.url") is asked, and without that every validateId answers 502.
  static void SetPayIdVerifier(std::shared_ptr<PayIdVerifier> verifier);
  // The service's start: every transfer still waiting for the exchange's answer is sent again
  // (blocking; run it off the thread that serves requests).
  static void ResendPendingTransfers(cloud::LocalCloudService& service);
  // The pay id the service verified for the player; empty when none.
  static std::string VerifiedPayId(cloud::FunctionContext& ctx);
};
