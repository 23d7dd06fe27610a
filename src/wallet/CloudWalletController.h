#pragma once
// The client of the wallet's server-side functions: registering the player's e-mail and pay ID
// ("authenticateUser", after every records load when an e-mail is stored), verifying an exchange
// pay ID ("validateId") and withdrawing the balance to the verified pay ID ("transferRequest").
// Every request carries a salted hash over its fields. Results go out as two static events; the
// client's own statuses are 0 for a verification and 666 for a transfer whose reply did not arrive.
// Failing results are reported to analytics by status. It keeps no state between calls, and logs
// no pay ID, e-mail or hash.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Json.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"

class CloudWalletController : public engine::Component, public engine::Singleton<CloudWalletController> {
 public:
  // Replies of "validateId" and "transferRequest".
  struct IDVerificationResponse {
    int status = 0;
    std::optional<std::string> message;
    GAME_JSON_RECORD(IDVerificationResponse, status, message)
  };
  using TransferResponse = IDVerificationResponse;

  static inline engine::Event<const IDVerificationResponse&> OnCorvaniIDVerificationResulted;
  // status, message, the withdraw amount text that was sent.
  static inline engine::Event<int, const std::string&, const std::string&> OnCorvaniTransferResulted;

  static constexpr int TransferTimeoutStatus = 666;
  static constexpr const char* TransferTimeoutText = "Corvani Transaction Timedout";

  // Sends "authenticateUser" without waiting for its reply.
  engine::Task<void> CreateUser();
  // Sends "validateId" and raises OnCorvaniIDVerificationResulted once.
  engine::Task<void> VerifyCorvaniID(std::string id);
  // Sends "transferRequest" and raises OnCorvaniTransferResulted once. The amounts are finished texts.
  engine::Task<void> TransferAssets(std::string receiverID, std::string transferAmount, std::string withdrawAmount,
                                    std::string currency);

  // Analytics event names by reply status; empty for none.
  static std::string GetIdVerificationEventName(int status);
  static std::string GetTransactionResponseEventName(int status);
  // Whole milliseconds of the current UTC time counted from 0001-01-01 00:00:00, as decimal text.
  static std::string GetTimeInMiliseconds();
  static int64_t TimeInMiliseconds();
  // The environment id chosen at start-up, as the cloud service knows it.
  static std::string EnvironmentId();
  // The last four characters of an id, for log lines.
  static std::string Masked(const std::string& id);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Subscriptions _subscriptions;
};
