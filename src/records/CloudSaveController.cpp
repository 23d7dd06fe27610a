#include "records/CloudSaveController.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "common/GameContext.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudSave.h"
#include "platform/engine/Application.h"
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

// One whole-record save: the record, the copy it was made from (its change is what differs from
// it; null: none known) and the callers waiting for it. A record saved through its own function
// carries `Send` instead.
struct CloudSaveController::PendingSave {
  SharedJson Record;
  SharedJson Base;
  std::function<engine::Task<bool>()> Send;
  std::vector<engine::TaskSource<bool>> Completions;
  std::string PlayerId;
  bool OwnForm = false;  // Record is what RecordJson::ToJson wrote
};

// One key's saves: the one in flight (also while it waits to be sent again) and at most one
// waiting, the newest copy, which carries the change of every save it replaced.
struct CloudSaveController::KeyQueue {
  std::shared_ptr<PendingSave> InFlight;
  std::shared_ptr<PendingSave> Waiting;
  // The copy the held record was made from: the record last queued, or what a load or re-read
  // brought.
  std::shared_ptr<const engine::Json> Lineage;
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
    // An entry both sides added is the same change seen twice (a save repeated after an unseen
    // success): it is kept once.
    std::vector<bool> matched(remote->size() > base->size() ? remote->size() - base->size() : 0, false);
    for (size_t i = base->size(); i < remote->size(); ++i) out.push_back((*remote)[i]);
    for (size_t i = base->size(); i < local.size(); ++i) {
      bool seen = false;
      for (size_t j = 0; j < matched.size() && !seen; ++j)
        if (!matched[j] && (*remote)[base->size() + j] == local[i]) matched[j] = seen = true;
      if (!seen) out.push_back(local[i]);
    }
    return out;
  }
  return local;
}

// The record to send: the change (base -> record) on top of what the server holds; nothing when
// the server holds exactly the copy the change was made from.
std::optional<engine::Json> MergeOnto(const std::shared_ptr<const engine::Json>& base, const engine::Json& record,
                                      const std::shared_ptr<const engine::Json>& server) {
  if (!server || base == server) return std::nullopt;
  return Reapply(base.get(), record, server.get());
}

constexpr float kFirstRetrySeconds = 1.0f;
constexpr float kMaxRetrySeconds = 30.0f;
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
  // The app is going: what the service has not answered is sent after the next start's load.
  KeepPendingOnDisk();
  for (auto& [key, queue] : _saveQueues)
    for (auto* save : {queue->InFlight.get(), queue->Waiting.get()})
      if (save) {
        for (auto& done : save->Completions) done.SetResult(false);
        save->Completions.clear();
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
  for (auto& [key, queue] : _saveQueues) queue->Lineage = nullptr;
  for (auto& [key, text] : CloudDataResults) {
    KeepServerCopy(key, text, loaded.Versions[key]);
    HeldRecordIsServerCopy(key);
  }
  const std::string playerId = cloud::Authentication::IsSignedIn() ? cloud::Authentication::PlayerId() : "";
  // The saves this player made on an earlier run that the service never answered.
  if (!playerId.empty()) RestorePendingSaves(playerId);
  engine::Debug::Log("Cloud Data loaded!");
  for (auto& [key, text] : CloudDataResults) {
    if (IsPersonal(key))
      engine::Debug::Log("Key: {0}, Value: <{1} characters>", key, text.size());
    else
      engine::Debug::Log("Key: {0}, Value: {1}", key, text);
  }
  // Loaded from here on: a listener woken by a controller's Init must see it.
  IsLoadedData = true;
  // Saves the controllers start while they initialise belong to this player.
  _loadedPlayerId = playerId;
  InitialiseControllers();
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
  _initialising = true;
  for (CloudSaveDataBaseController* c : order) {
    if (!c) continue;
    // One controller that fails must not keep the others from loading.
    try {
      c->Init(CloudDataResults.count(c->Key()) > 0);
    } catch (const std::exception& e) {
      engine::Debug::LogError("Cloud record {0} could not be initialised: {1}", c->Key(), e.what());
    }
  }
  _initialising = false;
  auto waiting = std::move(_afterInitialisation);
  _afterInitialisation.clear();
  for (auto& w : waiting) w.SetResult(engine::Unit{});
}

engine::Task<void> CloudSaveController::AfterInitialisation() {
  if (!_initialising) return engine::Task<void>::Completed();
  engine::TaskSource<void> done;
  _afterInitialisation.push_back(done);
  return done.GetTask();
}

engine::Task<CloudLoadResult> CloudSaveController::LoadAllFromService() {
  cloud::CloudSaveResult r = co_await cloud::CloudSave::LoadAll().Guard(this);
  co_return CloudLoadResult{r.Ok, std::move(r.Data), std::move(r.Versions), r.Error, {}};
}

engine::Task<CloudLoadResult> CloudSaveController::LoadKeyFromService(std::string key) {
  std::vector<std::string> keys{key};
  // The copy the hub holds is named by its version: the service sends the text only when it moved.
  const ServerCopy held = _serverCopies[key];
  std::map<std::string, int64_t> heldVersions;
  if (held.Value && held.Exact) heldVersions[key] = held.Version;
  auto loading = cloud::CloudSave::Load(std::move(keys), std::move(heldVersions));
  cloud::CloudSaveResult r = co_await loading.Guard(this);
  CloudLoadResult result{r.Ok, std::move(r.Data), std::move(r.Versions), r.Error, {}};
  if (r.Ok) {
    if (auto it = result.Data.find(key); it != result.Data.end()) KeepServerCopy(key, it->second, result.Versions[key]);
    if (r.Unchanged.count(key) && held.Value && held.Exact) result.Unchanged[key] = held.Value;
  }
  co_return result;
}

void CloudSaveController::KeepServerCopy(const std::string& key, const std::string& text, int64_t version) {
  ServerCopy& copy = _serverCopies[key];
  // A read that left before the hub's own save was answered must not take its place.
  if (copy.Value && version < copy.Version) return;
  auto parsed = engine::json::Parse(text);
  copy.Value = parsed ? std::make_shared<const engine::Json>(std::move(*parsed)) : nullptr;
  copy.Version = version;
  copy.Exact = copy.Value != nullptr;
  copy.OwnForm = false;
}

void CloudSaveController::HeldRecordIsServerCopy(const std::string& key) {
  QueueOf(key).Lineage = _serverCopies[key].Value;
}

// ---- Saves ------------------------------------------------------------------------------------

CloudSaveController::KeyQueue& CloudSaveController::QueueOf(const std::string& key) {
  auto& slot = _saveQueues[key];
  if (!slot) slot = std::make_shared<KeyQueue>();
  return *slot;
}

engine::Task<bool> CloudSaveController::SaveObjectData(const std::string& key, engine::Json record, bool ownForm) {
  auto save = std::make_shared<PendingSave>();
  save->Record = std::make_shared<const engine::Json>(std::move(record));
  save->OwnForm = ownForm;
  save->PlayerId = _loadedPlayerId;
  engine::TaskSource<bool> done;
  save->Completions.push_back(done);
  Enqueue(key, save);
  return done.GetTask();
}

engine::Task<bool> CloudSaveController::QueueSave(const std::string& key, std::function<engine::Task<bool>()> send) {
  auto save = std::make_shared<PendingSave>();
  save->Send = std::move(send);
  save->PlayerId = _loadedPlayerId;
  engine::TaskSource<bool> done;
  save->Completions.push_back(done);
  Enqueue(key, save);
  return done.GetTask();
}

void CloudSaveController::Enqueue(const std::string& key, std::shared_ptr<PendingSave> save) {
  KeyQueue& queue = QueueOf(key);
  if (save->Record) {
    // The change of this save is what the held record gained since the copy it was made from.
    save->Base = queue.Lineage;
    queue.Lineage = save->Record;
  }
  if (std::shared_ptr<PendingSave> replaced = std::move(queue.Waiting)) {
    // The waiting save never goes: the newer copy carries its change too, counted from the same
    // base unless a re-read replaced the held record in between.
    if (save->Record && replaced->Record && save->Base == replaced->Record) save->Base = replaced->Base;
    save->Completions.insert(save->Completions.begin(), replaced->Completions.begin(), replaced->Completions.end());
  }
  queue.Waiting = std::move(save);
  if (!queue.InFlight) SendNext(key);
}

void CloudSaveController::SendNext(const std::string& key) {
  auto it = _saveQueues.find(key);
  if (it == _saveQueues.end()) return;
  std::shared_ptr<KeyQueue> queue = it->second;
  if (queue->InFlight || !queue->Waiting) return;
  std::shared_ptr<PendingSave> save = std::move(queue->Waiting);
  queue->Waiting = nullptr;
  queue->InFlight = save;
  engine::Task<bool> call = save->Send ? save->Send() : SendVersioned(key, save);
  engine::Ref<CloudSaveController> self(this);
  call.Then([self, queue, key, save](const bool& ok) {
    if (queue->InFlight == save) queue->InFlight = nullptr;
    if (!ok && save->Record) {
      // Not stored: the next save carries this change again, from this save's own base.
      if (queue->Waiting && queue->Waiting->Base == save->Record) queue->Waiting->Base = save->Base;
      if (queue->Lineage == save->Record) queue->Lineage = save->Base;
    }
    auto completions = std::move(save->Completions);
    save->Completions.clear();
    for (auto& c : completions) c.SetResult(ok);
    if (auto* hub = self.Get()) hub->SendNext(key);
  });
}

engine::Task<bool> CloudSaveController::SendVersioned(std::string key, std::shared_ptr<PendingSave> save) {
  int conflicts = 0;
  bool repeat = false;  // set once the change may already be stored
  float backoff = kFirstRetrySeconds;
  for (;;) {
    IRecordServerCalls* code = RecordServices::ServerCalls;
    if (!code) {
      engine::Debug::LogError("{0} not saved: the server-side function client is missing", key);
      co_return false;
    }
    if (!save->PlayerId.empty() && cloud::Authentication::PlayerId() != save->PlayerId) {
      // Another player signed in meanwhile: this save goes with its own player's next load.
      engine::Debug::LogWarning("{0} not sent: another player signed in; it is kept for its player", key);
      KeepPendingOnDisk();
      co_return false;
    }
    // The pending change on top of the newest copy the hub knows (a re-read may have brought one).
    ServerCopy known = _serverCopies[key];
    std::optional<engine::Json> merged = MergeOnto(save->Base, *save->Record, known.Value);
    SharedJson sent = merged ? std::make_shared<const engine::Json>(std::move(*merged)) : save->Record;
    if (repeat && known.Value && *sent == *known.Value) {
      engine::Debug::Log("{0} was already stored at version {1}", key, known.Version);
      SavedAt(key, *save, known.Value, known.Version, known.Exact);
      co_return true;
    }
    auto saving = code->CloudCodeCloudSave(key, *sent, known.Version);
    RecordSaveOutcome out = co_await saving.Guard(this);
    bool unanswered = out.Unanswered;
    if (out.Saved) {
      SavedAt(key, *save, sent, out.Version, out.AsSent);
      co_return true;
    }
    if (!unanswered && !out.Conflict) {
      ForgetPendingOnDisk(key, *save);
      co_return false;
    }
    if (!unanswered) {
      if (++conflicts > 3) {
        engine::Debug::LogError("{0} not saved: it kept changing on the server", key);
        ForgetPendingOnDisk(key, *save);
        co_return false;
      }
      engine::Debug::LogWarning("{0} changed on the server since version {1}; re-reading it to apply the save again",
                                key, known.Version);
      auto reading = LoadKeyFromService(key);
      CloudLoadResult fresh = co_await reading.Guard(this);
      if (fresh.Ok && !fresh.Data.count(key) && !fresh.Unchanged.count(key)) _serverCopies[key] = ServerCopy{};
      unanswered = !fresh.Ok;
      repeat = true;
      if (!unanswered) continue;
    }
    // No answer: the save may or may not have been stored. It is kept (also on disk, for the next
    // start) and sent again, naming the same version, so a stored one comes back as a conflict.
    repeat = true;
    KeepPendingOnDisk();
    engine::Debug::LogWarning("{0} got no answer from the service; sending it again in {1} s", key, backoff);
    co_await engine::DelayRealtime(backoff).Guard(this);
    backoff = std::min(backoff * 2, kMaxRetrySeconds);
  }
}

void CloudSaveController::SavedAt(const std::string& key, const PendingSave& save, const SharedJson& sent,
                                  int64_t version, bool exact) {
  // The same text keeps the record's own copy, so the next save of it needs no merge.
  const bool asMade = sent == save.Record || *sent == *save.Record;
  ServerCopy& kept = _serverCopies[key];
  if (!kept.Value || version >= kept.Version) {
    kept.Value = asMade ? save.Record : sent;
    kept.Version = version;
    kept.Exact = exact;
    kept.OwnForm = exact && asMade && save.OwnForm;
  }
  ForgetPendingOnDisk(key, save);
  if (asMade) return;
  // The server held more than the copy this save was made from: the held record takes it, with the
  // local changes made since the save was queued.
  KeyQueue& queue = QueueOf(key);
  if (auto* controller = FindController(key)) {
    auto held = engine::json::Parse(controller->LocalText());
    controller->AdoptServerRecord(held ? Reapply(save.Record.get(), *held, sent.get()) : *sent);
  }
  if (queue.Lineage == save.Record) queue.Lineage = sent;
}

int CloudSaveController::PendingSaveCount() const {
  int n = 0;
  for (auto& [key, q] : _saveQueues) {
    if (q->InFlight) ++n;
    if (q->Waiting) n += std::max<int>(1, static_cast<int>(q->Waiting->Completions.size()));
  }
  return n;
}

// ---- Unanswered saves on disk -----------------------------------------------------------------
// {"<player id>": {"<key>": [{"Base": the copy the change was made from or null, "Record": ...}]}}

std::filesystem::path CloudSaveController::PendingSavesPath() {
  return engine::Application::DataPath() / "pending_record_saves.json";
}

engine::Json& CloudSaveController::PersistedSaves() {
  if (_persisted) return *_persisted;
  _persisted = engine::Json::object();
  std::ifstream in(PendingSavesPath(), std::ios::binary);
  if (!in) return *_persisted;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto parsed = engine::json::Parse(text);
  if (parsed && parsed->is_object())
    _persisted = std::move(*parsed);
  else
    engine::Debug::LogError("{0} does not read; the saves it kept are dropped", PendingSavesPath().filename().string());
  return *_persisted;
}

void CloudSaveController::WritePersistedSaves() {
  const std::filesystem::path path = PendingSavesPath();
  std::error_code ec;
  if (PersistedSaves().empty()) {
    std::filesystem::remove(path, ec);
    return;
  }
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << PersistedSaves().dump();
    if (!out) {
      engine::Debug::LogError("Unanswered record saves could not be kept in {0}", path.string());
      return;
    }
  }
  // Renamed into place, so a crash leaves the old file or the new one, never half of one.
  std::filesystem::rename(temp, path, ec);
  if (ec) engine::Debug::LogError("Unanswered record saves could not be kept in {0}: {1}", path.string(), ec.message());
}

void CloudSaveController::KeepPendingOnDisk() {
  engine::Json& persisted = PersistedSaves();
  bool changed = false;
  for (auto& [key, queue] : _saveQueues) {
    // Oldest first: each change counts from its own base, so the next start can replay them in
    // order on whatever the service holds by then.
    engine::Json chain = engine::Json::array();
    std::string playerId;
    for (PendingSave* save : {queue->InFlight.get(), queue->Waiting.get()}) {
      if (!save || !save->Record || save->PlayerId.empty()) continue;
      if (!playerId.empty() && playerId != save->PlayerId) continue;
      playerId = save->PlayerId;
      chain.push_back({{"Base", save->Base ? *save->Base : engine::Json()}, {"Record", *save->Record}});
    }
    if (chain.empty()) continue;
    engine::Json& player = persisted[playerId];
    if (!player.is_object()) player = engine::Json::object();
    player[key] = std::move(chain);
    changed = true;
  }
  if (changed) WritePersistedSaves();
}

void CloudSaveController::ForgetPendingOnDisk(const std::string& key, const PendingSave& answered) {
  if (answered.PlayerId.empty()) return;
  if (!_persisted && !std::filesystem::exists(PendingSavesPath())) return;
  engine::Json& persisted = PersistedSaves();
  auto player = persisted.find(answered.PlayerId);
  if (player == persisted.end() || !player->is_object() || !player->contains(key)) return;
  // A save still waiting behind the answered one stays kept.
  KeyQueue& queue = QueueOf(key);
  PendingSave* waiting = queue.Waiting.get();
  if (waiting && waiting != &answered && waiting->Record && waiting->PlayerId == answered.PlayerId)
    (*player)[key] = engine::Json::array(
        {{{"Base", waiting->Base ? *waiting->Base : engine::Json()}, {"Record", *waiting->Record}}});
  else
    player->erase(key);
  if (player->empty()) persisted.erase(answered.PlayerId);
  WritePersistedSaves();
}

void CloudSaveController::RestorePendingSaves(const std::string& playerId) {
  if (!_persisted && !std::filesystem::exists(PendingSavesPath())) return;
  engine::Json& persisted = PersistedSaves();
  auto player = persisted.find(playerId);
  if (player == persisted.end() || !player->is_object()) return;
  std::vector<std::string> done;
  for (auto it = player->begin(); it != player->end(); ++it) {
    const std::string key = it.key();
    const engine::Json& chain = it.value();
    bool readable = CloudDataConstants::IsRecordKey(key) && chain.is_array() && !chain.empty();
    for (const auto& entry : chain) readable = readable && entry.is_object() && entry.contains("Record");
    if (!readable) {
      engine::Debug::LogError("A kept save of {0} does not read; it is dropped", key);
      done.push_back(key);
      continue;
    }
    // Each change on top of what the service holds now; one stored before the app went (an
    // unseen success) changes nothing the second time.
    SharedJson server = _serverCopies[key].Value;
    std::optional<engine::Json> record;
    for (const auto& entry : chain) {
      const engine::Json& base = entry.contains("Base") ? entry["Base"] : engine::Json();
      const engine::Json* onto = record ? &*record : server.get();
      record = onto ? Reapply(base.is_null() ? nullptr : &base, entry["Record"], onto) : entry["Record"];
    }
    if (server && *record == *server) {
      done.push_back(key);
      continue;
    }
    engine::Debug::Log("{0}: sending the save the service did not answer on the last run", key);
    // The controllers load the record with the change, and the save sends it.
    CloudDataResults[key] = record->dump();
    auto save = std::make_shared<PendingSave>();
    save->Record = std::make_shared<const engine::Json>(std::move(*record));
    save->PlayerId = playerId;
    Enqueue(key, save);
  }
  for (const auto& key : done) player->erase(key);
  if (!done.empty()) {
    if (player->empty()) persisted.erase(playerId);
    WritePersistedSaves();
  }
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
    if (reply.Ok && reply.Unchanged.count(key)) {
      // Still the copy the hub held: nothing came to parse.
      result.Parsed = reply.Unchanged[key];
      const ServerCopy& kept = _serverCopies[key];
      result.ParsedIsOwnForm = kept.OwnForm && kept.Value == result.Parsed;
      result.Fresh = true;
      co_return result;
    }
    if (reply.Ok && reply.Data.count(key)) {
      // The copy the hub keeps is this reply's text, parsed once for both.
      const ServerCopy& kept = _serverCopies[key];
      if (kept.Value && kept.Version == reply.Versions[key]) result.Parsed = kept.Value;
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
    if (reply.Ok && reply.Unchanged.count(key)) reply.Data[key] = reply.Unchanged[key]->dump();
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
