/*
 * Carries the player's requests to the cloud functions and brings the local records back in line
 * with what the service answered. Requests pass through CallFunction, which folds time-outs, lost
 * requests, refusals and successes into one CallResult. The calling method then checks the reply
 * and, where something was granted or its outcome is unclear, re-reads records through the
 * CloudSaveController hub or takes a local change back. Panels hear of claims through events.
 * Shared state is small: the pending match credits in PlayerPrefs, the last keyed call, and a flag
 * that lets one refresh write run at a time.
 */
#include "services/CloudCodeManager.h"

#include <algorithm>

#include "common/GameContext.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/PlayerPrefs.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CashRallyCloudSaveDataController.h"
#include "records/CloudDataConstants.h"
#include "records/CloudSaveController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/LastSessionCloudSaveDataController.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/RecordJson.h"
#include "records/RefreshCloudSaveDataController.h"
#include "records/SeasonPassProgressDataController.h"
#include "records/TrophyRoadProgressDataController.h"
#include "records/USDCloudSaveController.h"
#include "records/WelcomeOfferCloudSaveDataController.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/PlayerSessionAnalyticsData.h"
#include "services/RemoteConfigDataManager.h"

using GromvarConstants::CloudDataConstants;

namespace {

// Can be null, so callers test it. Methods that wait between two uses mostly ask again, because
// the pointer taken before the wait may no longer be the live hub.
CloudSaveController* Hub() { return CloudSaveController::Instance(); }

// Reads a reply record; a reply that is not an object is a malformed reply.
template <class T>
bool ReadReply(const std::string& function, const CloudCodeManager::CallResult& r, T& out) {
  // The object test comes first, so a bare string, number or boolean is reported as malformed and
  // never read into T. Callers that want only the notification text for a log line ignore the
  // result.
  if (!r.Reply.is_object() || !engine::json::ReadValue(r.Reply, out)) {
    engine::Debug::LogError("Reply of {0} is malformed: {1}", function, r.Reply.dump());
    return false;
  }
  return true;
}

// 429: the service's cap on credits refused the claim; nothing was granted.
bool IsRefusal(int status) {
  // The trophy road and season pass handlers take these codes as a claim to be undone locally. 200
  // and 666 are not among them, and a code such as 500 gives false too, so it neither grants nor
  // undoes.
  return status == 204 || status == 402 || status == 403 || status == 404 || status == 409 || status == 423 ||
         status == 429;
}

// The step index of a "level" text; 0 when it is not a number.
int StepIndex(const std::string& level) {
  int v = 0;
  // After a failed parse the answer is a plain 0, whatever TryParseInt left in v.
  return engine::TryParseInt(level, v) ? v : 0;
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

void CloudCodeManager::Awake() {
  // A component that loses the claim must stop here: the lines below would otherwise point the
  // shared hooks at it instead of at the instance in use.
  if (!ClaimInstance(this, true)) return;
  RecordServices::ServerCalls = this;
  // The shared time rules ask the server's clock.
  GameContext::ServerTimeReader = [] {
    // The instance is looked up at the time of the question instead of being captured, so the
    // reader does not hold on to a destroyed component. Without an instance the device's clock
    // answers in an already completed task.
    CloudCodeManager* code = CloudCodeManager::Instance();
    return code ? code->GetTime() : engine::Task<std::string>::FromResult(LocalUtcNowText());
  };
  // A match credit that got no answer goes again once the records are loaded.
  _loadedSubscription =
      CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { ResendPendingMatchCredits(); });
}

// Takes back what Awake set, but only where the hooks still belong to this component, so the end
// of a duplicate does not cut off the live one. The comparison with Instance() has to come before
// ReleaseInstance gives the claim up.
void CloudCodeManager::OnDestroy() {
  if (Instance() == this) GameContext::ServerTimeReader = nullptr;
  if (RecordServices::ServerCalls == this) RecordServices::ServerCalls = nullptr;
  ReleaseInstance(this);
}

// The fallback wherever the server's clock cannot be had: for GetTime after a failed call and for
// the time reader when no manager exists.
std::string CloudCodeManager::LocalUtcNowText() { return engine::DateTime::UtcNow().ToGeneralString(); }

// Sorts the outcome in a fixed order: time-out, no answer, accepted, refused. With statusInReply a
// refusal that has a status in its reply counts as Ok, and the caller must read that status. Take
// an answer of 409 whose reply holds status 409: with the flag the result is Ok and carries the
// reply; without it the result is Failed and the error ends in "refused with status 409".
engine::Task<CloudCodeManager::CallResult> CloudCodeManager::CallFunction(std::string function, engine::Json args,
                                                                          bool statusInReply) {
  auto pending = cloud::CloudFunctions::Call(function, std::move(args));
  cloud::FunctionResult r = co_await pending.Guard(this);
  CallResult out;
  // A time-out or a request that never reached the service has no answer; an error status is one.
  out.Answered = !r.IsTimeout() && r.Kind != cloud::FunctionError::RequestFailed;
  // Passed through from the service. The claim handlers use it to tell a repeated answer from a
  // new grant, so that a reward is not presented twice.
  out.Replayed = r.Replayed;
  // Tested before the general no-answer case so that a time-out keeps its own status; the trophy
  // road and cash rally claims branch on it, since the service may have carried out a call that
  // timed out.
  if (r.IsTimeout()) {
    out.Status = CallStatus::Timeout;
    out.Error = r.Error.empty() ? "the call timed out" : r.Error;
  } else if (!r.Answered()) {
    out.Status = CallStatus::Failed;
    out.Error = r.Error.empty() ? "the call failed" : r.Error;
  } else if (r.Status == 200 || (statusInReply && r.Reply.is_object() && r.Reply.contains("status"))) {
    // A refusal of a claim carries its code in the reply's status, which the claim's handler reads.
    out.Status = CallStatus::Ok;
    out.Reply = std::move(r.Reply);
  } else {
    out.Status = CallStatus::Failed;
    // CloudCodeIncreaseUSD searches the error for "refused with status" to decide whether a
    // pending match credit may be dropped. Changing this wording without changing that search
    // would keep refused credits in the list.
    out.Error = function + " refused with status " + std::to_string(r.Status);
    // The type is checked first because get<std::string>() throws on a message that is not a
    // string.
    if (r.Reply.is_object() && r.Reply.contains("message") && r.Reply["message"].is_string())
      out.Error += ": " + r.Reply["message"].get<std::string>();
    // The reply is kept on a failure as well: CloudCodeGrantReward takes the message from it. It
    // is moved last, because the error text above is built from the same object.
    out.Reply = std::move(r.Reply);
  }
  // Raised for failures and time-outs too, so a listener has to look at the status before it uses
  // the reply.
  OnFunctionAnswered.Raise(function, out);
  co_return out;
}

// ---- Server time ----------------------------------------------------------------------------

engine::Task<std::string> CloudCodeManager::GetTime() {
  // The caller gets a text in every case. Only a reply that is a bare JSON string counts as the
  // server's time; a failed call or any other kind of reply ends in the device's UTC time, and
  // just the log tells the two apart.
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
  // Reserved: an ordered object that grows copies its members, the whole record among them.
  args.get_ref<engine::Json::object_t&>().reserve(3);
  args["SaveDataKey"] = key;
  // Moved, since the value is a whole record; it must not be read again after this line.
  args["SaveDataValue"] = std::move(value);
  args["SaveDataVersion"] = version;
  // A refusal carries its status in the reply; the write lock's conflict is one of them.
  auto call = CallFunction("SaveObjectData", std::move(args), true);
  CallResult r = co_await call.Guard(this);
  RecordSaveOutcome out;
  // 0 stands for a reply without a whole-number version, so a caller cannot take it for a version
  // the service reported.
  auto versionOf = [](const engine::Json& reply) -> int64_t {
    auto it = reply.find("version");
    return it != reply.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
  };
  // A reply without a status of its own counts as 200, because CallFunction has already sorted out
  // the other answers by then. Only an integer in the reply can turn an Ok call into a refusal
  // here.
  int status = r.Ok() && r.Reply.is_object() && r.Reply.contains("status") && r.Reply["status"].is_number_integer()
                   ? r.Reply["status"].get<int>()
                   : 200;
  // A reply of status 409 and version 7 gives Conflict true, Version 7 and Saved false. A conflict
  // is not logged as an error: it is handed back together with the version so that the caller can
  // settle it. Other refusals are logged and leave Conflict false.
  if (r.Ok() && status != 200) {
    out.Conflict = status == 409;
    out.Version = versionOf(r.Reply);
    std::string message = r.Reply.value("message", std::string());
    if (!out.Conflict) engine::Debug::LogError("{0} could not be saved: status {1} {2}", key, status, message);
    co_return out;
  }
  if (!r.Ok()) {
    // Separates a save that got no answer, which may or may not have been stored, from one the
    // service turned down.
    out.Unanswered = !r.Answered;
    engine::Debug::LogError("{0} could not be saved: {1}", key, r.Error);
    co_return out;
  }
  CloudCodeResponse reply;
  // The result is not checked on purpose of the flow below: the save stands on the status alone,
  // and the parsed reply gives only the text for the log.
  ReadReply("SaveObjectData", r, reply);
  engine::Debug::Log("cloudsave set {0}", reply.statusNotification);
  out.Saved = true;
  out.Version = versionOf(r.Reply);
  // AsSent keeps its default unless the reply holds a real boolean; a text such as "true" does not
  // count.
  if (r.Reply.is_object())
    if (auto asSent = r.Reply.find("asSent"); asSent != r.Reply.end() && asSent->is_boolean())
      out.AsSent = asSent->get<bool>();
  co_return out;
}

// ---- Season -----------------------------------------------------------------------------------

engine::Task<void> CloudCodeManager::CloudCodeNewSeason(std::string seasonId) {
  engine::Debug::Log("New Season :{0}", seasonId);
  engine::Json args = engine::Json::object();
  args["seasonId"] = seasonId;
  auto call = CallFunction("startNewSeason", std::move(args));
  CallResult r = co_await call.Guard(this);
  // A failed call changes nothing locally: the pass is not reloaded and the battle tokens stay as
  // they are.
  if (!r.Ok()) {
    engine::Debug::LogError("startNewSeason failed: {0}", r.Error);
    co_return;
  }
  // Whatever the status: reload the pass, then reset the battle tokens.
  CloudSaveController* hub = Hub();
  if (!hub) co_return;
  // Awaited so that the tokens are reset after the pass record has been read. The outcome of the
  // read is not looked at, so the reset does not depend on it.
  if (hub->SeasonPassProgressController) co_await hub->SeasonPassProgressController->UpdateData().Guard(this);
  hub = Hub();
  if (hub && hub->BankDataController) hub->BankDataController->ResetBattleToken();
}

// ---- Bank and dollars -----------------------------------------------------------------------

engine::Task<void> CloudCodeManager::CloudCodeUpdateBankData(Enums::RewardType rewardType, int amount) {
  // Reports a change of one bank field. The bank may already have applied the amount locally, so
  // the answer decides between reading the stored record back and taking the amount off again.
  engine::Json args = engine::Json::object();
  args["amount"] = amount;
  args["field"] = static_cast<int>(rewardType);
  // A new id for every call made here. Nothing in this method sends it a second time; CallKeyed is
  // the path that repeats a call under one id.
  args["requestId"] = engine::NewGuid();
  auto call = CallFunction("updateBankData", std::move(args));
  CallResult r = co_await call.Guard(this);
  CloudSaveController* hub = Hub();
  PlayerBankCloudSaveController* bank = hub ? hub->BankDataController : nullptr;
  // Without a bank controller there is no local value to correct, so the answer is not examined at
  // all.
  if (!bank) co_return;
  if (!r.Ok() || !r.Reply.is_boolean()) {
    if (r.Ok())
      engine::Debug::LogError("Reply of updateBankData is malformed: {0}", r.Reply.dump());
    else
      engine::Debug::LogError("updateBankData failed: {0}", r.Error);
    // The outcome is unknown, so the stored record is read instead of undoing the amount: the
    // service may have applied the change although its answer was lost, and undoing it would then
    // leave the bank too low.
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
    // The probe is a throwaway record, used only to ask whether this type has a bank field. For a
    // refused change of 50 gold the bank is given -50. The amount is widened to 64 bits before the
    // sign changes, because the negative of the smallest int does not fit an int.
    if (PlayerBankCloudSaveController::FieldOf(probe, rewardType))
      bank->AddRewardBankData(rewardType, static_cast<float>(-static_cast<int64_t>(amount)), false);
  }
}

// An empty source means that the field is left out of the request altogether.
engine::Task<bool> CloudCodeManager::CloudCodeIncreaseUSD(float increaseAmount) {
  return CloudCodeIncreaseUSDFrom(increaseAmount, std::string());
}

// Credits dollars that belong to no match, under a fresh request id, so two calls are two credits
// as far as the ids go. Nothing is stored for a later attempt: a credit that fails here is
// reported as false and is the caller's to deal with.
engine::Task<bool> CloudCodeManager::CloudCodeIncreaseUSDFrom(float increaseAmount, std::string source) {
  engine::Json args = engine::Json::object();
  args["amount"] = engine::json::WriteValue(increaseAmount);
  args["requestId"] = engine::NewGuid();
  if (!source.empty()) args["source"] = source;
  auto call = CallFunction("increaseUSDBalance", std::move(args));
  CallResult r = co_await call.Guard(this);
  if (!r.Ok()) {
    engine::Debug::LogError("increaseUSDBalance from {0} failed: {1}", source.empty() ? "no source" : source, r.Error);
    co_return false;
  }
  CloudSaveController* hub = Hub();
  // Waited for, so that a caller who gets true finds the dollar record already read again. The
  // outcome of the read does not change the answer: true means that the service took the credit.
  if (hub && hub->USDDataController) co_await hub->USDDataController->UpdateData().Guard(this);
  co_return true;
}

engine::Task<bool> CloudCodeManager::CloudCodeIncreaseUSD(float increaseAmount, std::string matchId) {
  return CloudCodeIncreaseUSD(increaseAmount, std::move(matchId), 1);
}

// Credits the dollars of a match, identified by its match id instead of a request id. The credit
// is written to the pending list before it is sent and struck off once the service has answered,
// whether it accepted or refused. Without an answer it stays and goes out again after the records
// are next loaded.
engine::Task<bool> CloudCodeManager::CloudCodeIncreaseUSD(float increaseAmount, std::string matchId, int multiplier) {
  // Without a match id there is nothing to file the credit under, so it goes as a plain credit and
  // is not kept for another attempt.
  if (matchId.empty()) co_return co_await CloudCodeIncreaseUSDFrom(increaseAmount, std::string()).Guard(this);
  // Zero and negative multipliers become 1, so 0 and -2 are both sent and stored as 1.
  multiplier = std::max(1, multiplier);
  engine::Json args = engine::Json::object();
  args["amount"] = engine::json::WriteValue(increaseAmount);
  args["matchId"] = matchId;
  args["source"] = "match";
  args["multiplier"] = multiplier;
  // Has to come before the call. If the game is closed while the request is under way, the stored
  // entry is the only trace of the credit.
  KeepPendingMatchCredit(matchId, increaseAmount, true, multiplier);
  auto call = CallFunction("increaseUSDBalance", std::move(args));
  CallResult r = co_await call.Guard(this);
  if (!r.Ok()) {
    engine::Debug::LogError("increaseUSDBalance failed: {0}", r.Error);
    // Only an unanswered match credit is kept for the next load; a refusal is the server's last word.
    bool refused = r.Status == CallStatus::Failed && r.Error.find("refused with status") != std::string::npos;
    // An answered refusal would be refused again, so it leaves the list. A time-out, or a request
    // that never got through, does not match the test above and stays listed.
    if (refused) KeepPendingMatchCredit(matchId, increaseAmount, false);
    co_return false;
  }
  // Struck off before the dollar record is read, so a read that is slow or cut short cannot cause
  // an accepted credit to be sent again.
  KeepPendingMatchCredit(matchId, increaseAmount, false);
  CloudCodeResponse reply;
  ReadReply("increaseUSDBalance", r, reply);
  engine::Debug::Log("USd Icreased {0}", reply.statusNotification);
  CloudSaveController* hub = Hub();
  if (hub && hub->USDDataController) co_await hub->USDDataController->UpdateData().Guard(this);
  co_return true;
}

// Rewrites the stored list with at most one entry for each match id: the old entry of this match
// is dropped, then the new one is appended if keep is set. With A and B stored, keeping A again
// gives B, A with the new amount; with keep false only B remains, and amount and multiplier play
// no part.
void CloudCodeManager::KeepPendingMatchCredit(const std::string& matchId, float amount, bool keep, int multiplier) {
  auto stored = engine::json::Parse(engine::PlayerPrefs::GetString(PendingMatchCreditsKey, "[]"));
  // A stored text that cannot be parsed or is not an array counts as an empty list and is
  // overwritten below.
  engine::Json list = stored && stored->is_array() ? *stored : engine::Json::array();
  engine::Json kept = engine::Json::array();
  // Entries that are not objects are dropped here as well, since they could not be matched or
  // sent.
  for (const engine::Json& e : list)
    if (e.is_object() && e.value("matchId", std::string()) != matchId) kept.push_back(e);
  if (keep) kept.push_back({{"matchId", matchId}, {"amount", amount}, {"multiplier", multiplier}});
  engine::PlayerPrefs::SetString(PendingMatchCreditsKey, kept.dump());
  // Flushed at once instead of at some later save, because the entry has to outlast a game that is
  // closed during the call.
  engine::PlayerPrefs::Save();
}

// Runs whenever the hub reports its records loaded. It walks through the list as it was parsed at
// the start, so CloudCodeIncreaseUSD can rewrite the stored list during the loop without
// disturbing it. Credits go one after the other, each waiting for the one before.
engine::Task<void> CloudCodeManager::ResendPendingMatchCredits() {
  auto stored = engine::json::Parse(engine::PlayerPrefs::GetString(PendingMatchCreditsKey, "[]"));
  if (!stored || !stored->is_array()) {
    engine::Debug::LogError("The pending match credits are unreadable; dropped");
    engine::PlayerPrefs::DeleteKey(PendingMatchCreditsKey);
    co_return;
  }
  for (const engine::Json& e : *stored) {
    std::string matchId = e.is_object() ? e.value("matchId", std::string()) : std::string();
    // -1 marks an entry without a numeric amount, which the check below then skips.
    auto amount = e.is_object() && e.contains("amount") && e["amount"].is_number() ? e["amount"].get<float>() : -1.0f;
    const int multiplier = e.is_object() && e.contains("multiplier") && e["multiplier"].is_number_integer()
                               ? e["multiplier"].get<int>()
                               : 1;
    // Written as a negated comparison so that a value that is not a number is skipped too; it
    // would pass a test for amount < 0. An amount of 0 is still sent. Skipped entries are not
    // removed from the store here.
    if (matchId.empty() || !(amount >= 0)) continue;
    engine::Debug::Log("Sending the pending match credit of {0} again: {1}", matchId, engine::ShortestText(amount));
    // The same method that sent the credit the first time, with the same match id: it files the
    // entry again, and strikes it off if an answer comes this time.
    co_await CloudCodeIncreaseUSD(amount, matchId, multiplier).Guard(this);
  }
}

// Sends several bank changes as one request. As with the single change, the bank may already show
// them: an accepted batch leads to a fresh read, a refused one is undone from the reply, and an
// unclear answer falls back on the stored record.
engine::Task<void> CloudCodeManager::CloudCodeUpdateBankDataBatch(BatchUpdateData batch) {
  engine::Json args = engine::Json::object();
  args["Count"] = batch.Count;
  // The list travels as a JSON text inside the request, a string and not an array.
  args["Data"] = engine::json::WriteValue(batch.Data).dump();
  // An id given by the caller is kept, so a batch the caller sends again carries the same id as
  // before.
  args["requestId"] = batch.RequestId.empty() ? engine::NewGuid() : batch.RequestId;
  // Trophies and battle tokens are granted only against the match they were earned in.
  std::string matchId = batch.MatchId;
  const std::string endGame = ":ENDGAME";
  // A batch without a match id can still name its match through its request id: "m42:ENDGAME" has
  // 11 characters, the suffix 8, so the first 3 give "m42". The length must be greater than the
  // suffix, not equal, so that ":ENDGAME" alone does not yield an empty match id.
  if (matchId.empty() && batch.RequestId.size() > endGame.size() &&
      batch.RequestId.compare(batch.RequestId.size() - endGame.size(), endGame.size(), endGame) == 0)
    matchId = batch.RequestId.substr(0, batch.RequestId.size() - endGame.size());
  if (!matchId.empty()) args["matchId"] = matchId;
  auto call = CallFunction("updateBankDataBatch", std::move(args));
  CallResult r = co_await call.Guard(this);
  CloudSaveController* hub = Hub();
  PlayerBankCloudSaveController* bank = hub ? hub->BankDataController : nullptr;
  if (!bank) co_return;
  UpdateBatchDataResponse reply;
  // No answer and an unreadable one are treated alike: neither says which changes were applied, so
  // the stored record replaces the local one.
  if (!r.Ok() || !ReadReply("updateBankDataBatch", r, reply)) {
    if (!r.Ok()) engine::Debug::LogError("updateBankDataBatch failed: {0}", r.Error);
    bank->UpdateData();
    co_return;
  }
  engine::Debug::Log("Bank Data Batch Updated {0}", TrueFalse(reply.status));
  if (reply.status)
    bank->UpdateData();
  else
    bank->RevertMultipleRewardBankDataOnLocal(reply);
}

engine::Task<void> CloudCodeManager::CloudCodeMatchStarted(std::string matchId, Enums::GameMode mode) {
  // The mode goes out twice. This value has four steps, with 0 for every mode not named here,
  // while gameMode carries the enum's own number, so modes that share the 0 can still be told
  // apart.
  int statsMode = mode == Enums::GameMode::Coop            ? 1
                  : mode == Enums::GameMode::SurvivorIO    ? 2
                  : mode == Enums::GameMode::BounterHunter ? 3
                                                           : 0;
  engine::Json args = {{"matchId", matchId}, {"mode", statsMode}, {"gameMode", static_cast<int>(mode)}};
  auto call = CallFunction("matchStarted", std::move(args));
  CallResult r = co_await call.Guard(this);
  // A failure is only logged: the method changes no record and reports nothing back to its caller.
  if (!r.Ok()) engine::Debug::LogError("matchStarted failed for {0}: {1}", matchId, r.Error);
}

// ---- Wallet, micro tasks and cash rally (exchange) ----
engine::Task<void> CloudCodeManager::CloudCodeMatchEnded(std::string matchId, bool won) {
  auto call = CallFunction("matchEnded", {{"matchId", matchId}, {"won", won}});
  CallResult r = co_await call.Guard(this);
  if (!r.Ok()) engine::Debug::LogError("matchEnded failed for {0}: {1}", matchId, r.Error);
}

engine::Task<bool> CloudCodeManager::CloudCodeCoopWaveReward(std::string matchId, int wave) {
  // The wave of a match is named by its match id and number; no request id is made, so asking
  // twice for wave 5 of a match sends two identical requests.
  engine::Json args = {{"matchId", matchId}, {"wave", wave}};
  auto call = CallFunction("grantCoopWave", std::move(args));
  CallResult r = co_await call.Guard(this);
  if (!r.Ok()) engine::Debug::LogError("grantCoopWave failed for wave {0} of {1}: {2}", wave, matchId, r.Error);
  // The server's counters are the truth either way.
  CloudSaveController* hub = Hub();
  if (hub && hub->BankDataController) co_await hub->BankDataController->UpdateData().Guard(this);
  // Tells whether the grant call succeeded, not whether the bank could be read afterwards.
  co_return r.Ok();
}

// ---- Menu: heroes -----------------------------------------------------------------------------

engine::Task<std::optional<CloudCodeManager::UpgradeHeroResponse>> CloudCodeManager::CloudCodeUpgradeHero(int heroId) {
  // Three outcomes reach the caller: nullopt when there is no readable reply, a reply with another
  // status when the service refused, and a reply with status 200 once the records have been
  // brought up to date.
  engine::Json args = {{"heroId", heroId}, {"requestId", engine::NewGuid()}};
  auto call = CallFunction("upgradeHero", std::move(args), true);
  CallResult r = co_await call.Guard(this);
  UpgradeHeroResponse reply;
  if (!r.Ok() || !ReadReply("upgradeHero", r, reply)) {
    engine::Debug::LogError("upgradeHero failed for hero {0}: {1}", heroId, r.Ok() ? "malformed reply" : r.Error);
    co_return std::nullopt;
  }
  if (reply.status != 200) {
    engine::Debug::Log("upgradeHero refused for hero {0}: {1}", heroId, reply.message);
    // Returned with its status and message, so that the caller can tell a refusal from a lost
    // answer. The records are left untouched.
    co_return reply;
  }
  CloudSaveController* hub = Hub();
  if (!hub) co_return reply;
  if (HeroesProgressCloudSaveDataController* heroes = hub->HeroProgressDataController) {
    // The reply holds totals, but the tokens are handed over as a difference: with 50 tokens here
    // and 30 in the reply, -20 is passed. The level goes over as it is. The current progress must
    // therefore be read before it is changed.
    const HeroProgress now = heroes->GetPlayerCharacterData(std::to_string(reply.heroId));
    heroes->SetPlayerCharacterData(std::to_string(reply.heroId), reply.tokens - now.Token, reply.level);
  }
  if (PlayerBankCloudSaveController* bank = hub->BankDataController) {
    // AddRewardBankData adds, so the total from the reply is turned into a difference: 1000 gold
    // here and 700 in the reply give -300. This and the hero change come before the re-reads, so
    // the new figures are in place even if a read fails.
    bank->AddRewardBankData(Enums::RewardType::Gold,
                            static_cast<float>(reply.gold) - bank->GetBankData(Enums::RewardType::Gold), false);
    co_await bank->UpdateData().Guard(this);
  }
  if (HeroesProgressCloudSaveDataController* heroes = hub->HeroProgressDataController)
    co_await heroes->UpdateData().Guard(this);
  co_return reply;
}

// ---- Claims -----------------------------------------------------------------------------------

engine::Task<void> CloudCodeManager::CloudCodeClaimTrophyRoad(std::string level) {
  // Claims one step and hands the outcome to TrophyClaimResulted, which does all the work on the
  // records. The level goes out as the text it came in; the parsed step is for local use only.
  engine::Debug::Log("Claiming Trophy:{0}----", level);
  engine::Json args = engine::Json::object();
  args["level"] = level;
  int step = StepIndex(level);
  auto call = CallFunction("claimTrophyRoad", std::move(args), true);
  CallResult r = co_await call.Guard(this);
  if (r.Status == CallStatus::Timeout) {
    engine::Debug::LogError("Trophy road claiming timed out. {0}", r.Error);
    // A time-out is passed on as 666, which the handler treats as an unknown outcome: no reward is
    // announced, but the records are read again in case the claim did go through.
    co_await TrophyClaimResulted(666, step).Guard(this);
    co_return;
  }
  TrophyClaimResponse reply;
  if (!r.Ok() || !ReadReply("claimTrophyRoad", r, reply)) {
    engine::Debug::LogError("Could not claim: {0}", r.Ok() ? "malformed reply" : r.Error);
    co_return;
  }
  // An empty reward list and no list at all must stay distinguishable: the first says that nothing
  // was credited, the second sends the handler to the remote table to find out what the step
  // holds.
  bool listed = r.Reply.is_object() && r.Reply.contains("rewards");
  co_await TrophyClaimResulted(reply.status, step, listed ? std::optional(reply.rewards) : std::nullopt, r.Replayed)
      .Guard(this);
}

// Works out which records a set of rewards touches, so that RereadAfterGrant reads no more than it
// has to.
CloudCodeManager::RereadFlags CloudCodeManager::FlagsOf(const std::vector<SingleReward>& rewards) {
  RereadFlags flags;
  for (const SingleReward& reward : rewards) {
    // Types are sorted by number: 3 touches the heroes, 7 the dollars, and the rest from 0 to 11
    // except 10 the bank. 10 and numbers outside the range set no flag. Rewards of types 1 and 7
    // together ask for the bank and the dollars; an empty list asks for nothing.
    int type = static_cast<int>(reward.RewardType);
    if (type == 3)
      flags.Heroes = true;
    else if (type == 7)
      flags.Dollars = true;
    else if (type >= 0 && type <= 11 && type != 10)
      flags.Bank = true;
  }
  return flags;
}

// Reads the flagged records in the order bank, dollars, heroes. False means that a read failed or
// the hub went away, and callers then leave the claim's progress record unread. A flagged record
// whose controller is null is passed over and does not count as a failure.
engine::Task<bool> CloudCodeManager::RereadAfterGrant(RereadFlags flags) {
  // Each re-read waits for the one before; a failed one stops the rest.
  constexpr RecordReadOutcome kFailed = RecordReadOutcome::Failed;
  CloudSaveController* hub = Hub();
  if (!hub) co_return false;
  if (flags.Bank && hub->BankDataController && co_await hub->BankDataController->UpdateData().Guard(this) == kFailed)
    co_return false;
  hub = Hub();
  if (!hub) co_return false;
  if (flags.Dollars && hub->USDDataController && co_await hub->USDDataController->UpdateData().Guard(this) == kFailed)
    co_return false;
  hub = Hub();
  if (!hub) co_return false;
  if (flags.Heroes && hub->HeroProgressDataController &&
      co_await hub->HeroProgressDataController->UpdateData().Guard(this) == kFailed)
    co_return false;
  // With no flag set, nothing is read and the answer is simply whether the hub exists.
  co_return Hub() != nullptr;
}

// Settles a trophy road claim. A refusal takes the local mark back, 200 announces the reward, and
// 200 and 666 both re-read the reward records and then the road's progress. Where no reward list
// came with the answer, the remote table says which records to read.
engine::Task<void> CloudCodeManager::TrophyClaimResulted(int status, int trophyClaimIndex,
                                                         std::optional<std::vector<SingleReward>> credited,
                                                         bool replayed) {
  engine::Debug::Log("Trophy road claiming completed with result: {0}", status);
  CloudSaveController* hub = Hub();
  if (!hub) co_return;
  // The step is unmarked locally and no record is read, since a refused claim changed none.
  if (IsRefusal(status)) {
    if (hub->TrophyRoadProgressController)
      hub->TrophyRoadProgressController->SetTrophyRoadLocal(trophyClaimIndex, false);
    co_return;
  }
  // Any other code, 500 for example, ends here without touching the records.
  if (status != 200 && status != 666) co_return;

  RereadFlags flags;
  if (credited) {
    // The server said what it credited (a box step's roll among them): that is what the player got.
    if (status == 200 && replayed) {
      engine::Debug::Log("Trophy road step {0} was paid by an earlier claim; nothing new", trophyClaimIndex);
      // The player was given this reward before, so the replay event takes the place of the grant
      // event. The flags below are still set, so the records are read again all the same.
      OnClaimReplayed.Raise("claimTrophyRoad");
    } else if (status == 200) {
      OnTrophyRoadRewardGranted.Raise(*credited, trophyClaimIndex);
    }
    flags = FlagsOf(*credited);
  } else if (auto* remote = RemoteConfigDataManager::Instance()) {
    // Reached when the answer listed no rewards, as after a time-out. Both the step's content and
    // its reward list can be absent, which the next test covers.
    const SingleRewardContent* content = remote->TrophyPathData.GetPathReward(trophyClaimIndex);
    if (content && !content->Reward.empty()) {
      flags = FlagsOf(content->Reward);
    } else {
      // Unknown here (a box, or a remote table shorter than the server's road): re-read all a step touches.
      engine::Debug::LogWarning("Trophy road step {0} has no remote rewards; re-reading every record",
                                trophyClaimIndex);
      flags = RereadFlags{true, true, true};
    }
  }
  // The road's progress is read last and only after the rewards could be read, so a step does not
  // show as claimed from a fresh record while the balances are still old.
  if (!co_await RereadAfterGrant(flags).Guard(this)) co_return;
  hub = Hub();
  if (hub && hub->TrophyRoadProgressController) hub->TrophyRoadProgressController->UpdateData();
}

// ---- Season pass ------------------------------------------------------------------------------

SingleRewardContent CloudCodeManager::CreateRewardContentFromResponse(const SeasonPassDetailedClaimResponse& reply,
                                                                      int step) {
  // Joins two sources: the rewards are those the service credited, while the name and content type
  // come from the remote path of the active season. If the remote data or the step is absent, the
  // rewards are still returned.
  SingleRewardContent content;
  content.Reward = reply.rewards;
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote) return content;
  RewardPath path = remote->GetSeasonPassData(GameContext::ActiveSeasonId(), reply.trackIndex);
  // The step comes from the claim's level text and can lie outside the path: with 30 entries, 0 to
  // 29 are accepted. The sign is tested before the conversion to an unsigned type.
  if (step >= 0 && static_cast<size_t>(step) < path.PathRewards.size()) {
    content.Name = path.PathRewards[static_cast<size_t>(step)].Name;
    content.RewardContentType = path.PathRewards[static_cast<size_t>(step)].RewardContentType;
  } else {
    engine::Debug::LogWarning("Season pass step {0} of track {1} is not in the remote path; showing the rewards only",
                              step, reply.trackIndex);
  }
  return content;
}

engine::Task<void> CloudCodeManager::CloudCodeClaimSeasonPass(std::string seasonId, std::string level,
                                                              std::string trackIndex) {
  engine::Debug::Log("Claiming Season Pass:{0}----", level);
  // Level and track are sent as the texts they came in; these parsed numbers serve the local
  // handling of the answer.
  int step = StepIndex(level);
  int sentTrack = StepIndex(trackIndex);
  engine::Json args = {{"level", level}, {"trackIndex", trackIndex}, {"seasonId", seasonId}};
  auto call = CallFunction("claimSeasonPass", std::move(args), true);
  CallResult r = co_await call.Guard(this);
  SeasonPassDetailedClaimResponse reply;
  if (r.Ok() && ReadReply("claimSeasonPass", r, reply)) {
    // Asked of the raw reply, because after parsing, a trackIndex that was not sent looks the same
    // as one left at its default. SeasonPassClaimResulted needs the difference to choose between
    // the service's track and the one sent.
    reply.HasTrackIndex = r.Reply.contains("trackIndex") && r.Reply["trackIndex"].is_number_integer();
    reply.Replayed = r.Replayed;
    co_await SeasonPassClaimResulted(reply, step, sentTrack).Guard(this);
    co_return;
  }
  if (r.Status == CallStatus::Timeout)
    engine::Debug::LogError("Season pass claiming timed out. {0}", r.Error);
  else
    engine::Debug::LogError("Could not claim: {0}", r.Ok() ? "malformed reply" : r.Error);
  // The outcome is unknown: close the overlay and take the server's pass record, which the panel
  // redraws from.
  co_await SeasonPassClaimResulted(std::nullopt, step, sentTrack).Guard(this);
}

// Settles a season pass claim, with an empty reply for an unknown outcome. It closes the
// processing overlay first on either path, before anything is awaited, so a slow or failed read
// cannot leave the overlay open.
engine::Task<void> CloudCodeManager::SeasonPassClaimResulted(std::optional<SeasonPassDetailedClaimResponse> reply,
                                                             int step, int sentTrack) {
  if (!reply) {
    OnClaimProcessingEnded.Raise();
    CloudSaveController* hub = Hub();
    // Started but not waited for; the overlay has already been told to close.
    if (hub && hub->SeasonPassProgressController) hub->SeasonPassProgressController->UpdateData();
    co_return;
  }
  engine::Debug::Log("Season pass claiming completed with result: {0}--{1}", reply->status, reply->message);
  OnClaimProcessingEnded.Raise();
  // If track 1 was sent and the reply names none, 1 is used; if the reply names one, that one
  // wins. The events, the analytics and the path lookup below all use this value.
  int track = reply->HasTrackIndex ? reply->trackIndex : sentTrack;
  // An earlier claim already paid this tier, so there is no grant event and no analytics entry.
  // Only the pass record is read, to bring the tier's state up to date.
  if (reply->status == 200 && reply->Replayed) {
    engine::Debug::Log("Season pass tier {0} of track {1} was paid by an earlier claim; nothing new", step, track);
    OnClaimReplayed.Raise("claimSeasonPass");
    CloudSaveController* hub = Hub();
    if (hub && hub->SeasonPassProgressController) hub->SeasonPassProgressController->UpdateData();
    co_return;
  }
  if (reply->status == 200 || reply->status == 666) {
    if (GromvarAnalyticsController* analytics = CloudAnalyticsController::Product())
      analytics->SeasonPassClaim(track, step);
    // A copy whose track is replaced by the resolved one, since CreateRewardContentFromResponse
    // finds the path through trackIndex and would otherwise use whatever the reply left there.
    SeasonPassDetailedClaimResponse shown = *reply;
    shown.trackIndex = track;
    OnSeasonPassRewardGranted.Raise(CreateRewardContentFromResponse(shown, step), track);
    // If a reward record cannot be read, the pass record is not read either, the same order as for
    // the trophy road.
    if (!co_await RereadAfterGrant(FlagsOf(reply->rewards)).Guard(this)) co_return;
    CloudSaveController* hub = Hub();
    if (hub && hub->SeasonPassProgressController) hub->SeasonPassProgressController->UpdateData();
    co_return;
  }
  // Other codes have no further effect; the overlay was closed above in any case.
  if (IsRefusal(reply->status)) OnSeasonPassClaimReverted.Raise(track, step);
}

// Claims one cash rally task and passes a status to CashRallyClaimResulted. The amount is sent
// along with the task's index, while the balance shown afterwards comes from the dollar record and
// not from this amount.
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
    // Unlike a trophy road claim, a failed or unreadable answer also goes on as 666, so the
    // dollars and the rally are both read back from the service.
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
    // Neither read waits for the other, so the dollars and the rally's progress can arrive in
    // either order.
    if (hub->USDDataController) hub->USDDataController->UpdateData();
    if (hub->CashRallyProgressController) hub->CashRallyProgressController->UpdateData();
  } else if (status == 403 || status == 422 || status == 429) {
    // Not done, not the next task, or claimed already: the record shows which.
    if (hub->CashRallyProgressController) hub->CashRallyProgressController->UpdateData();
  }
}

// Wallet: the cash rally's progress as the service counts it.
engine::Task<std::optional<CloudCodeManager::CashRallyProgressReply>> CloudCodeManager::CloudCodeCashRallyProgress() {
  auto call = CallFunction("cashRallyProgress", engine::Json::object());
  CallResult r = co_await call.Guard(this);
  // Both numbers are needed: a task without its progress, or the reverse, counts as no answer, and
  // the caller gets nullopt instead of a half-filled record.
  if (!r.Ok() || !r.Reply.is_object() || !r.Reply.contains("taskId") || !r.Reply["taskId"].is_number_integer() ||
      !r.Reply.contains("progress") || !r.Reply["progress"].is_number_integer()) {
    engine::Debug::LogWarning("The cash rally's progress could not be read: {0}", r.Ok() ? "malformed reply" : r.Error);
    co_return std::nullopt;
  }
  // A negative progress is raised to 0, so -3 is reported as 0.
  co_return CashRallyProgressReply{r.Reply["taskId"].get<int>(), std::max(0, r.Reply["progress"].get<int>())};
}

// ---- Micro tasks ------------------------------------------------------------------------------

engine::Task<void> CloudCodeManager::CloudCodeClaimMicroTask(std::string taskIndex) {
  // Claims a micro task and reports the end through OnClaimMicroTaskCompleted, which is raised on
  // both the failed and the answered path.
  engine::Json args = {{"index", taskIndex}};
  auto call = CallFunction("claimMicroTask", std::move(args), true);
  CallResult r = co_await call.Guard(this);
  MicroTaskClaimResponse reply;
  if (!r.Ok() || !ReadReply("claimMicroTask", r, reply)) {
    // A failed claim is heard: the task stays claimable and the wallet's overlay closes.
    engine::Debug::LogError("Micro task {0} could not be claimed: {1}", taskIndex,
                            r.Ok() ? "malformed reply" : r.Error);
    // Status 0 marks a claim without a usable answer; an answered claim passes on the status from
    // the reply, refusals included.
    OnClaimMicroTaskCompleted.Raise(taskIndex, 0);
    co_return;
  }
  CloudSaveController* hub = Hub();
  // The dollars and then the welcome offer are read before the events are raised, so that
  // listeners find the new values. This happens whatever status the reply holds, and a failed read
  // does not hold the events back.
  if (hub && hub->USDDataController) co_await hub->USDDataController->UpdateData().Guard(this);
  hub = Hub();
  if (hub && hub->WelcomeOfferDataController) co_await hub->WelcomeOfferDataController->UpdateData().Guard(this);
  OnClaimMicroTaskCompleted.Raise(taskIndex, reply.status);
  CloudSaveController::OnWelcomeOfferDataUpdated.Raise();
}

// ---- Wallet -----------------------------------------------------------------------------------

engine::Task<std::optional<CloudCodeManager::WalletResponse>> CloudCodeManager::WalletCall(std::string function,
                                                                                           engine::Json args) {
  // A refusal carries its status in the reply, which the wallet's handlers read.
  auto call = CallFunction(function, std::move(args), true);
  // nullopt means that no readable reply came. A refusal is not nullopt: it is returned as a reply
  // with its own status, which the caller has to check.
  CallResult r = co_await call.Guard(this);
  WalletResponse reply;
  if (!r.Ok() || !ReadReply(function, r, reply)) {
    engine::Debug::LogError("{0} got no reply: {1}", function, r.Ok() ? "malformed reply" : r.Error);
    co_return std::nullopt;
  }
  co_return reply;
}

engine::Task<std::optional<CloudCodeManager::WalletResponse>> CloudCodeManager::CloudCodeAuthenticateUser(
    engine::Json args) {
  // The wallet calls differ only in the function's name. The caller builds the arguments, and
  // WalletCall alone judges the reply.
  return WalletCall("authenticateUser", std::move(args));
}

engine::Task<std::optional<CloudCodeManager::WalletResponse>> CloudCodeManager::CloudCodeValidateId(engine::Json args) {
  return WalletCall("validateId", std::move(args));
}

engine::Task<std::optional<CloudCodeManager::WalletResponse>> CloudCodeManager::CloudCodeTransferRequest(
    engine::Json args) {
  return WalletCall("transferRequest", std::move(args));
}

// ---- End of match -----------------------------------------------------------------------------

std::string CloudCodeManager::GetBossRawData() {
  CloudSaveController* hub = Hub();
  // An empty JSON object stands in when there is no session record, so that whoever parses the
  // text still gets valid JSON.
  if (!hub || !hub->LastSessionDataController) return "{}";
  return RecordJson::ToText(hub->LastSessionDataController->LastSessionData.Data);
}

// Asks the service to pay for the bosses of a session and returns its answer as text. An empty
// text means that the session could not be saved, the call failed, or no session record was at
// hand.
engine::Task<std::string> CloudCodeManager::CloudCodeRewardPlayerOnLevelComplete(std::string sessionId) {
  CloudSaveController* hub = Hub();
  // The server pays from the stored record: it must be there before the call.
  if (!hub || !hub->LastSessionDataController) co_return std::string();
  // The order matters: the request carries just the session id, so a call sent before the save had
  // finished would be paid from an older record. If the save fails, no request is sent.
  bool saved = co_await hub->LastSessionDataController->SaveLastSesionData().Guard(this);
  if (!saved) {
    engine::Debug::LogError("The last session could not be saved; rewardPlayer not sent for {0}", sessionId);
    co_return std::string();
  }
  engine::Debug::Log("Rewarding player on end game with bosses.: {0}", sessionId);
  engine::Json args = {{"sessionId", sessionId}};
  auto call = CallFunction("rewardPlayer", std::move(args));
  CallResult r = co_await call.Guard(this);
  if (!r.Ok()) {
    engine::Debug::LogError("rewardPlayer failed: {0}", r.Error);
    co_return std::string();
  }
  // A reply that is a JSON string is taken as it is, because dump() would put quotes around it;
  // any other reply is written out as JSON.
  std::string text = r.Reply.is_string() ? r.Reply.get<std::string>() : r.Reply.dump();
  // Sent only after the service has answered with success, so a failed reward is not recorded as a
  // paid one.
  if (PlayerSessionAnalyticsData* analytics = CloudAnalyticsController::Session())
    analytics->SendMiniBossAnalyticsData("miniboss_rewarded", PlayerPrefsManager::PlayerCloudID(), GetBossRawData());
  engine::Debug::Log("Player Rewarded for in game boss: {0}", text);
  hub = Hub();
  if (hub && hub->USDDataController) co_await hub->USDDataController->UpdateData().Guard(this);
  co_return text;
}

std::string CloudCodeManager::BuildSessionStatsLine(const std::string& sessionId, const SessionStatsValues& v) {
  // Nine values separated by commas, without names, so the order is the format. Session s1 in mode
  // 0 with distance 12.5, 30 attacks, 20 kills, 1 boss, 400 experience, 3 skills and 5 level-ups
  // gives "s1,0,12.5,30,20,1,400,3,5".
  return sessionId + "," + std::to_string(static_cast<int>(v.Mode)) + "," + engine::ShortestText(v.Distance) + "," +
         std::to_string(v.Attacks) + "," + std::to_string(v.Kills) + "," + std::to_string(v.Bosses) + "," +
         std::to_string(v.Experience) + "," + std::to_string(v.Skills) + "," + std::to_string(v.LevelUps);
}

engine::Task<void> CloudCodeManager::CloudCodeSessionStats(std::string sessionId) {
  engine::Debug::Log("Sending session stats for player: .: {0}", PlayerPrefsManager::PlayerCloudID());
  SessionStatsValues values;
  // The mode set here counts only when no reader is registered: a reader's result replaces the
  // whole struct, the mode with it.
  values.Mode = GameContext::CurrentGameMode();
  if (SessionStatsReader) values = SessionStatsReader();
  engine::Json args = {{"sessionData", BuildSessionStatsLine(sessionId, values)}};
  // Sent, not awaited: the reply is not read.
  auto call = CallFunction("sessionStats", std::move(args));
  call.Guard(this);
  // The task completes as soon as the call has been started, so awaiting it tells nothing about
  // whether the statistics arrived.
  co_return;
}

// ---- Refresh timers ---------------------------------------------------------------------------

engine::Task<bool> CloudCodeManager::SetRefreshData(CS_RefreshData refreshData, Enums::RefreshTypes RefreshType) {
  // One write at a time; a later writer polls every 250 ms.
  while (_refreshDataUpdateWait) co_await engine::DelayRealtime(0.25f).Guard(this);
  // No wait lies between the loop's last test and this line, so on a single thread two writers
  // cannot both get past it.
  _refreshDataUpdateWait = true;
  engine::Json args = engine::Json::object();
  args["RefreshType"] = static_cast<int>(RefreshType);
  // The record goes as a JSON text inside the request, and the refresh type as its enum number.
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
    // Read while the flag is still set, so the next writer starts only after this write has been
    // read back.
    if (hub && hub->RefreshDataController) read = co_await hub->RefreshDataController->UpdateData().Guard(this);
    // The caller relies on the stored record holding the new entry: only a fresh re-read shows it.
    ok = read == RecordReadOutcome::Fresh;
    if (!ok) engine::Debug::LogError("SetRefreshTime was called but the refresh record could not be read back");
  } else {
    engine::Debug::LogError("SetRefreshTime failed: {0}", r.Error);
  }
  // Both branches come together here. A return added further up would have to clear the flag
  // itself, or later writers would poll without end.
  _refreshDataUpdateWait = false;
  co_return ok;
}

// The common path of the refresh queries. It hands back a RefreshTime in every case; when Failed
// is set, the remaining time and the expiry in it are no answer from the service and must not be
// acted on.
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
    // A failed read may have filled some of the fields already, so the reply is set back to its
    // defaults before it is marked as failed.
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
  // The task is passed on without being awaited here. QueryRefreshTime takes its arguments by
  // value, so they live in its own frame after this method has returned.
  return QueryRefreshTime("GetRefreshTime", std::move(args));
}

engine::Task<CloudCodeManager::RefreshTime> CloudCodeManager::GetWelcomeOfferRemainingTime() {
  engine::Json args = engine::Json::object();
  // Asks by the storage key of the welcome offer record, where the other queries name a refresh
  // type, a recurrence or a content type.
  args["Key"] = CloudDataConstants::CS_PlayerWelcomeOfferData;
  return QueryRefreshTime("GetRemainingTime", std::move(args));
}

engine::Task<CloudCodeManager::RefreshTime> CloudCodeManager::GetBestiaryRefreshData(Enums::Recurrence recurrence) {
  engine::Json args = engine::Json::object();
  // This function expects the recurrence under the name recurrenceType, while GetRefreshTime above
  // takes it as Recurrence; the two names cannot be swapped.
  args["recurrenceType"] = static_cast<int>(recurrence);
  return QueryRefreshTime("BestiaryRefreshControl", std::move(args));
}

engine::Task<CloudCodeManager::RefreshTime> CloudCodeManager::GetShopRefreshData(Enums::ShopContentType contentType) {
  engine::Json args = engine::Json::object();
  args["contentType"] = static_cast<int>(contentType);
  return QueryRefreshTime("ShopRefreshControl", std::move(args));
}

// The common path of the record writes that answer with a notification. True means that the call
// succeeded, even when the notification cannot be read, since that text is only logged.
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
  // The record is turned into text before the task starts. The method is not a coroutine itself,
  // so the caller's reference need not last until the answer comes. The bestiary and shop writes
  // below work the same way.
  args["WelcomeOfferData"] = RecordJson::ToText(welcomeOfferData);
  return CallForNotification("SetWelcomeOfferTime", std::move(args), "SetWelcomeOffer Message = ");
}

engine::Task<bool> CloudCodeManager::SetBestiaryRefreshData(const PlayerBestiaryData& shopData,
                                                            Enums::Recurrence recurrenceType, bool IsSetRefreshTime) {
  engine::Json args = engine::Json::object();
  args["BestiaryData"] = RecordJson::ToText(shopData);
  // Sent along as it is: the service, not this method, acts on whether the refresh time is to be
  // set with the data.
  args["IsSetRefreshTime"] = IsSetRefreshTime;
  args["recurrenceType"] = static_cast<int>(recurrenceType);
  return CallForNotification("SetBestiaryData", std::move(args), "Status Notification = ");
}

engine::Task<bool> CloudCodeManager::SetShopRefreshData(const PlayerShopData& shopData) {
  engine::Json args = engine::Json::object();
  args["ShopData"] = RecordJson::ToText(shopData);
  return CallForNotification("SetShopRefreshData", std::move(args), "Status Notification = ");
}

// --- shop: purchases, store receipts and the free-rewards ladder ---
engine::Task<CloudCodeManager::CallResult> CloudCodeManager::CloudCodePurchaseShopItem(Enums::ShopContentType section,
                                                                                       std::string key,
                                                                                       std::string purchaseKey) {
  engine::Json args = engine::Json::object();
  args["section"] = static_cast<int>(section);
  args["key"] = key;
  // This key is the caller's, not one made here, so the caller decides whether a second attempt
  // goes out as the same purchase or as a new one.
  args["purchaseKey"] = purchaseKey;
  // A refusal with a status in its reply comes back as Ok, so the caller must look at that status
  // and not at Ok() alone. No record is read here; RereadGranted does that once the caller knows
  // the rewards.
  auto call = CallFunction("purchaseShopItem", std::move(args), true);
  co_return co_await call.Guard(this);
}

engine::Task<CloudCodeManager::CallResult> CloudCodeManager::CloudCodeVerifyPurchase(std::string orderId,
                                                                                     engine::Json receipt) {
  engine::Json args = engine::Json::object();
  args["orderId"] = orderId;
  // Moved into the request; the receipt is passed on without being looked at here.
  args["receipt"] = std::move(receipt);
  auto call = CallFunction("verifyPurchase", std::move(args), true);
  co_return co_await call.Guard(this);
}

engine::Task<CloudCodeManager::CallResult> CloudCodeManager::CloudCodeClaimRewardLadder(int step, int period) {
  engine::Json args = engine::Json::object();
  args["step"] = step;
  args["period"] = period;
  // As with a purchase, the caller gets the raw result and judges the status in the reply itself.
  auto call = CallFunction("claimRewardLadder", std::move(args), true);
  co_return co_await call.Guard(this);
}

engine::Task<CloudCodeManager::CallResult> CloudCodeManager::CloudCodeRewardLadderState() {
  auto call = CallFunction("rewardLadderState", engine::Json::object());
  co_return co_await call.Guard(this);
}

engine::Task<bool> CloudCodeManager::RereadGranted(std::vector<SingleReward> rewards) {
  // Lets the shop use the same re-read as the claims. The rewards are reduced to flags before the
  // first wait, and false means that a record could not be read, not that the grant failed.
  auto reread = RereadAfterGrant(FlagsOf(rewards));
  co_return co_await reread.Guard(this);
}
// --- end of shop ---
// ---- devtools ---------------------------------------------------------------------------------

engine::Task<bool> CloudCodeManager::CloudCodeDeveloperGrant(Enums::RewardType type, double amount, int heroId) {
  engine::Json args = {{"requestId", engine::NewGuid()}, {"type", static_cast<int>(type)}, {"amount", amount}};
  // The hero is named only for character tokens; for other types the argument is ignored and left
  // out of the request.
  if (type == Enums::RewardType::CharacterToken) args["heroId"] = heroId;
  auto call = CallFunction("developerGrant", std::move(args));
  CallResult r = co_await call.Guard(this);
  if (!r.Ok()) {
    engine::Debug::LogWarning("developerGrant of {0} x{1} refused: {2}", static_cast<int>(type), amount, r.Error);
    co_return false;
  }
  RereadFlags flags;
  // Exactly one of the three flags ends up set: dollars for USD, heroes for character tokens, and
  // the bank for every other type.
  flags.Dollars = type == Enums::RewardType::USD;
  flags.Heroes = type == Enums::RewardType::CharacterToken;
  flags.Bank = !flags.Dollars && !flags.Heroes;
  // The result is that of the re-read, so false can also mean that the grant was made but its
  // record could not be read back.
  co_return co_await RereadAfterGrant(flags).Guard(this);
}

engine::Task<bool> CloudCodeManager::CloudCodeResetPlayerData(std::string part) {
  // Changes the data at the service only. The local records keep their old values, so the caller
  // has to see to loading them again.
  auto call = CallFunction("resetPlayerData", {{"requestId", engine::NewGuid()}, {"part", part}});
  CallResult r = co_await call.Guard(this);
  if (!r.Ok()) {
    engine::Debug::LogWarning("resetPlayerData ({0}) refused: {1}", part, r.Error);
    co_return false;
  }
  co_return true;
}

engine::Task<bool> CloudCodeManager::CloudCodeDeveloperPiggy(std::string action, int kind, double amount) {
  auto call = CallFunction("developerPiggy",
                           {{"requestId", engine::NewGuid()}, {"action", action}, {"kind", kind}, {"amount", amount}});
  CallResult r = co_await call.Guard(this);
  if (!r.Ok()) {
    engine::Debug::LogWarning("developerPiggy ({0}) refused: {1}", action, r.Error);
    co_return false;
  }
  co_return true;
}

// ---- Menu tutorial

engine::Task<int> CloudCodeManager::CloudCodeGrantTutorialPiggySpin() {
  // Returns the number of piggy wheel spins the player has after the grant, or -1 when the call
  // failed or named no count.
  auto call = CallFunction("grantTutorialPiggySpin", {{"tutorial", "piggy"}});
  CallResult r = co_await call.Guard(this);
  if (!r.Ok() || !r.Reply.is_object() || !r.Reply.contains("PiggyWheel") ||
      !r.Reply["PiggyWheel"].is_number_integer()) {
    if (r.Ok())
      engine::Debug::LogError("Reply of grantTutorialPiggySpin is malformed: {0}", r.Reply.dump());
    else
      engine::Debug::LogError("grantTutorialPiggySpin failed: {0}", r.Error);
    co_return -1;
  }
  // The reply's count is the fallback. If it says 3 and a fresh read of the bank says 2, the
  // result is 2; if the read is not fresh, it stays 3.
  int count = r.Reply["PiggyWheel"].get<int>();
  CloudSaveController* hub = Hub();
  if (PlayerBankCloudSaveController* bank = hub ? hub->BankDataController : nullptr) {
    auto reread = bank->UpdateData();
    // A repeat of the call answers the first reply: the bank as read now is the count.
    if (co_await reread.Guard(this) == RecordReadOutcome::Fresh) count = bank->BankData.Data.PiggyWheel;
  }
  co_return count;
}

// ---- Rewards: grants the service decides, energy ----------------------------------------------

engine::Task<CloudCodeManager::GrantOutcome> CloudCodeManager::CloudCodeGrantReward(std::string source, std::string key,
                                                                                    engine::Json extra) {
  // Extra fields from the caller go in first, so source and key below overwrite entries of the
  // same name. Anything but an object is replaced by an empty one.
  engine::Json args = extra.is_object() ? std::move(extra) : engine::Json::object();
  args["source"] = source;
  args["key"] = key;
  auto call = CallFunction("grantReward", std::move(args), true);
  CallResult r = co_await call.Guard(this);
  GrantOutcome out;
  out.Replayed = r.Replayed;
  // Read before the success check, so that a refusal reaches the caller with its status and
  // message and not just as Granted false.
  if (r.Reply.is_object()) {
    // A reply without a status counts as 0 and so, by the check below, as not granted.
    out.Status = r.Reply.value("status", 0);
    if (r.Reply.contains("message") && r.Reply["message"].is_string())
      out.Message = r.Reply["message"].get<std::string>();
    if (r.Reply.contains("chestsOpened") && r.Reply["chestsOpened"].is_number_integer())
      out.ChestsOpened = r.Reply["chestsOpened"].get<int>();
  }
  if (!r.Ok() || out.Status != 200) {
    engine::Debug::LogWarning("grantReward {0} {1} paid nothing: {2}", source, key,
                              r.Ok() ? std::to_string(out.Status) + " " + out.Message : r.Error);
    co_return out;
  }
  if (!r.Reply.contains("rewards") || !engine::json::ReadValue(r.Reply["rewards"], out.Rewards)) {
    // Granted on the service, but the list cannot be read: the re-reads still show the truth.
    engine::Debug::LogError("grantReward {0} {1}: the reply's rewards cannot be read", source, key);
    // Cleared because a failed read may have left part of the list behind. The outcome is then
    // granted with an empty list, and all three records are read, since it is not known which ones
    // the reward touched.
    out.Rewards.clear();
    co_await RereadAfterGrant(RereadFlags{true, true, true}).Guard(this);
  } else {
    co_await RereadAfterGrant(FlagsOf(out.Rewards)).Guard(this);
  }
  // Set after the re-reads and regardless of their outcome: it says that the service granted the
  // reward, not that the records are up to date.
  out.Granted = true;
  co_return out;
}

namespace {
std::optional<CloudCodeManager::RewardStatusReply> ReadRewardStatus(const char* function,
                                                                    const CloudCodeManager::CallResult& r) {
  // Energy is the one value the reply must hold; without it the whole status is given up, as a
  // default would look like a real amount.
  if (!r.Ok() || !r.Reply.is_object() || !r.Reply.contains("energy") || !r.Reply["energy"].is_number_integer()) {
    engine::Debug::LogWarning("{0} gave no energy: {1}", function, r.Ok() ? r.Reply.dump() : r.Error);
    return std::nullopt;
  }
  CloudCodeManager::RewardStatusReply s;
  s.Energy = r.Reply["energy"].get<int>();
  // Copies an optional whole number. A name that is absent or of another type leaves the field at
  // its default.
  auto whole = [&](const char* name, int& out) {
    if (r.Reply.contains(name) && r.Reply[name].is_number_integer()) out = r.Reply[name].get<int>();
  };
  whole("nextRefillSeconds", s.NextRefillSeconds);
  whole("chestsOpened", s.ChestsOpened);
  whole("huntMatches", s.HuntMatches);
  whole("nextChestAt", s.NextChestAt);
  return s;
}
}  // namespace

engine::Task<std::optional<CloudCodeManager::RewardStatusReply>> CloudCodeManager::CloudCodeRefillEnergy() {
  auto call = CallFunction("refillEnergy", engine::Json::object());
  CallResult r = co_await call.Guard(this);
  // This answer and that of rewardStatus have the same shape and go through the same checks.
  co_return ReadRewardStatus("refillEnergy", r);
}

engine::Task<std::optional<CloudCodeManager::RewardStatusReply>> CloudCodeManager::CloudCodeRewardStatus() {
  auto call = CallFunction("rewardStatus", engine::Json::object());
  CallResult r = co_await call.Guard(this);
  co_return ReadRewardStatus("rewardStatus", r);
}

// ---- Wheels and piggy bank (wheels) -----------------------------------------------------------

engine::Task<CloudCodeManager::CallResult> CloudCodeManager::CallKeyed(std::string function, engine::Json args) {
  if (!args.is_object()) args = engine::Json::object();
  // Made once, ahead of the loop. An id made inside it would turn every repeat into a new request,
  // and a spin whose answer was lost could be carried out twice.
  args["requestId"] = engine::NewGuid();
  _lastKeyedFunction = function;
  // Stored with the request id in it, so that ReplayLastKeyedCall can send exactly the same
  // request. Each keyed call overwrites the one before.
  _lastKeyedArgs = args;
  CallResult r;
  for (int send = 0; send < 3; ++send) {
    // The arguments are copied and not moved, because the next round may need them again.
    auto call = CallFunction(function, args);
    r = co_await call.Guard(this);
    if (r.Answered) break;
    engine::Debug::LogWarning("{0} got no answer ({1}); sent again with the same key", function, r.Error);
  }
  co_return r;
}

engine::Task<CloudCodeManager::CallResult> CloudCodeManager::ReplayLastKeyedCall() {
  if (_lastKeyedFunction.empty()) {
    CallResult none;
    none.Error = "no keyed call was made";
    co_return none;
  }
  // One send only, without the repeats of CallKeyed, and under the id of the original call.
  auto call = CallFunction(_lastKeyedFunction, _lastKeyedArgs);
  co_return co_await call.Guard(this);
}

// Reads the piggy bank, the player's bank if asked for, and the basic record, one after the other.
// Unlike RereadAfterGrant it does not look at the outcomes, so a failed read does not keep the
// next from running.
engine::Task<void> CloudCodeManager::RereadPiggy(bool withBank) {
  CloudSaveController* hub = Hub();
  if (hub && hub->PiggyBankController) co_await hub->PiggyBankController->UpdateData().Guard(this);
  hub = Hub();
  if (withBank && hub && hub->BankDataController) co_await hub->BankDataController->UpdateData().Guard(this);
  hub = Hub();
  if (hub && hub->PlayerBasicDataController) co_await hub->PlayerBasicDataController->UpdateData().Guard(this);
}

engine::Task<std::optional<engine::Json>> CloudCodeManager::CloudCodeSpinGromWheel() {
  auto call = CallKeyed("spinGromWheel", engine::Json::object());
  CallResult r = co_await call.Guard(this);
  // Index and value must both be whole numbers before the reply is handed out as raw JSON, so the
  // caller can read these two without checking them again.
  bool wellFormed = r.Ok() && r.Reply.is_object() && r.Reply.contains("index") &&
                    r.Reply["index"].is_number_integer() && r.Reply.contains("value") &&
                    r.Reply["value"].is_number_integer();
  if (!wellFormed) {
    if (r.Ok())
      engine::Debug::LogError("Reply of spinGromWheel is malformed: {0}", r.Reply.dump());
    else
      engine::Debug::LogError("spinGromWheel failed: {0}", r.Error);
    co_return std::nullopt;
  }
  // The counter moved on at the service: the basic record is read back.
  CloudSaveController* hub = Hub();
  if (hub && hub->PlayerBasicDataController) co_await hub->PlayerBasicDataController->UpdateData().Guard(this);
  co_return r.Reply;
}

engine::Task<std::optional<engine::Json>> CloudCodeManager::CloudCodeSpinPiggyWheel() {
  auto call = CallKeyed("spinPiggyWheel", engine::Json::object());
  CallResult r = co_await call.Guard(this);
  // Comes before the reply is judged: a spin whose answer was lost or unreadable may still have
  // been used up at the service, and the records must show that.
  co_await RereadPiggy(true).Guard(this);
  bool wellFormed = r.Ok() && r.Reply.is_object() && r.Reply.contains("index") &&
                    r.Reply["index"].is_number_integer() && r.Reply.contains("kind") &&
                    r.Reply["kind"].is_number_integer();
  if (!wellFormed) {
    if (r.Ok())
      engine::Debug::LogError("Reply of spinPiggyWheel is malformed: {0}", r.Reply.dump());
    else
      engine::Debug::LogError("spinPiggyWheel failed: {0}", r.Error);
    co_return std::nullopt;
  }
  co_return r.Reply;
}

engine::Task<bool> CloudCodeManager::CloudCodeUsePiggyItem(int kind) {
  // The kind is wrapped in an explicit Json object, since CallKeyed replaces anything that is not
  // an object with an empty one.
  auto call = CallKeyed("usePiggyItem", engine::Json{{"kind", kind}});
  CallResult r = co_await call.Guard(this);
  if (!r.Ok()) engine::Debug::LogError("usePiggyItem failed: {0}", r.Error);
  // Read after a failure too, as the item may have been used without an answer getting back. The
  // player's bank is left out of this read.
  co_await RereadPiggy(false).Guard(this);
  co_return r.Ok();
}

// Breaks the piggy bank through the dollar credit function, told apart from other credits by its
// source and from other piggy banks by its start time. True means that the service accepted the
// call.
engine::Task<bool> CloudCodeManager::CloudCodeBreakPiggyBank(std::string bankStartTime, float shownAmount) {
  // The amount is what the panel shows; the service pays from the bank it holds.
  engine::Json args = {
      {"amount", engine::json::WriteValue(shownAmount)}, {"source", "piggy"}, {"bankStartTime", bankStartTime}};
  auto call = CallKeyed("increaseUSDBalance", std::move(args));
  CallResult r = co_await call.Guard(this);
  if (!r.Ok()) engine::Debug::LogError("The piggy bank's break failed: {0}", r.Error);
  co_await RereadPiggy(false).Guard(this);
  CloudSaveController* hub = Hub();
  // The dollars are read only after a success, while the piggy records above are read either way.
  if (r.Ok() && hub && hub->USDDataController) co_await hub->USDDataController->UpdateData().Guard(this);
  co_return r.Ok();
}

engine::Task<bool> CloudCodeManager::CloudCodeResetPiggyBankOnce() {
  // Keyed, so a reset whose answer is lost is repeated under the same id. No record is read back
  // here; the caller learns only whether the call succeeded.
  auto call = CallKeyed("resetPiggyBankForUsdReset", engine::Json::object());
  CallResult r = co_await call.Guard(this);
  if (!r.Ok()) engine::Debug::LogError("The piggy bank's reset failed: {0}", r.Error);
  co_return r.Ok();
}
