#pragma once
// What the records need from the services above them: the server-side functions they call, the
// remote tables they read and the sign-in facts. The services install themselves when they are
// created (CloudCodeManager, RemoteConfigDataManager, CloudAuthManager) and step down when
// destroyed; while a slot is empty the records behave as without that service: no call is made and
// the remote tables read as empty.
#include <cstdint>
#include <string>

#include "common/Enums.h"
#include "platform/cloud/PlayerInfo.h"
#include "platform/engine/Event.h"
#include "platform/engine/Json.h"
#include "platform/engine/Task.h"
#include "records/BankBatchData.h"
#include "records/PlayerBestiaryData.h"
#include "records/WelcomeOfferData.h"
#include "remote/LevelUpRequirementData.h"
#include "remote/PiggyBankRemoteData.h"
#include "remote/RewardPath.h"

class CloudSaveController;

// How a whole-record save ended: stored (at Version), refused because the stored record moved on
// since the version the save names (Conflict; Version is the stored one), failed with an answer,
// or got none (Unanswered: a time-out or no connection; it may have been stored).
struct RecordSaveOutcome {
  bool Saved = false;
  bool Conflict = false;
  bool Unanswered = false;
  int64_t Version = 0;
  bool AsSent = false;  // the service stored the record exactly as it was sent
};

// The server-side functions the records call.
class IRecordServerCalls {
 public:
  virtual ~IRecordServerCalls() = default;
  // "SaveObjectData" with the stored version the record was read at (0: none stored).
  virtual engine::Task<RecordSaveOutcome> CloudCodeCloudSave(std::string key, engine::Json value, int64_t version) = 0;
  // "startNewSeason", then the season-pass reload and the battle-token reset.
  virtual engine::Task<void> CloudCodeNewSeason(std::string seasonId) = 0;
  // "updateBankData" and its reply (re-read, or undo of the local change).
  virtual engine::Task<void> CloudCodeUpdateBankData(Enums::RewardType rewardType, int amount) = 0;
  // "updateBankDataBatch" and its reply. Until a client of the function overrides this, the batch
  // is handled as a failed call: logged, and the bank re-read, so no change shows that the server
  // never applied.
  virtual engine::Task<void> CloudCodeUpdateBankDataBatch(BatchUpdateData batchedUpdateData);
  // "increaseUSDBalance" and the balance re-read; true when the server credited the amount. A
  // match's dollars name the match id, so the server credits that match at most once.
  virtual engine::Task<bool> CloudCodeIncreaseUSD(float increaseAmount, std::string matchId) = 0;
  // A dollar credit that is not a match's names its source ("piggy", "reward"); the server pays only
  // a source it holds. Without a client of the function nothing is sent and the answer is false.
  virtual engine::Task<bool> CloudCodeIncreaseUSDFrom(float increaseAmount, std::string source) {
    (void)increaseAmount;
    (void)source;
    return engine::Task<bool>::FromResult(false);
  }
  // The piggy bank's keyed calls (the service holds the bank): "usePiggyItem" for a Beefy, Nerdy or
  // Flash, and the Hammer's "increaseUSDBalance" naming the bank by its start time. True when the
  // service applied it. Without a client of the functions nothing is sent and the answer is false.
  virtual engine::Task<bool> CloudCodeUsePiggyItem(int kind) {
    (void)kind;
    return engine::Task<bool>::FromResult(false);
  }
  virtual engine::Task<bool> CloudCodeBreakPiggyBank(std::string bankStartTime, float shownAmount) {
    (void)bankStartTime;
    (void)shownAmount;
    return engine::Task<bool>::FromResult(false);
  }
  // "resetPiggyBankForUsdReset": the dollar reset rule's piggy reset, once per player.
  virtual engine::Task<bool> CloudCodeResetPiggyBankOnce() { return engine::Task<bool>::FromResult(false); }
  // "SetBestiaryData" with the whole record.
  virtual engine::Task<bool> SetBestiaryRefreshData(const PlayerBestiaryData& shopData,
                                                    Enums::Recurrence recurrenceType, bool IsSetRefreshTime) = 0;
  // "SetWelcomeOfferTime" with the whole record: the server starts the welcome-offer period. Without
  // a client of the function nothing is sent and the answer is false.
  virtual engine::Task<bool> SetWelcomeOfferRemainingTime(const WelcomeOfferData& welcomeOfferData) {
    (void)welcomeOfferData;
    return engine::Task<bool>::FromResult(false);
  }
};

// The remote-configuration tables the records read.
class IRecordRemoteTables {
 public:
  virtual ~IRecordRemoteTables() = default;
  virtual int GetActiveSeasonId() const = 0;
  virtual ::RewardPath GetSeasonPassData(int seasonId, int trackIndex) const = 0;
  virtual const ::RewardPath& GetTrophyPathData() const = 0;
  virtual const ::PiggyBankRemoteData& GetPiggyBankRemoteData() const = 0;
  virtual const ::LevelUpRequirementData& GetLevelUpRequirementData() const = 0;
  // The game configuration's one-off dollar reset time ("yyyy-MM-dd HH:mm:ss" UTC); empty: none.
  virtual std::string GetUSDResetTime() const { return {}; }
};

// What the records know of the sign-in.
class IRecordSignIn {
 public:
  virtual ~IRecordSignIn() = default;
  // The Google user id of the signed-in account; empty without one.
  virtual std::string SignedInGoogleId() const = 0;
  // Adds the authentication record's controller (kept with the sign-in) to the hub, in its place.
  virtual void AddAuthenticationController(CloudSaveController& hub) = 0;
};

class RecordServices {
 public:
  static inline IRecordServerCalls* ServerCalls = nullptr;
  static inline IRecordRemoteTables* RemoteTables = nullptr;
  static inline IRecordSignIn* SignIn = nullptr;
  // Raised by the sign-in at the end of the frame in which a sign-in completed (it can come more
  // than once per run); the hub loads every record on it.
  static inline engine::Event<const cloud::PlayerInfo&> OnCloudAuthenticated;
};
