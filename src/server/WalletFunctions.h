#pragma once
// The wallet's functions, bound to the session's player:
//   "authenticateUser" {email, pay_id, hash}: registers the player's e-mail with the wallet; a pay_id
//     other than the one the service verified is ignored.
//   "validateId" {playerMail, receiverId, timestamp, requestId, hash}: has the exchange verify a pay
//     ID (PayIdVerifier) and, on 200, keeps it as the player's verified one (the service's table,
//     mirrored into the authentication record, server-owned). 400 a bad request or hash, 422 a pay
//     ID that is not the exchange's form or that the exchange does not know, 409 one another player
//     verified, 503 no exchange to ask (none is installed until the exchange program exists):
//     nothing is stored then.
//   "transferRequest" {receiverId, currency, transferAmount, withdrawAmount, transactionId,
//     timestamp, hash}: withdraws the dollars to the verified pay ID, once per transactionId: the
//     balance is debited, ledgered, and a history row written, in one transaction. 400 a bad
//     request, hash, currency or amount (not a finite amount above 0), 428 a receiver other than
//     the verified pay ID, 424 no balance record, 423 a balance of 0, 425 an amount over the balance
//     or under the transfer minimum. A refusal changes nothing.
// Replies are {status, message}. The request hash is checked for consistency (recomputed with its
// own salt over the fields, the session's player id in the player's place); it is not what
// authorises a call: the session is. Pay IDs, e-mails and hashes are never logged.
#include <memory>
#include <string>
#include <vector>

namespace cloud {
class FunctionContext;
class FunctionRegistry;
}  // namespace cloud

// Asks the exchange whether a pay id is an account it holds. Called inside the call's transaction.
class PayIdVerifier {
 public:
  enum class Verdict { Verified, Unknown, Unavailable };
  virtual ~PayIdVerifier() = default;
  virtual Verdict Verify(const std::string& playerId, const std::string& payId) = 0;
};

class WalletFunctions {
 public:
  static void Register(cloud::FunctionRegistry& registry);
  // Whether `hash` (64 hex digits and a 10-character salt) is the request hash of `fields`.
  static bool HashMatches(const std::string& hash, const std::vector<std::string>& fields);
  // The exchange's pay-ID form: 6 to 16 digits.
  static bool IsPayIdForm(const std::string& payId);
  static constexpr const char* Currency = "ZQV";
  // The exchange's verifier; none (every validateId answers 503) until one is installed.
  static void SetPayIdVerifier(std::shared_ptr<PayIdVerifier> verifier);
  // The pay id the service verified for the player; empty when none.
  static std::string VerifiedPayId(cloud::FunctionContext& ctx);
};
