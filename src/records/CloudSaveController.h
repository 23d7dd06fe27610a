#pragma once
// The hub of the player's cloud records: it adds one record controller per key, loads every record
// in one request after each sign-in, initialises the controllers in a fixed order and raises
// OnCloudSaveDataLoaded. Records are written only through the server-side save function.
//
// Faults the hub guards against:
//   - a record whose stored text does not read is left unloaded (its saves are refused) while every
//     other record loads, so defaults never replace the player's stored record;
//   - a single-key re-read that could not reach the server is reported as not fresh;
//   - whole-record saves of one key reach the server one at a time, in the order they were made;
//   - a save's change is what its record differs from the copy it was made from (the previous save
//     of the key, or what a load or re-read brought), so saves made before the first is answered
//     apply each change once;
//   - a save names the stored version its record was read at; when a server function changed the
//     record since (the service answers a conflict), the hub re-reads it, applies the pending local
//     change again on top and saves that, so a server-granted reward is never erased by a stale save;
//   - a save that got no answer (time-out, no connection) is kept and sent again with back-off; a
//     repeat after an unseen success finds its change stored and sends nothing more. What is still
//     unanswered when the hub goes is kept in the data directory and sent after the player's next
//     load.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"
#include "records/RecordJson.h"

class CloudSaveDataBaseController;
class ShopCloudSaveController;
class QuestsCloudSaveDataController;
class BasicCloudSaveDataController;
class HeroesProgressCloudSaveDataController;
class PlayerBankCloudSaveController;
class PlayerAuthCloudSaveController;
class PlayerProgressCloudSaveDataController;
class TransectionHistoryCloudSaveController;
class RewardsCloudSaveDataController;
class WelcomeOfferCloudSaveDataController;
class ImpactCloudSaveDataController;
class USDCloudSaveController;
class RefreshCloudSaveDataController;
class LastSessionCloudSaveDataController;
class PlayerBehaviourDataController;
class TrophyRoadProgressDataController;
class BestiaryCloudSaveDataController;
class SeasonPassProgressDataController;
class CashRallyCloudSaveDataController;
class PlayerStatsCloudDataController;
class PiggyBankCloudDataController;
namespace cloud {
struct PlayerInfo;
}

// A single-key read: the map the cloud returned, or the local fallback.
struct CloudSpecificData {
  // The texts the reply carried (a key the service answered unchanged is in Parsed only).
  std::map<std::string, std::string> Data;
  bool Fresh = false;  // true: the server's reply; false: every try failed
  std::string Error;   // the last failure when not fresh
  // The key's text as parsed once by the hub (fresh replies only; null when it is not JSON).
  std::shared_ptr<const engine::Json> Parsed;
  // Parsed is a record this client wrote with RecordJson::ToJson that the service stored as sent.
  bool ParsedIsOwnForm = false;
};

// A record read back through GetCloudData.
template <class T>
struct CloudRecordRead {
  std::optional<T> Record;  // set only when fresh from the server
  bool Fresh = false;
  bool FellBack = false;  // every try failed and a local copy exists (kept, not returned)
  std::string Error;
};

// What the cloud-save service answered to a load of all or some keys.
struct CloudLoadResult {
  bool Ok = false;
  std::map<std::string, std::string> Data;  // key -> stored JSON text; only keys the player has
  std::map<std::string, int64_t> Versions;  // key -> stored version
  std::string Error;
  // Keys the service answered unchanged since the copy the hub held, with that copy.
  std::map<std::string, std::shared_ptr<const engine::Json>> Unchanged;
};

struct CloudUSDRead {
  float Value = 0;
  bool Fresh = false;
};

// Its coroutines take their arguments by value: a reference would dangle after the first suspension.
class CloudSaveController : public engine::Component, public engine::Singleton<CloudSaveController> {
 public:
  CloudSaveController();
  ~CloudSaveController() override;

  // True once a load-all succeeded and every controller was initialised; false while one is tried.
  bool IsLoadedData = false;
  // Every key and stored text of the last successful load-all.
  std::map<std::string, std::string> CloudDataResults;

  ShopCloudSaveController* ShopDataController = nullptr;
  QuestsCloudSaveDataController* QuestsDataController = nullptr;
  BasicCloudSaveDataController* PlayerBasicDataController = nullptr;
  HeroesProgressCloudSaveDataController* HeroProgressDataController = nullptr;
  PlayerBankCloudSaveController* BankDataController = nullptr;
  PlayerAuthCloudSaveController* PlayerAuthDataController = nullptr;
  PlayerProgressCloudSaveDataController* PlayerProgressDataController = nullptr;
  TransectionHistoryCloudSaveController* TransactionHistoryDataController = nullptr;
  RewardsCloudSaveDataController* RewardsDataController = nullptr;
  WelcomeOfferCloudSaveDataController* WelcomeOfferDataController = nullptr;
  ImpactCloudSaveDataController* ImpactDataController = nullptr;
  USDCloudSaveController* USDDataController = nullptr;
  RefreshCloudSaveDataController* RefreshDataController = nullptr;
  LastSessionCloudSaveDataController* LastSessionDataController = nullptr;
  PlayerBehaviourDataController* BehaviourDataController = nullptr;
  TrophyRoadProgressDataController* TrophyRoadProgressController = nullptr;
  BestiaryCloudSaveDataController* BestiaryDataController = nullptr;
  SeasonPassProgressDataController* SeasonPassProgressController = nullptr;
  CashRallyCloudSaveDataController* CashRallyProgressController = nullptr;
  PlayerStatsCloudDataController* PlayerStatsController = nullptr;
  PiggyBankCloudDataController* PiggyBankController = nullptr;

  static inline engine::Event<> OnCloudSaveDataLoaded;
  static inline engine::Event<> OnShopCloudDataUpdated;
  static inline engine::Event<> OnBestiaryCloudDataUpdated;
  static inline engine::Event<> OnQuestCloudDataUpdated;
  static inline engine::Event<> OnBasicCloudDataUpdated;
  static inline engine::Event<> OnHeroesProgressCloudDataUpdated;
  static inline engine::Event<> OnPlayerBankCloudDataUpdated;
  static inline engine::Event<> OnPlayerAuthCloudDataUpdated;
  static inline engine::Event<> OnPlayerProgressCloudDataUpdated;
  static inline engine::Event<> OnWelcomeOfferDataUpdated;
  static inline engine::Event<> OnImpactDataUpdated;
  static inline engine::Event<> OnUSDDataUpdated;
  static inline engine::Event<> OnRefreshDataUpdated;
  static inline engine::Event<> OnLastSessionDataUpdated;
  static inline engine::Event<> OnCashRallyDataUpdated;
  static inline engine::Event<> OnPlayerStatsUpdated;
  // A record came back missing or unreadable (key); the analytics layer reports it.
  static inline engine::Event<const std::string&> OnCloudDataCorrupted;

  // Whether the device is online (the start-up's connectivity watcher); online when unset.
  static inline std::function<bool()> InternetAvailable;

  // Handler of the sign-in's OnCloudAuthenticated: starts the load-all, awaited by nobody.
  void OnPlayerSignIn(const cloud::PlayerInfo& playerInfo);
  // The load-all itself (tests and the benchmark await it).
  engine::Task<void> LoadAllRecords();

  // Saves one record whole through the server-side save function. Saves of one key are sent one at
  // a time in the order they were made; a save waiting behind another is merged into the newest
  // waiting copy, which carries every change.
  // `ownForm`: the record is what RecordJson::ToJson wrote, so a copy of it the service stored as
  // sent reads back without the strict check.
  engine::Task<bool> SaveObjectData(const std::string& key, engine::Json record, bool ownForm = false);
  // The same queue for a record saved through its own function (the bestiary): `send` makes the
  // call with the copy it captured.
  engine::Task<bool> QueueSave(const std::string& key, std::function<engine::Task<bool>()> send);

  // Reads one key back: up to 3 tries 250 ms apart, then the local fallback (not fresh).
  engine::Task<CloudSpecificData> RetrieveSpecificData(std::string key);
  std::map<std::string, std::string> GetLocalData(const std::string& key) const;
  engine::Task<CloudUSDRead> RetrieveUSDData(std::string key);

  template <class T>
  engine::Task<CloudRecordRead<T>> GetCloudData(std::string key, std::string recordName);

  // Adds a record controller to the hub's object, after those added so far.
  template <class C>
  C* AddController() {
    C* c = GetGameObject().AddComponent<C>();
    _controllers.push_back(c);
    return c;
  }

  // Controllers in creation order (for lookups by key).
  const std::vector<CloudSaveDataBaseController*>& Controllers() const { return _controllers; }
  CloudSaveDataBaseController* FindController(const std::string& key) const;
  void ReportCorrupted(const std::string& key);
  // Completes once the controllers' initialisation after a load is over (at once outside it), so
  // a rule run by one controller's Init can use a record initialised after it.
  engine::Task<void> AfterInitialisation();
  // Saves in flight (including those waiting to be sent again) or waiting, over every key.
  int PendingSaveCount() const;
  // The file that keeps unanswered saves for the next start.
  static std::filesystem::path PendingSavesPath();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct PendingSave;
  struct KeyQueue;
  using SharedJson = std::shared_ptr<const engine::Json>;
  engine::Task<void> RunLoadAll(uint64_t generation);
  engine::Task<CloudLoadResult> LoadAllFromService();
  engine::Task<CloudLoadResult> LoadKeyFromService(std::string key);
  void InitialiseControllers();
  KeyQueue& QueueOf(const std::string& key);
  void Enqueue(const std::string& key, std::shared_ptr<PendingSave> save);
  void SendNext(const std::string& key);
  // What the hub last knew the server to hold under a key (copy and version).
  void KeepServerCopy(const std::string& key, const std::string& text, int64_t version);
  // The held record of `key` was replaced by the server copy the hub keeps.
  void HeldRecordIsServerCopy(const std::string& key);
  engine::Task<bool> SendVersioned(std::string key, std::shared_ptr<PendingSave> save);
  void SavedAt(const std::string& key, const PendingSave& save, const SharedJson& sent, int64_t version, bool exact);
  // Unanswered saves kept on disk, per player and key.
  void KeepPendingOnDisk();
  void ForgetPendingOnDisk(const std::string& key, const PendingSave& answered);
  void RestorePendingSaves(const std::string& playerId);
  engine::Json& PersistedSaves();
  void WritePersistedSaves();

  std::vector<CloudSaveDataBaseController*> _controllers;
  std::map<std::string, std::shared_ptr<KeyQueue>> _saveQueues;
  struct ServerCopy {
    SharedJson Value;
    int64_t Version = 0;
    // Value is what the service stores at Version (read from its text, or a save it stored as
    // sent), so a re-read may name the version instead of fetching the text again.
    bool Exact = false;
    // Value is a record the hub's own save made with RecordJson::ToJson (and Exact).
    bool OwnForm = false;
  };
  std::map<std::string, ServerCopy> _serverCopies;
  std::optional<engine::Json> _persisted;
  bool _initialising = false;
  std::vector<engine::TaskSource<void>> _afterInitialisation;
  engine::Subscription _signInSubscription;
  uint64_t _loadGeneration = 0;
  std::string _loadedPlayerId;
};

template <class T>
engine::Task<CloudRecordRead<T>> CloudSaveController::GetCloudData(std::string key, std::string recordName) {
  auto reading = RetrieveSpecificData(key);
  CloudSpecificData data = co_await reading.Guard(this);
  CloudRecordRead<T> result;
  result.Error = data.Error;
  auto it = data.Data.find(key);
  if (!data.Fresh) {
    result.FellBack = it != data.Data.end();
    co_return result;
  }
  result.Fresh = true;
  if (data.Parsed)
    result.Record = data.ParsedIsOwnForm ? RecordJson::FromOwnForm<T>(*data.Parsed, key)
                                         : RecordJson::FromJson<T>(*data.Parsed, key);
  else if (it != data.Data.end())
    result.Record = RecordJson::Parse<T>(it->second, key);
  if (!result.Record)
    engine::Debug::LogError("Get {0} Error", recordName);
  else
    HeldRecordIsServerCopy(key);
  co_return result;
}
