/*
 * Builds three cloud requests along the same path: gather the fields, hash them with a salt, put
 * them into a JSON object and hand it to CloudCodeManager. VerifyCorvaniID and TransferAssets then
 * wait for the reply, raise their result event first and report to analytics second, skipping the
 * report when the status has no event name. An empty reply covers a missing CloudCodeManager as
 * well as a missing answer, so listeners get a result in both cases.
 */
#include "wallet/CloudWalletController.h"

#include <algorithm>

#include "common/AppConstants.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Guid.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudAnalyticsController.h"
#include "services/CloudAuthManager.h"
#include "services/CloudCodeManager.h"
#include "services/OrbelFabHashCreator.h"
#include "services/PlayerAuthCloudSaveController.h"
#include "services/PlayerSessionAnalyticsData.h"
#include "wallet/WalletValues.h"

using GromvarConstants::AppConstants;

namespace {
// The three requests share this salt length, so changing it affects each hash they send.
constexpr int kSaltLength = 10;
// Milliseconds from 0001-01-01 to 1970-01-01.
constexpr int64_t kYearOneToUnixMs = 62135596800000LL;
}  // namespace

void CloudWalletController::Awake() { ClaimInstance(this, true); }

void CloudWalletController::OnDestroy() { ReleaseInstance(this); }

void CloudWalletController::OnEnable() {
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] {
    CloudSaveController* hub = CloudSaveController::Instance();
    PlayerAuthCloudSaveController* auth = hub ? hub->PlayerAuthDataController : nullptr;
    // Nothing is registered when the auth controller is missing or the loaded record holds no
    // e-mail.
    if (auth && !auth->AuthData.Data.PlayerEmail.empty()) CreateUser();
  });
  _subscriptions += CloudAuthManager::OnCloudAuthenticated.Subscribe(this, [](const cloud::PlayerInfo&) {});
}

void CloudWalletController::OnDisable() { _subscriptions.Clear(); }

int64_t CloudWalletController::TimeInMiliseconds() {
  // The clock counts from 1970, so the offset moves it to year one: one second after the Unix
  // epoch gives 62135596801000. Such values need 64 bits.
  return engine::DateTime::UtcNow().UnixMilliseconds() + kYearOneToUnixMs;
}

std::string CloudWalletController::GetTimeInMiliseconds() { return std::to_string(TimeInMiliseconds()); }

std::string CloudWalletController::EnvironmentId() { return cloud::CloudServices::EnvironmentId(); }

std::string CloudWalletController::Masked(const std::string& id) {
  if (id.empty()) return "(none)";
  // The size test keeps the unsigned subtraction from wrapping on short ids: "player1234" becomes
  // "...1234" and "abc" becomes "...abc".
  return "..." + id.substr(id.size() > 4 ? id.size() - 4 : 0);
}

std::string CloudWalletController::GetIdVerificationEventName(int status) {
  return PlayerSessionAnalyticsData::VerificationEventName(status).value_or("");
}

std::string CloudWalletController::GetTransactionResponseEventName(int status) {
  return PlayerSessionAnalyticsData::TransactionEventName(status).value_or("");
}

engine::Task<void> CloudWalletController::CreateUser() {
  std::string payId = WalletValues::VerifiedPayId();
  std::string email = PlayerPrefsManager::PlayerEmail();
  if (email.empty()) engine::Debug::Log("Empty Player Mail.");
  // The hash takes these fields in this order. The cloud ID goes into the hash but is not among
  // the arguments below.
  std::string hash = OrbelFabHashCreator::CreateHash({PlayerPrefsManager::PlayerCloudID(), email, payId}, kSaltLength);
  engine::Json args = engine::Json::object();
  args["email"] = email;
  args["pay_id"] = payId;
  args["hash"] = hash;
  engine::Debug::Log("User creation Started");
  CloudCodeManager* code = CloudCodeManager::Instance();
  // Without a CloudCodeManager nothing is sent. This co_return is also the only coroutine keyword
  // in the body; without one the function would be an ordinary one that lacks its return value.
  if (!code) co_return;
  // Its reply is not read.
  code->CloudCodeAuthenticateUser(std::move(args)).Guard(this);
}

// The id is taken by value because it is used again after the wait, when a caller's string could
// be gone.
engine::Task<void> CloudWalletController::VerifyCorvaniID(std::string id) {
  // The timestamp and request ID are made once and go into both the hash and the arguments, so the
  // two agree. The request ID is used again for analytics.
  std::string timestamp = GetTimeInMiliseconds();
  std::string requestId = engine::NewGuid();
  std::string hash = OrbelFabHashCreator::CreateHash(
      {PlayerPrefsManager::PlayerCloudID(), PlayerPrefsManager::PlayerEmail(), id, timestamp, requestId}, kSaltLength);
  engine::Json args = engine::Json::object();
  args["playerMail"] = PlayerPrefsManager::PlayerEmail();
  args["receiverId"] = id;
  args["timestamp"] = timestamp;
  args["requestId"] = requestId;
  args["hash"] = hash;
  engine::Debug::Log("Verify step timestamp: {0}", timestamp);
  engine::Debug::Log("Verify method started");
  std::optional<CloudCodeManager::WalletResponse> reply;
  if (CloudCodeManager* code = CloudCodeManager::Instance())
    reply = co_await code->CloudCodeValidateId(std::move(args)).Guard(this);
  // Starts with status 0 and no message, and is raised like that when no reply came.
  IDVerificationResponse response;
  std::string eventName;
  if (reply) {
    response.status = reply->status;
    response.message = reply->message;
    engine::Debug::Log("ID Verification Result{0}", response.status);
    OnCorvaniIDVerificationResulted.Raise(response);
    eventName = GetIdVerificationEventName(response.status);
  } else {
    engine::Debug::Log("Verify Result failed with timeout");
    OnCorvaniIDVerificationResulted.Raise(response);
  }
  // Without a reply the name is still empty, so an unanswered verification is not reported.
  // TransferAssets differs: it looks up a name for its timeout status.
  if (eventName.empty()) co_return;
  if (PlayerSessionAnalyticsData* analytics = CloudAnalyticsController::Session())
    analytics->CorvaniVerificationError(eventName, id, requestId, CloudAuthManager::CurrentPlayerId());
}

engine::Task<void> CloudWalletController::TransferAssets(std::string receiverID, std::string transferAmount,
                                                         std::string withdrawAmount, std::string currency) {
  std::string transactionId = engine::NewGuid();
  // The dashes go before the ID is first used, so the hash, the arguments, the log and analytics
  // carry the same text.
  transactionId.erase(std::remove(transactionId.begin(), transactionId.end(), '-'), transactionId.end());
  std::string timestamp = GetTimeInMiliseconds();
  std::string playerId = PlayerPrefsManager::PlayerCloudID();
  std::string environmentId = EnvironmentId();
  engine::Debug::Log("Env: {0}", environmentId);
  // Nine fields enter the hash in a fixed order, and swapping two of them changes it. The project,
  // environment and player IDs are hashed but not sent as arguments.
  std::string hash =
      OrbelFabHashCreator::CreateHash({AppConstants::CLOUD_ProjectID(), environmentId, playerId, timestamp,
                                       transactionId, receiverID, currency, transferAmount, withdrawAmount},
                                      kSaltLength);
  engine::Json args = engine::Json::object();
  args["receiverId"] = receiverID;
  args["currency"] = currency;
  args["transferAmount"] = transferAmount;
  args["withdrawAmount"] = withdrawAmount;
  args["transactionId"] = transactionId;
  args["timestamp"] = timestamp;
  args["hash"] = hash;
  engine::Debug::Log("Transfering assets for player:  {0} transaction {1}: {2} {3} for {4} USD", Masked(playerId),
                     transactionId, transferAmount, currency, withdrawAmount);
  // Stays empty when there is no CloudCodeManager, which leads to the timeout branch and status
  // 666.
  std::optional<CloudCodeManager::WalletResponse> reply;
  if (CloudCodeManager* code = CloudCodeManager::Instance())
    reply = co_await code->CloudCodeTransferRequest(std::move(args)).Guard(this);
  std::string eventName, message;
  if (reply) {
    // The withdraw amount is handed back as it was sent, so a listener can tell what the result
    // was for without keeping it.
    OnCorvaniTransferResulted.Raise(reply->status, reply->message, withdrawAmount);
    eventName = GetTransactionResponseEventName(reply->status);
    message = reply->message;
  } else {
    engine::Debug::Log("Transfer Result failed with timeout");
    OnCorvaniTransferResulted.Raise(TransferTimeoutStatus, TransferTimeoutText, withdrawAmount);
    eventName = GetTransactionResponseEventName(TransferTimeoutStatus);
    // Analytics gets its own timeout message here, while listeners were given TransferTimeoutText.
    message = PlayerSessionAnalyticsData::TransferTimeoutMessage;
  }
  if (eventName.empty()) co_return;
  if (PlayerSessionAnalyticsData* analytics = CloudAnalyticsController::Session())
    analytics->CorvaniTransactionError(eventName, receiverID, transactionId, playerId, transferAmount, withdrawAmount,
                                       currency, timestamp, message);
}
