#pragma once
// The one client of the named server-side functions. The server is authoritative: the client
// changes its local copy first where the screen must react at once, calls the function, then either
// re-reads the affected records or undoes its local change.
//
// Every call comes back as a CallResult: a reply, a time-out, or another failure (a refused call, a
// transport error, a reply that is not the JSON the function answers). No failure escapes a call;
// each operation applies its fallback and logs.
#include <cstdint>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "common/SingleReward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Json.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"
#include "records/PlayerBestiaryData.h"
#include "records/PlayerRefreshData.h"
#include "records/PlayerShopData.h"
#include "records/RecordServices.h"
#include "records/WelcomeOfferData.h"

// Every coroutine here takes its arguments by value: a reference parameter would dangle once the
// caller's temporaries are gone at the first suspension.
class CloudCodeManager : public engine::Component,
                         public engine::Singleton<CloudCodeManager>,
                         public IRecordServerCalls {
 public:
  // Reply records, filled by field name; missing fields keep their defaults.
  struct CloudCodeResponse {
    std::string statusNotification;
    GAME_JSON_RECORD(CloudCodeResponse, statusNotification)
  };
  using UpdateBatchDataResponse = ::UpdateBatchDataResponse;
  struct CashRallyClaimResponse {
    int status = 0;
    std::string message;
    GAME_JSON_RECORD(CashRallyClaimResponse, status, message)
  };
  struct MicroTaskClaimResponse {
    int status = 0;
    std::string message;
    GAME_JSON_RECORD(MicroTaskClaimResponse, status, message)
  };
  struct TrophyClaimResponse {
    int status = 0;
    std::string message;
    GAME_JSON_RECORD(TrophyClaimResponse, status, message)
  };
  struct SeasonPassClaimResponse {
    int status = 0;
    std::string message;
    GAME_JSON_RECORD(SeasonPassClaimResponse, status, message)
  };
  struct SeasonPassDetailedClaimResponse {
    int status = 0;
    int trackIndex = 0;
    std::string message;
    std::vector<SingleReward> rewards;
    GAME_JSON_RECORD(SeasonPassDetailedClaimResponse, status, trackIndex, message, rewards)
  };
  // Reply of the timer functions.
  struct RefreshTime {
    float TimeRemaining = 0;
    bool HasExpired = false;
    // Not part of the reply: true when the query failed or its reply was malformed (logged), so a
    // caller can tell "no answer" from a timer at 0.
    bool Failed = false;
    GAME_JSON_RECORD(RefreshTime, TimeRemaining, HasExpired)
  };

  enum class CallStatus { Ok, Timeout, Failed };
  struct CallResult {
    CallStatus Status = CallStatus::Failed;
    engine::Json Reply;  // the function's JSON result when Ok
    std::string Error;   // what went wrong otherwise
    bool Ok() const { return Status == CallStatus::Ok; }
  };

  // Task index (text) and status of a micro-task claim.
  static inline engine::Event<const std::string&, int> OnClaimMicroTaskCompleted;

  // Calls a named function with an argument map (a JSON object). A function that answers a status
  // other than 200 is a failure, unless statusInReply (claims) and its reply carries the status.
  engine::Task<CallResult> CallFunction(std::string function, engine::Json args, bool statusInReply = false);

  // Server time as text; local UTC in the en-US general pattern when the call fails in any way.
  engine::Task<std::string> GetTime();

  // "SaveObjectData": the record travels as a nested JSON value (a bare number for the balance),
  // with the stored version it was read at (0: none stored). The hub's save hands the outcome on.
  engine::Task<RecordSaveOutcome> CloudCodeCloudSave(std::string key, engine::Json value, int64_t version) override;

  // "startNewSeason", then the season-pass reload and the battle-token reset, whatever the status.
  engine::Task<void> CloudCodeNewSeason(std::string seasonId) override;

  // "updateBankData": true re-reads the bank, false undoes the local change, a failure re-reads.
  // Each money call carries a new GUID as its "requestId": a resend of the same call (a renewed
  // session) is applied once.
  engine::Task<void> CloudCodeUpdateBankData(Enums::RewardType rewardType, int amount) override;

  // "increaseUSDBalance", then the balance re-read (awaited). True when the server credited the
  // amount, whether or not the re-read then reached it; false when the call failed or timed out.
  // A non-empty match id goes along as "matchId".
  engine::Task<bool> CloudCodeIncreaseUSD(float increaseAmount, std::string matchId) override;

  // "claimTrophyRoad"; a time-out counts as granted (666).
  engine::Task<void> CloudCodeClaimTrophyRoad(std::string level);
  engine::Task<void> TrophyClaimResulted(int status, int trophyClaimIndex);

  // "claimRallyCashTask"; a time-out or any other failure counts as possibly granted (666).
  engine::Task<void> CloudCodeClaimCashRally(int level, float amount);
  void CashRallyClaimResulted(int status);

  // Refresh timers. Writes of "SetRefreshTime" run one at a time, later writers polling every 250 ms;
  // each write is followed by the refresh record's re-read.
  engine::Task<bool> SetRefreshData(CS_RefreshData refreshData, Enums::RefreshTypes RefreshType);
  engine::Task<RefreshTime> GetRefreshData(Enums::RefreshTypes RefreshType, Enums::Recurrence Recurrence);
  engine::Task<RefreshTime> GetWelcomeOfferRemainingTime();
  engine::Task<bool> SetWelcomeOfferRemainingTime(const WelcomeOfferData& welcomeOfferData);
  engine::Task<bool> SetBestiaryRefreshData(const PlayerBestiaryData& shopData, Enums::Recurrence recurrenceType,
                                            bool IsSetRefreshTime) override;
  engine::Task<RefreshTime> GetBestiaryRefreshData(Enums::Recurrence recurrence);
  engine::Task<RefreshTime> GetShopRefreshData(Enums::ShopContentType contentType);
  engine::Task<bool> SetShopRefreshData(const PlayerShopData& shopData);

  // True while a refresh-time write is in flight.
  bool IsRefreshWriteInFlight() const { return _refreshDataUpdateWait; }

  // The local UTC time in the en-US general pattern ("M/d/yyyy h:mm:ss AM").
  static std::string LocalUtcNowText();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task<RefreshTime> QueryRefreshTime(std::string function, engine::Json args);
  engine::Task<bool> CallForNotification(std::string function, engine::Json args, std::string logPrefix);

  bool _refreshDataUpdateWait = false;
};
