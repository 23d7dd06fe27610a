#include "records/CloudSaveController.h"

#include <algorithm>

#include "common/GameContext.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudSave.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/BestiaryCloudSaveDataController.h"
#include "records/CashRallyCloudSaveDataController.h"
#include "records/CloudDataConstants.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/ImpactCloudSaveDataController.h"
#include "records/LastSessionCloudSaveDataController.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerBehaviourDataController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/QuestsCloudSaveDataController.h"
#include "records/RecordServices.h"
#include "records/RefreshCloudSaveDataController.h"
#include "records/RewardsCloudSaveDataController.h"
#include "records/SeasonPassProgressDataController.h"
#include "records/ShopCloudSaveController.h"
#include "records/TransectionHistoryCloudSaveController.h"
#include "records/TrophyRoadProgressDataController.h"
#include "records/USDCloudSaveController.h"
#include "records/WelcomeOfferCloudSaveDataController.h"

using GromvarConstants::CloudDataConstants;

// One key's saves: the one in flight and at most one waiting (the newest copy; the waiters it
// replaced complete with its result).
struct CloudSaveController::KeyQueue {
  bool InFlight = false;
  std::function<engine::Task<bool>()> Waiting;
  std::vector<engine::TaskSource<bool>> WaitingCompletions;
};

namespace {
// The keys whose held record stands in when a single-key read fails.
constexpr const char* kLocalFallbackKeys[] = {
    CloudDataConstants::CS_PlayerTransactionData,    CloudDataConstants::CS_PlayerImpactData,
    CloudDataConstants::CS_PlayerRefreshData,        CloudDataConstants::CS_PlayerCharacterData,
    CloudDataConstants::CS_PlayerRewardsData,        CloudDataConstants::CS_PlayerLastSessionData,
    CloudDataConstants::CS_PlayerAuthenticationData, CloudDataConstants::CS_PlayerBankData,
    CloudDataConstants::CS_PlayerProgressData,       CloudDataConstants::CS_PlayerWelcomeOfferData,
    CloudDataConstants::CS_PlayerBehaviourData,      CloudDataConstants::CS_PlayerBestiaryData,
    CloudDataConstants::CS_PlayerBasicData,          CloudDataConstants::CS_PlayerShopData,
    CloudDataConstants::CS_PlayerQuestData};

bool HasLocalFallback(const std::string& key) {
  return std::any_of(std::begin(kLocalFallbackKeys), std::end(kLocalFallbackKeys),
                     [&](const char* k) { return key == k; });
}

// Records whose text carries personal data are not written to the log.
bool IsPersonal(const std::string& key) { return key == CloudDataConstants::CS_PlayerAuthenticationData; }

// The local change (base -> local) applied again on top of what the server holds now. Objects merge
// member by member and arrays element by element (elements added locally are appended); a value
// changed locally replaces the server's, a value left alone keeps the server's.
engine::Json Reapply(const engine::Json* base, const engine::Json& local, const engine::Json* remote) {
  if (!remote) return local;
  if (base && *base == local) return *remote;
  if (!base || base->type() != local.type() || remote->type() != local.type()) return local;
  if (local.is_object()) {
    engine::Json out = *remote;
    for (auto it = local.begin(); it != local.end(); ++it) {
      auto b = base->find(it.key());
      auto r = remote->find(it.key());
      if (b == base->end() || r == remote->end())
        out[it.key()] = it.value();
      else if (*b != it.value())
        out[it.key()] = Reapply(&*b, it.value(), &*r);
    }
    for (auto it = base->begin(); it != base->end(); ++it)
      if (!local.contains(it.key())) out.erase(it.key());
    return out;
  }
  if (local.is_array()) {
    // Positions the base had: the local change applied to the server's entry, and entries the local
    // side dropped stay dropped; then what the server added, then what the local side added.
    engine::Json out = engine::Json::array();
    for (size_t i = 0; i < local.size() && i < base->size(); ++i) {
      if (i >= remote->size()) {
        if ((*base)[i] != local[i]) out.push_back(local[i]);
      } else {
        out.push_back((*base)[i] == local[i] ? (*remote)[i] : Reapply(&(*base)[i], local[i], &(*remote)[i]));
      }
    }
    for (size_t i = base->size(); i < remote->size(); ++i) out.push_back((*remote)[i]);
    for (size_t i = base->size(); i < local.size(); ++i) out.push_back(local[i]);
    return out;
  }
  return local;
}
}  // namespace

CloudSaveController::CloudSaveController() = default;
CloudSaveController::~CloudSaveController() = default;

void CloudSaveController::Awake() {
  if (!ClaimInstance(this, true)) return;
  // Creation order: shop, quests, basic, heroes, bank, authentication, progress, transaction history,
  // rewards, welcome offer, impact, USD, refresh timers, last session, behaviour, trophy road,
  // bestiary, season pass, cash rally, stats, piggy bank.
  ShopDataController = AddController<ShopCloudSaveController>();
  QuestsDataController = AddController<QuestsCloudSaveDataController>();
  PlayerBasicDataController = AddController<BasicCloudSaveDataController>();
  HeroProgressDataController = AddController<HeroesProgressCloudSaveDataController>();
  BankDataController = AddController<PlayerBankCloudSaveController>();
  // The authentication record is kept with the sign-in, which adds its controller here.
  if (RecordServices::SignIn) RecordServices::SignIn->AddAuthenticationController(*this);
  PlayerProgressDataController = AddController<PlayerProgressCloudSaveDataController>();
  TransactionHistoryDataController = AddController<TransectionHistoryCloudSaveController>();
  RewardsDataController = AddController<RewardsCloudSaveDataController>();
  WelcomeOfferDataController = AddController<WelcomeOfferCloudSaveDataController>();
  ImpactDataController = AddController<ImpactCloudSaveDataController>();
  USDDataController = AddController<USDCloudSaveController>();
  RefreshDataController = AddController<RefreshCloudSaveDataController>();
  LastSessionDataController = AddController<LastSessionCloudSaveDataController>();
  BehaviourDataController = AddController<PlayerBehaviourDataController>();
  TrophyRoadProgressController = AddController<TrophyRoadProgressDataController>();
  BestiaryDataController = AddController<BestiaryCloudSaveDataController>();
  SeasonPassProgressController = AddController<SeasonPassProgressDataController>();
  CashRallyProgressController = AddController<CashRallyCloudSaveDataController>();
  PlayerStatsController = AddController<PlayerStatsCloudDataController>();
  PiggyBankController = AddController<PiggyBankCloudDataController>();
  IsLoadedData = false;
  // The shared rules read the played-match count from the basic record.
  GameContext::TotalPlayedMatchCountReader = [] { return PlayerPrefsManager::TotalPlayedMatchCount(); };
}

void CloudSaveController::OnEnable() {
  _signInSubscription = RecordServices::OnCloudAuthenticated.Subscribe(
      this, [this](const cloud::PlayerInfo& info) { OnPlayerSignIn(info); });
}

void CloudSaveController::OnDisable() { _signInSubscription.Reset(); }

void CloudSaveController::OnDestroy() {
  if (Instance() == this) GameContext::TotalPlayedMatchCountReader = nullptr;
  ReleaseInstance(this);
  for (auto& [key, queue] : _saveQueues) {
    for (auto& done : queue->WaitingCompletions) done.SetResult(false);
    queue->WaitingCompletions.clear();
  }
}

CloudSaveDataBaseController* CloudSaveController::FindController(const std::string& key) const {
  for (auto* c : _controllers)
    if (c->Key() == key) return c;
  return nullptr;
}

void CloudSaveController::ReportCorrupted(const std::string& key) {
  engine::Debug::LogWarning("Cloud record {0} is missing or unreadable", key);
  OnCloudDataCorrupted.Raise(key);
}

// ---- Load-all -------------------------------------------------------------------------------

void CloudSaveController::OnPlayerSignIn(const cloud::PlayerInfo& playerInfo) {
  // Another player's records must not be saved into this player's cloud save before they load.
  const std::string& playerId = playerInfo.Id;
  if (!_loadedPlayerId.empty() && playerId != _loadedPlayerId)
    for (auto* c : _controllers) c->MarkNotLoaded();
  LoadAllRecords();
}

engine::Task<void> CloudSaveController::LoadAllRecords() {
  if (InternetAvailable && !InternetAvailable()) return engine::Task<void>::Completed();
  IsLoadedData = false;
  return RunLoadAll(++_loadGeneration);
}

engine::Task<void> CloudSaveController::RunLoadAll(uint64_t generation) {
  CloudLoadResult loaded;
  for (;;) {
    loaded = co_await LoadAllFromService().Guard(this);
    // A later sign-in started its own load; this one gives way.
    if (generation != _loadGeneration) co_return;
    if (loaded.Ok) break;
    engine::Debug::LogError("Cloud Code Data Could not loaded. Reson: {0}", loaded.Error);
    co_await engine::DelayRealtime(1.0f).Guard(this);
    if (generation != _loadGeneration) co_return;
  }
  CloudDataResults = std::move(loaded.Data);
  _serverCopies.clear();
  for (auto& [key, text] : CloudDataResults) KeepServerCopy(key, text, loaded.Versions[key]);
  engine::Debug::Log("Cloud Data loaded!");
  for (auto& [key, text] : CloudDataResults) {
    if (IsPersonal(key))
      engine::Debug::Log("Key: {0}, Value: <{1} characters>", key, text.size());
    else
      engine::Debug::Log("Key: {0}, Value: {1}", key, text);
  }
  // Loaded from here on: a listener woken by a controller's Init must see it.
  IsLoadedData = true;
  InitialiseControllers();
  _loadedPlayerId = cloud::Authentication::IsSignedIn() ? cloud::Authentication::PlayerId() : std::string();
  OnCloudSaveDataLoaded.Raise();
}

void CloudSaveController::InitialiseControllers() {
  // Initialisation order; the behaviour record is never initialised. The authentication record's
  // controller is the sign-in's class, known here by its key.
  CloudSaveDataBaseController* authentication = FindController(CloudDataConstants::CS_PlayerAuthenticationData);
  CloudSaveDataBaseController* order[] = {ShopDataController,
                                          HeroProgressDataController,
                                          QuestsDataController,
                                          BestiaryDataController,
                                          RewardsDataController,
                                          BankDataController,
                                          PlayerProgressDataController,
                                          SeasonPassProgressController,
                                          PlayerBasicDataController,
                                          TransactionHistoryDataController,
                                          authentication,
                                          WelcomeOfferDataController,
                                          ImpactDataController,
                                          USDDataController,
                                          RefreshDataController,
                                          LastSessionDataController,
                                          TrophyRoadProgressController,
                                          CashRallyProgressController,
                                          PlayerStatsController,
                                          PiggyBankController};
  for (CloudSaveDataBaseController* c : order) {
    if (!c) continue;
    // One controller that fails must not keep the others from loading.
    try {
      c->Init(CloudDataResults.count(c->Key()) > 0);
    } catch (const std::exception& e) {
      engine::Debug::LogError("Cloud record {0} could not be initialised: {1}", c->Key(), e.what());
    }
  }
}

engine::Task<CloudLoadResult> CloudSaveController::LoadAllFromService() {
  cloud::CloudSaveResult r = co_await cloud::CloudSave::LoadAll().Guard(this);
  co_return CloudLoadResult{r.Ok, std::move(r.Data), std::move(r.Versions), r.Error};
}

engine::Task<CloudLoadResult> CloudSaveController::LoadKeyFromService(std::string key) {
  std::vector<std::string> keys{key};
  auto loading = cloud::CloudSave::Load(std::move(keys));
  cloud::CloudSaveResult r = co_await loading.Guard(this);
  if (r.Ok)
    if (auto it = r.Data.find(key); it != r.Data.end()) KeepServerCopy(key, it->second, r.Versions[key]);
  co_return CloudLoadResult{r.Ok, std::move(r.Data), std::move(r.Versions), r.Error};
}

void CloudSaveController::KeepServerCopy(const std::string& key, const std::string& text, int64_t version) {
  ServerCopy& copy = _serverCopies[key];
  copy.Value = engine::json::Parse(text);
  copy.Version = version;
}

// ---- Saves ------------------------------------------------------------------------------------

engine::Task<bool> CloudSaveController::SaveObjectData(const std::string& key, engine::Json record) {
  // The copy this record was made from: the save's pending change is what differs from it.
  std::optional<engine::Json> base;
  if (auto it = _serverCopies.find(key); it != _serverCopies.end()) base = it->second.Value;
  engine::Ref<CloudSaveController> self(this);
  return QueueSave(key, [self, key, record = std::move(record), base]() -> engine::Task<bool> {
    CloudSaveController* hub = self.Get();
    if (!hub) return engine::Task<bool>::FromResult(false);
    return hub->SendVersioned(key, record, base);
  });
}

engine::Task<bool> CloudSaveController::SendVersioned(std::string key, engine::Json record,
                                                      std::optional<engine::Json> base) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    IRecordServerCalls* code = RecordServices::ServerCalls;
    if (!code) {
      engine::Debug::LogError("{0} not saved: the server-side function client is missing", key);
      co_return false;
    }
    // The pending change on top of the newest copy the hub knows (a re-read may have brought one).
    ServerCopy known = _serverCopies[key];
    engine::Json merged = Reapply(base ? &*base : nullptr, record, known.Value ? &*known.Value : nullptr);
    auto saving = code->CloudCodeCloudSave(key, merged, known.Version);
    RecordSaveOutcome out = co_await saving.Guard(this);
    if (out.Saved) {
      ServerCopy& kept = _serverCopies[key];
      kept.Value = merged;
      kept.Version = out.Version;
      // The held record takes what the server granted meanwhile.
      if (merged != record)
        if (auto* controller = FindController(key)) controller->AdoptServerRecord(merged);
      co_return true;
    }
    if (!out.Conflict) co_return false;
    engine::Debug::LogWarning("{0} changed on the server since version {1}; re-reading it to apply the save again", key,
                              known.Version);
    auto reading = LoadKeyFromService(key);
    CloudLoadResult fresh = co_await reading.Guard(this);
    if (!fresh.Ok) co_return false;
    if (!fresh.Data.count(key)) _serverCopies[key] = ServerCopy{};
  }
  engine::Debug::LogError("{0} not saved: it kept changing on the server", key);
  co_return false;
}

engine::Task<bool> CloudSaveController::QueueSave(const std::string& key, std::function<engine::Task<bool>()> send) {
  auto& slot = _saveQueues[key];
  if (!slot) slot = std::make_shared<KeyQueue>();
  std::shared_ptr<KeyQueue> queue = slot;
  engine::TaskSource<bool> done;
  engine::Task<bool> result = done.GetTask();
  // The newest copy carries every earlier change: it replaces a save still waiting.
  queue->Waiting = std::move(send);
  queue->WaitingCompletions.push_back(done);
  if (!queue->InFlight) SendNext(key);
  return result;
}

void CloudSaveController::SendNext(const std::string& key) {
  std::shared_ptr<KeyQueue> queue = _saveQueues[key];
  if (!queue || queue->InFlight || !queue->Waiting) return;
  auto send = std::move(queue->Waiting);
  queue->Waiting = nullptr;
  auto completions = std::move(queue->WaitingCompletions);
  queue->WaitingCompletions.clear();
  queue->InFlight = true;
  engine::Task<bool> call = send();
  engine::Ref<CloudSaveController> self(this);
  call.Then([self, queue, key, completions](const bool& ok) {
    queue->InFlight = false;
    for (auto& c : completions) c.SetResult(ok);
    if (auto* hub = self.Get()) hub->SendNext(key);
  });
}

int CloudSaveController::PendingSaveCount() const {
  int n = 0;
  for (auto& [key, q] : _saveQueues) n += (q->InFlight ? 1 : 0) + static_cast<int>(q->WaitingCompletions.size());
  return n;
}

// ---- Single-key reads -----------------------------------------------------------------------

std::map<std::string, std::string> CloudSaveController::GetLocalData(const std::string& key) const {
  std::map<std::string, std::string> out;
  if (!HasLocalFallback(key)) return out;
  if (auto* c = FindController(key)) out[key] = c->LocalText();
  return out;
}

engine::Task<CloudSpecificData> CloudSaveController::RetrieveSpecificData(std::string key) {
  CloudSpecificData result;
  for (int tries = 0; tries < 3; ++tries) {
    auto loading = LoadKeyFromService(key);
    CloudLoadResult reply = co_await loading.Guard(this);
    if (reply.Ok && reply.Data.count(key)) {
      result.Data = std::move(reply.Data);
      result.Fresh = true;
      co_return result;
    }
    result.Error = reply.Ok ? "the reply holds no record under the key" : reply.Error;
    co_await engine::DelayRealtime(0.25f).Guard(this);
  }
  result.Data = GetLocalData(key);
  result.Fresh = false;
  co_return result;
}

engine::Task<CloudUSDRead> CloudSaveController::RetrieveUSDData(std::string key) {
  for (int tries = 0; tries < 3; ++tries) {
    auto loading = LoadKeyFromService(key);
    CloudLoadResult reply = co_await loading.Guard(this);
    if (!reply.Ok) {
      engine::Debug::LogError("USD Data fetch error: {0}", reply.Error);
    } else if (auto it = reply.Data.find(key); it == reply.Data.end()) {
      engine::Debug::LogError("USD Data on cloud is corrupted.");
    } else if (auto value = RecordJson::ParseNumber(it->second, key)) {
      co_return CloudUSDRead{*value, true};
    } else {
      engine::Debug::LogError("USD Cloud data is in wrong format");
    }
    co_await engine::DelayRealtime(0.25f).Guard(this);
  }
  co_return CloudUSDRead{USDDataController ? USDDataController->USDData.Data : 0.0f, false};
}
