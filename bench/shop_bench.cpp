// The shop through the embedded service and through the HTTP server on loopback: a shop build from
// records loaded to the last section's model, a card's purchase from the press to the re-read bank,
// and a real-money purchase with its receipt check.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "common/ContentLoader.h"
#include "common/GameDataManager.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudHttpServer.h"
#include "platform/cloud/CloudSave.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/sdk/TestStore.h"
#include "records/CloudDataConstants.h"
#include "records/CloudSaveController.h"
#include "server/GameServerFunctions.h"
#include "services/CloudAuthManager.h"
#include "services/CloudCodeManager.h"
#include "services/CloudServicesManager.h"
#include "services/GoogleSignInManager.h"
#include "services/RemoteConfigDataManager.h"
#include "shop/AdManager.h"
#include "shop/ShopFlow.h"
#include "support/GameCloudBench.h"

namespace {

using Clock = std::chrono::steady_clock;

using benchsupport::Wait;

class Bench {
 public:
  // The settings callback raises the limits on the balances and on purchases per day, so that a
  // run of 200 purchases by one player is not refused part-way.
  explicit Bench(bool loopback)
      : _cloud("shop-bench", loopback, [] {
          benchsupport::LiftCaps(
              {"Player_USD_Balance", "Player_Bank_Data.PlayerDiamond", "Player_Bank_Data.PlayerGold"});
          engine::Settings::Set("cloud.shop.purchasesPerDay", "1000000");
        }) {
    Ok = _cloud.Ok;
  }
  static bool NewPlayer() { return benchsupport::GameCloud::NewPlayer(); }

  bool Ok = false;

 private:
  benchsupport::GameCloud _cloud;
};

// A call can get through and still carry a refusal in its reply, so both levels are checked. A
// reply that is not an object passes, and so does an object without a status: {"status": 400}
// fails, while {"version": 3} counts as 200.
bool Succeeded(const cloud::FunctionResult& r) {
  return r.IsSuccess() && (!r.Reply.is_object() || r.Reply.value("status", 200) == 200);
}

// Blocks until the load completes and reports whether it worked. The balances themselves are not
// compared with anything.
bool ReReadBank() { return Wait(cloud::CloudSave::Load({GromvarConstants::CloudDataConstants::CS_PlayerBankData})).Ok; }

// A card's purchase from the press: the service's charge and grant, then the bank read back.
void Purchase(benchmark::State& state, bool loopback) {
  Bench bench(loopback);
  if (!bench.Ok) {
    state.SkipWithError("cloud client did not start");
    return;
  }
  // The diamonds are credited in one untimed call sized from the iteration count: with the 200
  // iterations registered below, 50 * 200 = 10000. Raising the count raises the credit with it.
  const auto iterations = static_cast<int>(state.max_iterations);
  if (!Succeeded(Wait(cloud::CloudFunctions::Call(
          "updateBankData", {{"amount", 50 * iterations}, {"field", 1}, {"requestId", engine::NewGuid()}})))) {
    state.SkipWithError("the diamonds were not added");
    return;
  }
  std::vector<double> ms;
  for (auto _ : state) {
    auto start = Clock::now();
    // Each purchase carries a fresh key, so no iteration repeats an earlier one's. The bank is
    // read back only after the purchase succeeded, so a refusal ends the measurement without the
    // second call.
    bool ok =
        Succeeded(Wait(cloud::CloudFunctions::Call(
            "purchaseShopItem", {{"section", 3}, {"key", "gold_pack_small"}, {"purchaseKey", engine::NewGuid()}}))) &&
        ReReadBank();
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (!ok) {
      state.SkipWithError("the purchase failed");
      break;
    }
    // The benchmark library takes seconds, while the percentile samples are milliseconds: an
    // elapsed 0.004 is passed on as it is and stored as 4.
    state.SetIterationTime(elapsed);
    ms.push_back(elapsed * 1000);
  }
  benchsupport::Percentiles(state, ms);
}

// A real-money purchase: the test store's receipt, the service's check and grant, the bank read back.
void StorePurchase(benchmark::State& state, bool loopback) {
  Bench bench(loopback);
  if (!bench.Ok) {
    state.SkipWithError("cloud client did not start");
    return;
  }
  // The test store's state is static and outlives a single benchmark, so it is reset before the
  // loop and again after it. A failed iteration breaks out of the loop and still reaches the
  // second reset.
  sdk::TestStore::Reset();
  std::vector<double> ms;
  for (auto _ : state) {
    auto start = Clock::now();
    auto purchase = sdk::TestStore::Purchase("gems_pack_small", cloud::Authentication::PlayerId());
    // The order of the conditions matters: the receipt is dereferenced only once it is known to
    // exist, and the bank is read only after the service accepted the receipt.
    bool ok = purchase.Receipt &&
              Succeeded(Wait(cloud::CloudFunctions::Call(
                  "verifyPurchase", {{"orderId", purchase.Receipt->OrderId},
                                     {"receipt", engine::json::WriteValue(*purchase.Receipt)}}))) &&
              ReReadBank();
    // The order is finished only after the check and the read-back succeeded, which also
    // guarantees a receipt here. The clock is read afterwards, so finishing is part of the
    // measured time.
    if (ok) sdk::TestStore::Finish(purchase.Receipt->OrderId, false);
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (!ok) {
      state.SkipWithError("the store purchase failed");
      break;
    }
    state.SetIterationTime(elapsed);
    ms.push_back(elapsed * 1000);
  }
  sdk::TestStore::Reset();
  benchsupport::Percentiles(state, ms);
}

// Frames stepped until the task is done (the client's coroutines resume on frames).
template <class T>
bool StepUntilDone(const engine::Task<T>& task, double wallSeconds = 30) {
  // The limit is wall time, not the game's clock. On false the task is still unfinished, so
  // callers must test the answer before they read the task's result.
  auto end = Clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!task.IsDone()) {
    if (Clock::now() > end) return false;
    engine::Engine::Step();
  }
  return true;
}

// A shop build: the Daily section's refresh query against a running period, every other section
// drawn, the cards' models made, from a player whose records are loaded.
void ShopBuild(benchmark::State& state, bool loopback) {
  engine::Debug::SetConsoleLevel(engine::LogLevel::None);
  // Engine and settings are process-wide, so whatever an earlier benchmark left is dropped before
  // the new paths are set.
  engine::Engine::Reset();
  engine::Settings::Clear();
  // The random suffix keeps runs from sharing stored records.
  auto root = std::filesystem::temp_directory_path() / ("shop-build-bench-" + std::to_string(std::random_device{}()));
  engine::Application::SetDataPath(root / "client");
  engine::Application::SetContentPath(std::filesystem::path(GAME_SOURCE_DIR) / "content");
  // The variable shares its name with the namespace. Before `::` the language looks up only
  // namespaces and types, so `cloud::CloudServices` still means the namespace, while
  // `cloud.reset()` means this pointer. It stays null for the embedded service.
  std::unique_ptr<benchsupport::LoopbackCloud> cloud;
  if (loopback)
    cloud = std::make_unique<benchsupport::LoopbackCloud>(root / "server", GameServerFunctions::Install,
                                                          engine::Application::ContentPath() / "remote_config");
  else
    cloud::CloudServices::SetFunctionInstaller(GameServerFunctions::Install);
  // The managers must be on the object before the start-up calls below, which reach two of them
  // through `Instance()`.
  auto* go = engine::GameObject::Create("CloudServices");
  go->AddComponent<RemoteConfigDataManager>();
  go->AddComponent<CloudServicesManager>();
  go->AddComponent<CloudCodeManager>();
  go->AddComponent<GoogleSignInManager>();
  go->AddComponent<CloudAuthManager>();
  auto* hub = go->AddComponent<CloudSaveController>();
  auto* data = go->AddComponent<GameDataManager>();
  bool ok = ContentLoader::LoadInto(*data, engine::Application::ContentPath()).empty();
  auto init = CloudServicesManager::Instance()->InitializeCloudServiceAsync();
  // `ok` gathers the outcome of the whole set-up. Once it is false the remaining waits are
  // skipped, so one failure does not cost several 30-second limits. The waits show that a task
  // finished, not that it succeeded; the check for sections in the first build covers the result.
  ok = ok && StepUntilDone(init);
  auto signIn = CloudAuthManager::Instance()->SignInCloudServicesAnonymously();
  ok = ok && StepUntilDone(signIn);
  auto load = hub->LoadAllRecords();
  ok = ok && StepUntilDone(load);
  AdManager::CreateDefault();
  ShopFlow* flow = ShopFlow::CreateDefault();
  // The first build starts the Daily period (untimed).
  auto first = flow->Build();
  // The result is read only after the wait succeeded, and a shop without sections counts as a
  // failed set-up.
  ok = ok && StepUntilDone(first) && !first.Result().Sections.empty();
  if (!ok) {
    state.SkipWithError("the player's records did not load");
  } else {
    std::vector<double> ms;
    for (auto _ : state) {
      auto start = Clock::now();
      auto build = flow->Build();
      // Frames are stepped inside the timed span, so the time covers the frames the build needs as
      // well as the service's answers.
      bool built = StepUntilDone(build) && !build.Result().Sections.empty();
      double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
      if (!built) {
        state.SkipWithError("the shop was not built");
        break;
      }
      state.SetIterationTime(elapsed);
      ms.push_back(elapsed * 1000);
    }
    benchsupport::Percentiles(state, ms);
  }
  // Failures above skip or break rather than return, so this clean-up runs for them too. The
  // client shuts down before the loopback service it talks to, and the directory goes last, once
  // both are done with it.
  cloud::CloudServices::Shutdown();
  cloud.reset();
  engine::Engine::Reset();
  engine::Settings::Clear();
  std::error_code ec;
  // With `ec` a directory that cannot be removed is ignored instead of throwing out of the
  // benchmark.
  std::filesystem::remove_all(root, ec);
}

// These wrappers fix the `loopback` flag, giving each transport its own name in the report.
void BM_ShopBuild_InProcess(benchmark::State& state) { ShopBuild(state, false); }
void BM_ShopBuild_Loopback(benchmark::State& state) { ShopBuild(state, true); }
void BM_ShopPurchase_InProcess(benchmark::State& state) { Purchase(state, false); }
void BM_ShopPurchase_Loopback(benchmark::State& state) { Purchase(state, true); }
void BM_StorePurchase_InProcess(benchmark::State& state) { StorePurchase(state, false); }
void BM_StorePurchase_Loopback(benchmark::State& state) { StorePurchase(state, true); }

}  // namespace

// UseManualTime makes the reported time the one passed to SetIterationTime, so set-up inside the
// functions does not count. The fixed 200 iterations also set the number of percentile samples
// and, for the shop purchases, the diamonds credited beforehand.
BENCHMARK(BM_ShopBuild_InProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ShopBuild_Loopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ShopPurchase_InProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ShopPurchase_Loopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_StorePurchase_InProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_StorePurchase_Loopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
