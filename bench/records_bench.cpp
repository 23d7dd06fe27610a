// The load-all of a player who has every record, filled as after some weeks of play: one request
// for all keys, then every controller initialised in its order, until OnCloudSaveDataLoaded.
// The optimistic bank change end to end: the local change, "updateBankData", the re-read. A whole
// save of a 500-entry quests record and its read-back. Each in-process against the embedded local
// service, and over loopback against cloud-server; the changes report their median and p99.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudHttpServer.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "records/BestiaryCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/QuestsCloudSaveDataController.h"
#include "records/ShopCloudSaveController.h"
#include "server/GameServerFunctions.h"
#include "services/CloudAuthManager.h"
#include "services/CloudCodeManager.h"
#include "services/CloudServicesManager.h"
#include "services/GoogleSignInManager.h"
#include "services/RemoteConfigDataManager.h"
#include "support/CloudBench.h"

namespace {

// Times a player's cloud records end to end: loading them all, changing the bank, and saving then
// rereading a long quests record. Asynchronous work is driven by this helper, which steps the
// engine on the calling thread until a condition holds and returns false once the wall-clock limit
// passes; a condition that already holds costs no frame. A player fixture starts the services,
// signs in, loads, fills the records and loads again before timing begins. Each scenario is
// registered twice, for the embedded service and for loopback, and differs only by a flag.
template <class Pred>
bool Pump(Pred pred, double wallSeconds = 30) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::Engine::Step();
  }
  return true;
}

// Owns a temporary folder and, for loopback, the server. It works through process-wide engine and
// cloud state, so only one may exist at a time.
class PlayerWithEveryRecord {
 public:
  explicit PlayerWithEveryRecord(bool overLoopback) {
    // Console output would otherwise be part of the measured time.
    engine::Debug::SetConsoleLevel(engine::LogLevel::None);
    engine::Engine::Reset();
    engine::Settings::Clear();
    // The random suffix keeps runs side by side apart. Client and server data share this root, so
    // one removal clears both.
    _root = std::filesystem::temp_directory_path() / ("records-bench-" + std::to_string(std::random_device{}()));
    // Both paths are set before anything below is built; the loopback server already reads the
    // content path in its constructor arguments.
    engine::Application::SetDataPath(_root / "client");
    engine::Application::SetContentPath(std::filesystem::path(GAME_SOURCE_DIR) / "content");
    if (overLoopback) {
      _cloud = std::make_unique<benchsupport::LoopbackCloud>(_root / "server", GameServerFunctions::Install,
                                                             engine::Application::ContentPath() / "remote_config");
    } else {
      // The embedded service with the game's functions, as the game starts it.
      cloud::CloudServices::SetFunctionInstaller(GameServerFunctions::Install);
    }
    // The managers are added before the calls to Instance() below, which need them to exist.
    auto* go = engine::GameObject::Create("CloudServices");
    go->AddComponent<RemoteConfigDataManager>();
    go->AddComponent<CloudServicesManager>();
    go->AddComponent<CloudCodeManager>();
    go->AddComponent<GoogleSignInManager>();
    go->AddComponent<CloudAuthManager>();
    _hub = go->AddComponent<CloudSaveController>();
    // Sign-in starts only after initialisation has been waited for.
    auto init = CloudServicesManager::Instance()->InitializeCloudServiceAsync();
    Pump([&] { return init.IsDone(); });
    auto signIn = CloudAuthManager::Instance()->SignInCloudServicesAnonymously();
    Pump([&] { return signIn.IsDone(); });
    // The first load gives the controllers their starting data, which Fill extends and saves. The
    // second brings the filled records back from the service, so the benchmarks start from stored
    // data.
    Load();
    Fill();
    Load();
  }
  ~PlayerWithEveryRecord() {
    // The order matters: the client side shuts down while its server still runs, then the server
    // stops, then the engine objects go. The folder is removed last, when nothing should be
    // writing to it. The error code overload keeps a failed removal from throwing out of the
    // destructor.
    cloud::CloudServices::Shutdown();
    _cloud.reset();
    engine::Engine::Reset();
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }

  // One load-all; the saves it starts (the basic and authentication records) land before the next.
  void Load() {
    auto load = _hub->LoadAllRecords();
    Pump([&] { return load.IsDone(); });
  }
  // Load waits for the load itself, not for the saves it sets off; this waits until the hub counts
  // none pending.
  void Drain() {
    Pump([&] { return _hub->PendingSaveCount() == 0; });
  }
  size_t RecordCount() const { return _hub->CloudDataResults.size(); }
  CloudSaveController* Hub() { return _hub; }

 private:
  // Content as after some weeks of play: every hero, dozens of quests and shop counts, the bestiary.
  void Fill() {
    // Lets the saves from the first load finish before the data they belong to is edited.
    Drain();
    // A reference to the controller's live data, as with the other records below: the pushes
    // change memory, and the save call after them sends the result.
    auto& heroes = _hub->HeroProgressDataController->ProgressData.Data.CharacterProgressDatas;
    // Twenty heroes, ids 1 to 20. Id 9, for example, gets 9 % 7 = 2 and 9 * 3 = 27.
    for (int id = 1; id < 21; ++id) heroes.push_back({std::to_string(id), id % 7, id * 3});
    _hub->HeroProgressDataController->SaveHeroProgressData();
    auto& quests = _hub->QuestsDataController->QuestsData.Data.QuestsDatas;
    // The remainders by 3, 2 and 5 repeat together every 30 entries, so 60 entries hold each
    // combination twice. Entry 7 gets false, quest type 1 and save type 2.
    for (int i = 0; i < 60; ++i)
      quests.push_back({i, i % 3 == 0, static_cast<Enums::QuestType>(i % 2), "Quest condition " + std::to_string(i),
                        static_cast<Enums::QuestSaveType>(i % 5)});
    _hub->QuestsDataController->SavePlayerQuestData();
    auto& shop = _hub->ShopDataController->ShopData.Data;
    for (int i = 0; i < 30; ++i) {
      shop.ShopBuyDatas.push_back({i % 4, "item_" + std::to_string(i), Enums::ShopContentType::Daily});
      shop.ShopRewardedData.push_back({i % 3, "ad_item_" + std::to_string(i), Enums::ShopContentType::Gems});
    }
    _hub->ShopDataController->SavePlayerShopBuyData();
    auto& bestiary = _hub->BestiaryDataController->BestiaryData.Data;
    for (int e = 0; e < 24; ++e) {
      auto kind = static_cast<Enums::EnemyName>(e);
      bestiary.BestiaryGeneralData.push_back({e * 11, e % 4, kind});
      bestiary.BestiaryDailyData.push_back({e, 0, kind});
      bestiary.BestiaryWeeklyData.push_back({e * 2, 1, kind});
    }
    _hub->BestiaryDataController->SavePlayerBestiaryData(Enums::Recurrence::General, false);
    for (int mode = 0; mode < 4; ++mode) _hub->PlayerStatsController->GetModeData(mode).Play = 10 + mode;
    _hub->PlayerStatsController->SavePlayerStatsData();
    // Without this wait the second load in the constructor could read records whose saves are
    // still under way.
    Drain();
  }

  std::filesystem::path _root;
  // Stays null when the embedded service is used.
  std::unique_ptr<benchsupport::LoopbackCloud> _cloud;
  // Not owned: the component belongs to its game object and goes with the engine reset.
  CloudSaveController* _hub = nullptr;
};

void LoadAll(benchmark::State& state, bool overLoopback) {
  PlayerWithEveryRecord player(overLoopback);
  for (auto _ : state) {
    player.Load();
    // The saves set off by the load finish off the clock, so they neither count towards this
    // iteration nor overlap the next load.
    state.PauseTiming();
    player.Drain();
    state.ResumeTiming();
  }
  state.counters["records"] = static_cast<double>(player.RecordCount());
  state.counters["loaded"] = player.Hub()->IsLoadedData ? 1 : 0;
}

void BM_LoadAllInProcess(benchmark::State& state) { LoadAll(state, false); }
void BM_LoadAllOverLoopback(benchmark::State& state) { LoadAll(state, true); }

// Times each iteration of `step` and reports the median and the 99th percentile in milliseconds.
template <class Step>
void TimedIterations(benchmark::State& state, Step step) {
  std::vector<double> ms;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    // A step returns false when it timed out or got a wrong result. The run then stops, and the
    // failed step leaves no sample.
    if (!step()) {
      state.SkipWithError("the step did not complete");
      break;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  benchsupport::Percentiles(state, ms);
}

void OptimisticBankChange(benchmark::State& state, bool overLoopback) {
  PlayerWithEveryRecord player(overLoopback);
  PlayerBankCloudSaveController* bank = player.Hub()->BankDataController;
  int events = 0;
  auto sub = CloudSaveController::OnPlayerBankCloudDataUpdated.Subscribe([&] { ++events; });
  TimedIterations(state, [&] {
    // Read before the change, because its own event may fire inside the call. With 4 events so
    // far, the step ends at 6; the comparison is "at least", so an extra event cannot make it wait
    // for ever.
    const int before = events;
    bank->AddRewardBankData(Enums::RewardType::Gold, 1, true);
    // The change's own event, then the one of the re-read after the server's true.
    return Pump([&] { return events >= before + 2; });
  });
  state.counters["gold"] = bank->BankData.Data.PlayerGold;
}

void QuestsSaveAndReadBack(benchmark::State& state, bool overLoopback) {
  PlayerWithEveryRecord player(overLoopback);
  QuestsCloudSaveDataController* quests = player.Hub()->QuestsDataController;
  // A reference to the controller's live list, not a copy, so the entry count reported at the end
  // is taken after the last read-back.
  auto& list = quests->QuestsData.Data.QuestsDatas;
  // Replaces the 60 quests from the fixture in memory only; the first timed save sends the new
  // list.
  list.clear();
  for (int i = 0; i < 500; ++i)
    list.push_back({i, i % 3 == 0, static_cast<Enums::QuestType>(i % 2), "Quest condition " + std::to_string(i),
                    static_cast<Enums::QuestSaveType>(i % 5)});
  // Rises with each iteration, so each save is asked to carry a new progress value.
  int progress = 0;
  TimedIterations(state, [&] {
    quests->SetPlayerQuestsData(Enums::QuestType::EnemyKill, Enums::QuestSaveType::General, "Quest condition 0",
                                ++progress, false, false);
    auto save = quests->SavePlayerQuestData();
    // The result is read only once the save is done, and the read-back starts only after a
    // successful save. Each wait has its own 30 s limit. Any outcome other than Fresh fails the
    // step, so a read that did not bring new data is not timed as a success.
    if (!Pump([&] { return save.IsDone(); }) || !save.Result()) return false;
    auto read = quests->UpdateData();
    return Pump([&] { return read.IsDone(); }) && read.Result() == RecordReadOutcome::Fresh;
  });
  state.counters["entries"] = static_cast<double>(list.size());
}

void BM_BankChangeInProcess(benchmark::State& state) { OptimisticBankChange(state, false); }
void BM_BankChangeOverLoopback(benchmark::State& state) { OptimisticBankChange(state, true); }
void BM_QuestsSave500InProcess(benchmark::State& state) { QuestsSaveAndReadBack(state, false); }
void BM_QuestsSave500OverLoopback(benchmark::State& state) { QuestsSaveAndReadBack(state, true); }

}  // namespace

// The library may call a benchmark function several times while it looks for an iteration count
// that fills two seconds. Each call builds a new player, outside the timed loop, so the whole run
// takes longer than the minimum time suggests.
BENCHMARK(BM_LoadAllInProcess)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadAllOverLoopback)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BankChangeInProcess)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BankChangeOverLoopback)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QuestsSave500InProcess)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QuestsSave500OverLoopback)->Unit(benchmark::kMillisecond)->MinTime(2.0);
