#pragma once
// The one client of the named server-side functions. The server is authoritative: the client
// changes its local copy first where the screen must react at once, calls the function, then either
// re-reads the affected records or undoes its local change.
//
// Every call comes back as a CallResult: a reply, a time-out, or another failure (a refused call, a
// transport error, a reply that is not the JSON the function answers). No failure escapes a call;
// each operation applies its fallback and logs.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "common/SingleReward.h"
#include "common/SingleRewardContent.h"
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
    float credited = 0;
    GAME_JSON_RECORD(MicroTaskClaimResponse, status, message, credited)
  };
  // Claims answer what they credited: each entry names its amount (Min = Max) and, for hero
  // tokens, the hero the service chose.
  struct TrophyClaimResponse {
    int status = 0;
    std::string message;
    std::vector<SingleReward> rewards;
    GAME_JSON_RECORD(TrophyClaimResponse, status, message, rewards)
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
    // Not part of the reply: whether it carried trackIndex (a refusal may not).
    bool HasTrackIndex = false;
    // Not part of the reply: the first answer to a claim made before, which paid nothing now.
    bool Replayed = false;
    GAME_JSON_RECORD(SeasonPassDetailedClaimResponse, status, trackIndex, message, rewards)
  };
  // The local hero's match as the statistics line reports it.
  struct SessionStatsValues {
    Enums::GameMode Mode = Enums::GameMode::Hunt;
    float Distance = 0;
    int Attacks = 0, Kills = 0, Bosses = 0, Experience = 0, Skills = 0, LevelUps = 0;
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
    engine::Json Reply;     // the function's JSON result when Ok (and a refusal's, when it sent one)
    std::string Error;      // what went wrong otherwise
    bool Answered = false;  // the service answered (false: a time-out or no connection)
    bool Replayed = false;  // the first answer to a repeated key: nothing was applied now
    bool Ok() const { return Status == CallStatus::Ok; }
  };

  // Every call's outcome, as the handlers get it (the claim command prints it).
  static inline engine::Event<const std::string&, const CallResult&> OnFunctionAnswered;
  // Task index (text) and status of a micro-task claim (0 when the claim failed).
  static inline engine::Event<const std::string&, int> OnClaimMicroTaskCompleted;
  // What the claim handlers ask of the panels above them (the reward panel shows a grant, the pass
  // panel makes a row claimable again, the busy overlay closes); the panels subscribe.
  // A granted season-pass step: the server's rewards under the remote step's name, and the track.
  static inline engine::Event<const SingleRewardContent&, int> OnSeasonPassRewardGranted;
  // A granted trophy-road step: what the server credited (a box step's roll among them), and the step.
  static inline engine::Event<const std::vector<SingleReward>&, int> OnTrophyRoadRewardGranted;
  // A refused season-pass step: track and step, claimable again.
  static inline engine::Event<int, int> OnSeasonPassClaimReverted;
  // A claim's outcome is known (or will never be): the busy overlay closes.
  static inline engine::Event<> OnClaimProcessingEnded;
  // A claim answered with the first answer to its key ("claimSeasonPass", "claimTrophyRoad"): paid
  // before, nothing new to show.
  static inline engine::Event<const std::string&> OnClaimReplayed;
  // The local hero's match statistics; filled by the match layer. Default: every counter 0 in the
  // current game mode.
  static inline std::function<SessionStatsValues()> SessionStatsReader;
  // Local preference holding the match credits not yet answered (JSON list of {matchId, amount}).
  static constexpr const char* PendingMatchCreditsKey = "PendingMatchCredits";

  // Calls a named function with an argument map (a JSON object). A function that answers a status
  // other than 200 is a failure, unless statusInReply (claims) and its reply carries the status.
  engine::Task<CallResult> CallFunction(std::string function, engine::Json args, bool statusInReply = false);

  // ---- devtools: the testing environment's developer grants and data reset ----
  // "developerGrant": one reward type changed by `amount` (a bank counter up or down, dollars or a
  // hero's tokens only up), keyed by a fresh GUID; then what it changed is read back. False when it
  // is refused (every environment but testing answers 403) or does not arrive.
  engine::Task<bool> CloudCodeDeveloperGrant(Enums::RewardType type, double amount, int heroId = 0);
  // "resetPlayerData" of one part ("all", "corvaniId", "kycVerified", "firstTradeVerified"); the
  // caller reloads the records. False when refused or not answered.
  engine::Task<bool> CloudCodeResetPlayerData(std::string part);
  // "developerPiggy": the service's piggy bank changed by one debug action ("inventory" of an item
  // kind, "saving", "reset"); the caller reloads the record. False when refused or not answered.
  engine::Task<bool> CloudCodeDeveloperPiggy(std::string action, int kind, double amount);
  // ---- end devtools ----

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
  // amount, whether or not the re-read then reached it; false when the call failed, timed out or
  // was refused. A credit without a match id names no source: the server refuses it.
  engine::Task<bool> CloudCodeIncreaseUSD(float increaseAmount);
  // A credit without a match names its "source" ("piggy", "reward") beside a new GUID as its key;
  // the server pays only a source it holds and answers 403 with its reason otherwise.
  engine::Task<bool> CloudCodeIncreaseUSDFrom(float increaseAmount, std::string source) override;
  // The match credit, keyed by its match id (and "source": "match"). One that gets no answer (time-out, transport
  // failure) stays in the local preferences and goes again, with the same key, at the next records load; a refusal is
  // final and dropped with a log line.
  engine::Task<bool> CloudCodeIncreaseUSD(float increaseAmount, std::string matchId) override;
  // Sends the pending match credits again (after the records load).
  engine::Task<void> ResendPendingMatchCredits();

  // "updateBankDataBatch": true re-reads the bank; false undoes exactly the entries its message
  // lists (an unreadable message re-reads the bank instead); a failure re-reads.
  engine::Task<void> CloudCodeUpdateBankDataBatch(BatchUpdateData batch) override;

  // "grantCoopWave" {matchId, wave}: the co-op wave's trophy and battle token, granted once per match
  // and wave by the server, then the bank re-read. True when the server answered a grant.
  engine::Task<bool> CloudCodeCoopWaveReward(std::string matchId, int wave);

  // ---- Menu: heroes ----
  // "upgradeHero" {heroId, requestId}: the service decides and moves tokens, level and gold at once.
  // A granted reply is applied to the local heroes and bank, then both records are re-read (their
  // versions moved on); a refusal or failure changes nothing locally. The reply, or none.
  struct UpgradeHeroResponse {
    int status = 0;
    std::string message;
    int heroId = 0;
    int level = 0;
    int tokens = 0;
    int64_t gold = 0;
    GAME_JSON_RECORD(UpgradeHeroResponse, status, message, heroId, level, tokens, gold)
  };
  engine::Task<std::optional<UpgradeHeroResponse>> CloudCodeUpgradeHero(int heroId);

  // "matchStarted": the service's own record of the match start, sent with the last-session save.
  engine::Task<void> CloudCodeMatchStarted(std::string matchId, Enums::GameMode mode);

  // "claimSeasonPass"; a time-out or failure closes the busy overlay and re-reads the pass record.
  engine::Task<void> CloudCodeClaimSeasonPass(std::string seasonId, std::string level, std::string trackIndex);
  // The reply's handler; `sentTrack` is the track the claim was sent for (a refusal without
  // trackIndex reverts that track's row).
  engine::Task<void> SeasonPassClaimResulted(std::optional<SeasonPassDetailedClaimResponse> reply, int step,
                                             int sentTrack);
  // The server's rewards under the name and box type of the remote step; an empty name and the
  // plain type when the remote path has no such step.
  static SingleRewardContent CreateRewardContentFromResponse(const SeasonPassDetailedClaimResponse& reply, int step);

  // "claimMicroTask", the balance and welcome-offer re-reads, then OnClaimMicroTaskCompleted.
  engine::Task<void> CloudCodeClaimMicroTask(std::string taskIndex);

  // The wallet's functions. Their replies are {status, message} with statuses the server chooses;
  // none when no reply arrived (a time-out or a failed call) or when it did not read as one.
  struct WalletResponse {
    int status = 0;
    std::string message;
    GAME_JSON_RECORD(WalletResponse, status, message)
  };
  // "authenticateUser" {email, pay_id, hash}.
  engine::Task<std::optional<WalletResponse>> CloudCodeAuthenticateUser(engine::Json args);
  // "validateId" {playerMail, receiverId, timestamp, requestId, hash}.
  engine::Task<std::optional<WalletResponse>> CloudCodeValidateId(engine::Json args);
  // "transferRequest" {receiverId, currency, transferAmount, withdrawAmount, transactionId, timestamp,
  // hash}: applied once per transactionId.
  engine::Task<std::optional<WalletResponse>> CloudCodeTransferRequest(engine::Json args);

  // End of match: the last-session save (awaited), "rewardPlayer", the analytics event, the balance
  // re-read. Returns the reply's text; empty when a step failed.
  engine::Task<std::string> CloudCodeRewardPlayerOnLevelComplete(std::string sessionId);
  // "sessionStats" with the line; sent without waiting for the reply.
  engine::Task<void> CloudCodeSessionStats(std::string sessionId);

  // ---- Wallet, micro tasks and cash rally (exchange) ----
  // "matchEnded" {matchId, won}: the service's own record of the match's end and result, sent once
  // per match id by the match settlement.
  engine::Task<void> CloudCodeMatchEnded(std::string matchId, bool won);
  // The statistics line: nine values joined by ",".
  static std::string BuildSessionStatsLine(const std::string& sessionId, const SessionStatsValues& values);
  // The last-session record as plain JSON text.
  static std::string GetBossRawData();

  // "claimTrophyRoad"; a time-out counts as granted (666). A granted reply's rewards set the
  // re-reads (the remote step's when a reply lists none).
  engine::Task<void> CloudCodeClaimTrophyRoad(std::string level);
  engine::Task<void> TrophyClaimResulted(int status, int trophyClaimIndex,
                                         std::optional<std::vector<SingleReward>> credited = std::nullopt,
                                         bool replayed = false);
  // The re-read flags of a reward list: bank, dollars, heroes.
  struct RereadFlags {
    bool Bank = false, Dollars = false, Heroes = false;
  };
  static RereadFlags FlagsOf(const std::vector<SingleReward>& rewards);

  // "claimRallyCashTask"; a time-out or any other failure counts as possibly granted (666).
  engine::Task<void> CloudCodeClaimCashRally(int level, float amount);
  void CashRallyClaimResulted(int status);
  // Wallet: "cashRallyProgress", the service's count for its current cash-rally task (taskId -1
  // when every task is claimed); nothing when the call failed or its reply was malformed.
  struct CashRallyProgressReply {
    int TaskId = -1;
    int Progress = 0;
  };
  engine::Task<std::optional<CashRallyProgressReply>> CloudCodeCashRallyProgress();

  // ---- Rewards: grants the service decides, energy ----
  // "grantReward" {source, key, extra...}: what the service credited (its "rewards"), or nothing
  // when it refused or the call failed (nothing was paid then). `chestsOpened` gets the service's
  // count of opened chests when the reply carries it.
  struct GrantOutcome {
    bool Granted = false;
    int Status = 0;  // the service's status; 0 when it never answered
    std::vector<SingleReward> Rewards;
    std::optional<int> ChestsOpened;
    std::string Message;
    bool Replayed = false;  // granted by an earlier call with this key: nothing new
  };
  engine::Task<GrantOutcome> CloudCodeGrantReward(std::string source, std::string key, engine::Json extra);
  // "refillEnergy" / "rewardStatus": the service's energy and the seconds to its next refill.
  struct RewardStatusReply {
    int Energy = 0;
    int NextRefillSeconds = 0;
    int ChestsOpened = 0;
    int HuntMatches = 0;
    int NextChestAt = 0;
  };
  engine::Task<std::optional<RewardStatusReply>> CloudCodeRefillEnergy();
  engine::Task<std::optional<RewardStatusReply>> CloudCodeRewardStatus();

  // Refresh timers. Writes of "SetRefreshTime" run one at a time, later writers polling every 250 ms;
  // each write is followed by the refresh record's re-read.
  engine::Task<bool> SetRefreshData(CS_RefreshData refreshData, Enums::RefreshTypes RefreshType);
  engine::Task<RefreshTime> GetRefreshData(Enums::RefreshTypes RefreshType, Enums::Recurrence Recurrence);
  engine::Task<RefreshTime> GetWelcomeOfferRemainingTime();
  engine::Task<bool> SetWelcomeOfferRemainingTime(const WelcomeOfferData& welcomeOfferData) override;
  engine::Task<bool> SetBestiaryRefreshData(const PlayerBestiaryData& shopData, Enums::Recurrence recurrenceType,
                                            bool IsSetRefreshTime) override;
  engine::Task<RefreshTime> GetBestiaryRefreshData(Enums::Recurrence recurrence);
  engine::Task<RefreshTime> GetShopRefreshData(Enums::ShopContentType contentType);
  engine::Task<bool> SetShopRefreshData(const PlayerShopData& shopData);

  // --- shop: purchases, store receipts and the free-rewards ladder (src/shop's ShopFlow calls these) ---
  // "purchaseShopItem" {section, key, purchaseKey}; the reply carries its status (200 a grant).
  engine::Task<CallResult> CloudCodePurchaseShopItem(Enums::ShopContentType section, std::string key,
                                                     std::string purchaseKey);
  // "verifyPurchase" {orderId, receipt}.
  engine::Task<CallResult> CloudCodeVerifyPurchase(std::string orderId, engine::Json receipt);
  // "claimRewardLadder" {step, period} and "rewardLadderState" ({period, index}).
  engine::Task<CallResult> CloudCodeClaimRewardLadder(int step, int period);
  engine::Task<CallResult> CloudCodeRewardLadderState();
  // Re-reads the records a grant changed; false when one did not read.
  engine::Task<bool> RereadGranted(std::vector<SingleReward> rewards);
  // --- end of shop ---
  // Menu tutorial. "grantTutorialPiggySpin": the piggy-bank tutorial's one spin, granted by the
  // service once per player ever, then the bank re-read (awaited). The spin count after the call;
  // -1 when the call failed or was refused (nothing changed then).
  engine::Task<int> CloudCodeGrantTutorialPiggySpin();
  // ---- Wheels and piggy bank (wheels) ----
  // A keyed call: a new GUID as "requestId", kept and sent again (up to three sends) while no answer
  // arrives, so the service applies it once. It is remembered as the last keyed call.
  engine::Task<CallResult> CallKeyed(std::string function, engine::Json args);
  // Sends the last keyed call again with its key: the service answers what it answered first.
  engine::Task<CallResult> ReplayLastKeyedCall();
  const std::string& LastKeyedFunction() const { return _lastKeyedFunction; }
  // "spinGromWheel": the service's pick {index, value}; none when the spin failed (logged).
  engine::Task<std::optional<engine::Json>> CloudCodeSpinGromWheel();
  // "spinPiggyWheel": {index, kind} of the service's pick, after the bank, piggy and basic records
  // are read back; none when it failed or was refused (the records are read back either way).
  engine::Task<std::optional<engine::Json>> CloudCodeSpinPiggyWheel();
  engine::Task<bool> CloudCodeUsePiggyItem(int kind) override;
  engine::Task<bool> CloudCodeBreakPiggyBank(std::string bankStartTime, float shownAmount) override;
  engine::Task<bool> CloudCodeResetPiggyBankOnce() override;
  // The match credit with the multiplier the amount carries (the client's display copy): the
  // service divides it out and pays by the multiplier it bound to the match itself.
  engine::Task<bool> CloudCodeIncreaseUSD(float increaseAmount, std::string matchId, int multiplier);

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
  engine::Task<bool> RereadAfterGrant(RereadFlags flags);
  engine::Task<std::optional<WalletResponse>> WalletCall(std::string function, engine::Json args);
  void KeepPendingMatchCredit(const std::string& matchId, float amount, bool keep, int multiplier = 1);
  engine::Task<void> RereadPiggy(bool withBank);
  std::string _lastKeyedFunction;
  engine::Json _lastKeyedArgs;

  engine::Subscription _loadedSubscription;

  bool _refreshDataUpdateWait = false;
};
