#include "services/CloudCodeManager.h"

#include "common/GameContext.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Numbers.h"
#include "records/CashRallyCloudSaveDataController.h"
#include "records/CloudDataConstants.h"
#include "records/CloudSaveController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/RecordJson.h"
#include "records/RefreshCloudSaveDataController.h"
#include "records/SeasonPassProgressDataController.h"
#include "records/TrophyRoadProgressDataController.h"
#include "records/USDCloudSaveController.h"
#include "services/RemoteConfigDataManager.h"

using GromvarConstants::CloudDataConstants;

namespace {

CloudSaveController* Hub() { return CloudSaveController::Instance(); }

// Reads a reply record; a reply that is not an object is a malformed reply.
template <class T>
bool ReadReply(const std::string& function, const CloudCodeManager::CallResult& r, T& out) {
  if (!r.Reply.is_object() || !engine::json::ReadValue(r.Reply, out)) {
    engine::Debug::LogError("Reply of {0} is malformed: {1}", function, r.Reply.dump());
    return false;
  }
  return true;
}

// 429: the service's cap on credits refused the claim; nothing was granted.
bool IsRefusal(int status) {
  return status == 204 || status == 402 || status == 403 || status == 404 || status == 409 || status == 423 ||
         status == 429;
}

// The step index of a "level" text; 0 when it is not a number.
int StepIndex(const std::string& level) {
  int v = 0;
  return engine::TryParseInt(level, v) ? v : 0;
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

void CloudCodeManager::Awake() {
  if (!ClaimInstance(this, true)) return;
  RecordServices::ServerCalls = this;
  // The shared time rules ask the server's clock.
  GameContext::ServerTimeReader = [] {
    CloudCodeManager* code = CloudCodeManager::Instance();
    return code ? code->GetTime() : engine::Task<std::string>::FromResult(LocalUtcNowText());
  };
}

void CloudCodeManager::OnDestroy() {
  if (Instance() == this) GameContext::ServerTimeReader = nullptr;
  if (RecordServices::ServerCalls == this) RecordServices::ServerCalls = nullptr;
  ReleaseInstance(this);
}

std::string CloudCodeManager::LocalUtcNowText() { return engine::DateTime::UtcNow().ToGeneralString(); }

engine::Task<CloudCodeManager::CallResult> CloudCodeManager::CallFunction(std::string function, engine::Json args,
                                                                          bool statusInReply) {
  auto pending = cloud::CloudFunctions::Call(function, std::move(args));
  cloud::FunctionResult r = co_await pending.Guard(this);
  CallResult out;
  if (r.IsTimeout()) {
    out.Status = CallStatus::Timeout;
    out.Error = r.Error.empty() ? "the call timed out" : r.Error;
    co_return out;
  }
  if (!r.Answered()) {
    out.Status = CallStatus::Failed;
    out.Error = r.Error.empty() ? "the call failed" : r.Error;
    co_return out;
  }
  // A refusal of a claim carries its code in the reply's status, which the claim's handler reads.
  if (r.Status == 200 || (statusInReply && r.Reply.is_object() && r.Reply.contains("status"))) {
    out.Status = CallStatus::Ok;
    out.Reply = std::move(r.Reply);
    co_return out;
  }
  out.Status = CallStatus::Failed;
  out.Error = function + " refused with status " + std::to_string(r.Status);
  if (r.Reply.is_object() && r.Reply.contains("message") && r.Reply["message"].is_string())
    out.Error += ": " + r.Reply["message"].get<std::string>();
  co_return out;
}

// ---- Server time ----------------------------------------------------------------------------

engine::Task<std::string> CloudCodeManager::GetTime() {
  engine::Debug::Log("Get time");
  engine::Json args = engine::Json::object();
  auto call = CallFunction("whatTimeIsIt", std::move(args));
  CallResult r = co_await call.Guard(this);
  if (r.Ok() && r.Reply.is_string()) co_return r.Reply.get<std::string>();
  if (r.Ok()) engine::Debug::LogError("Reply of whatTimeIsIt is malformed: {0}", r.Reply.dump());
  engine::Debug::Log("Get time error: Returning local Utcnow");
  co_return LocalUtcNowText();
}

// ---- Record save ----------------------------------------------------------------------------

engine::Task<RecordSaveOutcome> CloudCodeManager::CloudCodeCloudSave(std::string key, engine::Json value,
                                                                     int64_t version) {
  engine::Json args = engine::Json::object();
  args["SaveDataKey"] = key;
  args["SaveDataValue"] = std::move(value);
  args["SaveDataVersion"] = version;
  // A refusal carries its status in the reply; the write lock's conflict is one of them.
  auto call = CallFunction("SaveObjectData", std::move(args), true);
  CallResult r = co_await call.Guard(this);
  RecordSaveOutcome out;
  auto versionOf = [](const engine::Json& reply) -> int64_t {
    auto it = reply.find("version");
    return it != reply.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
  };
  int status = r.Ok() && r.Reply.is_object() && r.Reply.contains("status") && r.Reply["status"].is_number_integer()
                   ? r.Reply["status"].get<int>()
                   : 200;
  if (r.Ok() && status != 200) {
    out.Conflict = status == 409;
    out.Version = versionOf(r.Reply);
    std::string message = r.Reply.value("message", std::string());
    if (!out.Conflict) engine::Debug::LogError("{0} could not be saved: status {1} {2}", key, status, message);
    co_return out;
  }
  if (!r.Ok()) {
    engine::Debug::LogError("{0} could not be saved: {1}", key, r.Error);
    co_return out;
  }
  CloudCodeResponse reply;
  ReadReply("SaveObjectData", r, reply);
  engine::Debug::Log("cloudsave set {0}", reply.statusNotification);
  out.Saved = true;
  out.Version = versionOf(r.Reply);
  co_return out;
}

// ---- Season -----------------------------------------------------------------------------------

engine::Task<void> CloudCodeManager::CloudCodeNewSeason(std::string seasonId) {
  engine::Debug::Log("New Season :{0}", seasonId);
  engine::Json args = engine::Json::object();
  args["seasonId"] = seasonId;
  auto call = CallFunction("startNewSeason", std::move(args));
  CallResult r = co_await call.Guard(this);
  if (!r.Ok()) {
    engine::Debug::LogError("startNewSeason failed: {0}", r.Error);
    co_return;
  }
  // Whatever the status: reload the pass, then reset the battle tokens.
  CloudSaveController* hub = Hub();
  if (!hub) co_return;
  if (hub->SeasonPassProgressController) co_await hub->SeasonPassProgressController->UpdateData().Guard(this);
  hub = Hub();
  if (hub && hub->BankDataController) hub->BankDataController->ResetBattleToken();
}

// ---- Bank and dollars -----------------------------------------------------------------------

engine::Task<void> CloudCodeManager::CloudCodeUpdateBankData(Enums::RewardType rewardType, int amount) {
  engine::Json args = engine::Json::object();
  args["amount"] = amount;
  args["field"] = static_cast<int>(rewardType);
  args["requestId"] = engine::NewGuid();
  auto call = CallFunction("updateBankData", std::move(args));
  CallResult r = co_await call.Guard(this);
  CloudSaveController* hub = Hub();
  PlayerBankCloudSaveController* bank = hub ? hub->BankDataController : nullptr;
  if (!bank) co_return;
  if (!r.Ok() || !r.Reply.is_boolean()) {
    if (r.Ok())
      engine::Debug::LogError("Reply of updateBankData is malformed: {0}", r.Reply.dump());
    else
      engine::Debug::LogError("updateBankData failed: {0}", r.Error);
    bank->UpdateData();
    co_return;
  }
  bool accepted = r.Reply.get<bool>();
  engine::Debug::Log("Bank Data Updated {0}", TrueFalse(accepted));
  if (accepted) {
    bank->UpdateData();
  } else {
    // Only a change the bank applied locally is undone; a type without a bank field (the dollar
    // balance among them) changed nothing here, and undoing it must never take dollars away.
    PlayerBankData probe;
    if (PlayerBankCloudSaveController::FieldOf(probe, rewardType))
      bank->AddRewardBankData(rewardType, static_cast<float>(-static_cast<int64_t>(amount)), false);
  }
}

engine::Task<bool> CloudCodeManager::CloudCodeIncreaseUSD(float increaseAmount, std::string matchId) {
  engine::Json args = engine::Json::object();
  args["amount"] = engine::json::WriteValue(increaseAmount);
  if (!matchId.empty()) args["matchId"] = matchId;
  args["requestId"] = engine::NewGuid();
  auto call = CallFunction("increaseUSDBalance", std::move(args));
  CallResult r = co_await call.Guard(this);
  if (!r.Ok()) {
    engine::Debug::LogError("increaseUSDBalance failed: {0}", r.Error);
    co_return false;
  }
  CloudCodeResponse reply;
  ReadReply("increaseUSDBalance", r, reply);
  engine::Debug::Log("USd Icreased {0}", reply.statusNotification);
  // Credited: the caller may act on it (the piggy bank's Hammer resets the bank) even when the
  // balance could not be read back now.
  CloudSaveController* hub = Hub();
  if (hub && hub->USDDataController) co_await hub->USDDataController->UpdateData().Guard(this);
  co_return true;
}

// ---- Claims -----------------------------------------------------------------------------------

engine::Task<void> CloudCodeManager::CloudCodeClaimTrophyRoad(std::string level) {
  engine::Debug::Log("Claiming Trophy:{0}----", level);
  engine::Json args = engine::Json::object();
  args["level"] = level;
  int step = StepIndex(level);
  auto call = CallFunction("claimTrophyRoad", std::move(args), true);
  CallResult r = co_await call.Guard(this);
  if (r.Status == CallStatus::Timeout) {
    engine::Debug::LogError("Trophy road claiming timed out. {0}", r.Error);
    co_await TrophyClaimResulted(666, step).Guard(this);
    co_return;
  }
  TrophyClaimResponse reply;
  if (!r.Ok() || !ReadReply("claimTrophyRoad", r, reply)) {
    engine::Debug::LogError("Could not claim: {0}", r.Ok() ? "malformed reply" : r.Error);
    co_return;
  }
  co_await TrophyClaimResulted(reply.status, step).Guard(this);
}

engine::Task<void> CloudCodeManager::TrophyClaimResulted(int status, int trophyClaimIndex) {
  engine::Debug::Log("Trophy road claiming completed with result: {0}", status);
  CloudSaveController* hub = Hub();
  if (!hub) co_return;
  if (IsRefusal(status)) {
    if (hub->TrophyRoadProgressController)
      hub->TrophyRoadProgressController->SetTrophyRoadLocal(trophyClaimIndex, false);
    co_return;
  }
  if (status != 200 && status != 666) co_return;

  bool bankChanged = false, dollarsChanged = false, heroesChanged = false;
  if (auto* remote = RemoteConfigDataManager::Instance()) {
    if (const SingleRewardContent* content = remote->TrophyPathData.GetPathReward(trophyClaimIndex)) {
      for (const SingleReward& reward : content->Reward) {
        int type = static_cast<int>(reward.RewardType);
        if (type == 3)
          heroesChanged = true;
        else if (type == 7)
          dollarsChanged = true;
        else if (type >= 0 && type <= 11 && type != 10)
          bankChanged = true;
      }
    } else {
      // The remote table is shorter than the road the server knows: re-read everything a step can touch.
      engine::Debug::LogWarning("Trophy road step {0} has no remote rewards; re-reading every record",
                                trophyClaimIndex);
      bankChanged = dollarsChanged = heroesChanged = true;
    }
  }
  // Each re-read waits for the one before; a failed one stops the rest.
  constexpr RecordReadOutcome kFailed = RecordReadOutcome::Failed;
  if (bankChanged && hub->BankDataController && co_await hub->BankDataController->UpdateData().Guard(this) == kFailed)
    co_return;
  hub = Hub();
  if (!hub) co_return;
  if (dollarsChanged && hub->USDDataController && co_await hub->USDDataController->UpdateData().Guard(this) == kFailed)
    co_return;
  hub = Hub();
  if (!hub) co_return;
  if (heroesChanged && hub->HeroProgressDataController &&
      co_await hub->HeroProgressDataController->UpdateData().Guard(this) == kFailed)
    co_return;
  hub = Hub();
  if (hub && hub->TrophyRoadProgressController) hub->TrophyRoadProgressController->UpdateData();
}

engine::Task<void> CloudCodeManager::CloudCodeClaimCashRally(int level, float amount) {
  engine::Debug::Log("Claiming Cash Rally:{0}---- Amount: {1}", level, engine::ShortestText(amount));
  engine::Json args = engine::Json::object();
  args["taskIndex"] = level;
  args["amount"] = engine::json::WriteValue(amount);
  auto call = CallFunction("claimRallyCashTask", std::move(args), true);
  CallResult r = co_await call.Guard(this);
  if (r.Status == CallStatus::Timeout) {
    engine::Debug::LogError("Cash Rally claiming timed out. {0}", r.Error);
    CashRallyClaimResulted(666);
    co_return;
  }
  CashRallyClaimResponse reply;
  if (!r.Ok() || !ReadReply("claimRallyCashTask", r, reply)) {
    engine::Debug::LogError("Could not claim: {0}", r.Ok() ? "malformed reply" : r.Error);
    CashRallyClaimResulted(666);
    co_return;
  }
  CashRallyClaimResulted(reply.status);
}

void CloudCodeManager::CashRallyClaimResulted(int status) {
  engine::Debug::Log("cash Rally claiming completed with result: {0}", status);
  CloudSaveController* hub = Hub();
  if (!hub) return;
  if (status == 200 || status == 666) {
    if (hub->USDDataController) hub->USDDataController->UpdateData();
    if (hub->CashRallyProgressController) hub->CashRallyProgressController->UpdateData();
  } else if (status == 422 || status == 429) {
    if (hub->CashRallyProgressController) hub->CashRallyProgressController->UpdateData();
  }
}

// ---- Refresh timers ---------------------------------------------------------------------------

engine::Task<bool> CloudCodeManager::SetRefreshData(CS_RefreshData refreshData, Enums::RefreshTypes RefreshType) {
  // One write at a time; a later writer polls every 250 ms.
  while (_refreshDataUpdateWait) co_await engine::DelayRealtime(0.25f).Guard(this);
  _refreshDataUpdateWait = true;
  engine::Json args = engine::Json::object();
  args["RefreshType"] = static_cast<int>(RefreshType);
  args["RefreshData"] = RecordJson::ToText(refreshData);
  auto call = CallFunction("SetRefreshTime", std::move(args));
  CallResult r = co_await call.Guard(this);
  bool ok = r.Ok();
  if (ok) {
    CloudCodeResponse reply;
    ReadReply("SetRefreshTime", r, reply);
    engine::Debug::Log("Status Notification = {0}", reply.statusNotification);
    CloudSaveController* hub = Hub();
    RecordReadOutcome read = RecordReadOutcome::Failed;
    if (hub && hub->RefreshDataController) read = co_await hub->RefreshDataController->UpdateData().Guard(this);
    // The caller relies on the stored record holding the new entry: only a fresh re-read shows it.
    ok = read == RecordReadOutcome::Fresh;
    if (!ok) engine::Debug::LogError("SetRefreshTime was called but the refresh record could not be read back");
  } else {
    engine::Debug::LogError("SetRefreshTime failed: {0}", r.Error);
  }
  _refreshDataUpdateWait = false;
  co_return ok;
}

engine::Task<CloudCodeManager::RefreshTime> CloudCodeManager::QueryRefreshTime(std::string function,
                                                                               engine::Json args) {
  auto call = CallFunction(function, std::move(args));
  CallResult r = co_await call.Guard(this);
  RefreshTime reply;
  if (!r.Ok()) {
    engine::Debug::LogError("{0} failed: {1}", function, r.Error);
    reply.Failed = true;
    co_return reply;
  }
  if (!ReadReply(function, r, reply)) {
    reply = RefreshTime{};
    reply.Failed = true;
    co_return reply;
  }
  engine::Debug::Log("Time Remaining = {0}", engine::ShortestText(reply.TimeRemaining));
  engine::Debug::Log("Has Expired = {0}", TrueFalse(reply.HasExpired));
  co_return reply;
}

engine::Task<CloudCodeManager::RefreshTime> CloudCodeManager::GetRefreshData(Enums::RefreshTypes RefreshType,
                                                                             Enums::Recurrence Recurrence) {
  engine::Json args = engine::Json::object();
  args["Recurrence"] = static_cast<int>(Recurrence);
  args["RefreshType"] = static_cast<int>(RefreshType);
  return QueryRefreshTime("GetRefreshTime", std::move(args));
}

engine::Task<CloudCodeManager::RefreshTime> CloudCodeManager::GetWelcomeOfferRemainingTime() {
  engine::Json args = engine::Json::object();
  args["Key"] = CloudDataConstants::CS_PlayerWelcomeOfferData;
  return QueryRefreshTime("GetRemainingTime", std::move(args));
}

engine::Task<CloudCodeManager::RefreshTime> CloudCodeManager::GetBestiaryRefreshData(Enums::Recurrence recurrence) {
  engine::Json args = engine::Json::object();
  args["recurrenceType"] = static_cast<int>(recurrence);
  return QueryRefreshTime("BestiaryRefreshControl", std::move(args));
}

engine::Task<CloudCodeManager::RefreshTime> CloudCodeManager::GetShopRefreshData(Enums::ShopContentType contentType) {
  engine::Json args = engine::Json::object();
  args["contentType"] = static_cast<int>(contentType);
  return QueryRefreshTime("ShopRefreshControl", std::move(args));
}

engine::Task<bool> CloudCodeManager::CallForNotification(std::string function, engine::Json args,
                                                         std::string logPrefix) {
  auto call = CallFunction(function, std::move(args));
  CallResult r = co_await call.Guard(this);
  if (!r.Ok()) {
    engine::Debug::LogError("{0} failed: {1}", function, r.Error);
    co_return false;
  }
  CloudCodeResponse reply;
  ReadReply(function, r, reply);
  engine::Debug::Log("{0}{1}", logPrefix, reply.statusNotification);
  co_return true;
}

engine::Task<bool> CloudCodeManager::SetWelcomeOfferRemainingTime(const WelcomeOfferData& welcomeOfferData) {
  engine::Json args = engine::Json::object();
  args["WelcomeOfferData"] = RecordJson::ToText(welcomeOfferData);
  return CallForNotification("SetWelcomeOfferTime", std::move(args), "SetWelcomeOffer Message = ");
}

engine::Task<bool> CloudCodeManager::SetBestiaryRefreshData(const PlayerBestiaryData& shopData,
                                                            Enums::Recurrence recurrenceType, bool IsSetRefreshTime) {
  engine::Json args = engine::Json::object();
  args["BestiaryData"] = RecordJson::ToText(shopData);
  args["IsSetRefreshTime"] = IsSetRefreshTime;
  args["recurrenceType"] = static_cast<int>(recurrenceType);
  return CallForNotification("SetBestiaryData", std::move(args), "Status Notification = ");
}

engine::Task<bool> CloudCodeManager::SetShopRefreshData(const PlayerShopData& shopData) {
  engine::Json args = engine::Json::object();
  args["ShopData"] = RecordJson::ToText(shopData);
  return CallForNotification("SetShopRefreshData", std::move(args), "Status Notification = ");
}
