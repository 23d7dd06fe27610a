// The wallet's panels: the transaction tab's transfer panel drawing a history of 1,000 rows (the
// rows made and shown, one frame), and a micro-task claim from the press to the card's completed
// state (the claim, the balance and welcome-offer re-reads, the cards evaluated again) through the
// embedded service and over loopback HTTP, each claim by a fresh player whom the exchange knows as
// signed up (set up outside the timing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/http/HttpClient.h"
#include "records/CloudSaveController.h"
#include "records/TransectionHistoryData.h"
#include "records/WelcomeOfferCloudSaveDataController.h"
#include "server/ExchangeServer.h"
#include "server/GameServerFunctions.h"
#include "services/CloudAuthManager.h"
#include "services/CloudCodeManager.h"
#include "services/CloudServicesManager.h"
#include "services/GoogleSignInManager.h"
#include "services/RemoteConfigDataManager.h"
#include "support/CloudBench.h"
#include "wallet/MicroTaskController.h"
#include "wallet/WalletTransferPanel.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kKey = "bench-partner-key";

// Steps frames by the wall clock's time until `done`, so the client's time-outs (on the engine's
// real-time clock) do not run ahead of it.
template <class Done>
bool StepUntil(Done done, double seconds = 20) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  auto last = Clock::now();
  while (!done()) {
    if (Clock::now() > end) return false;
    if (engine::Dispatcher::Drain() > 0) continue;
    auto now = Clock::now();
    engine::Engine::Step(std::max(1e-6f, std::chrono::duration<float>(now - last).count()));
    last = now;
  }
  return true;
}

template <class T>
bool StepUntilDone(const engine::Task<T>& task) {
  return StepUntil([&] { return task.IsDone(); });
}

TransectionHistoryData History(int rows) {
  TransectionHistoryData h;
  for (int i = 0; i < rows; ++i) {
    CS_PlayerTransectionsData row;
    row.S = i % 3;
    row.R = "tx" + std::to_string(i);
    row.W = 1.5f + static_cast<float>(i);
    row.A = std::to_string(i) + ".5";
    row.T = "12/28/2026 13:00:00";
    h.Transactions.push_back(row);
  }
  h.Count = rows;
  return h;
}

void BM_HistoryPage1000Rows(benchmark::State& state) {
  engine::Debug::SetConsoleLevel(engine::LogLevel::None);
  engine::Engine::Reset();
  const TransectionHistoryData history = History(1000);
  std::vector<double> ms;
  for (auto _ : state) {
    engine::GameObject* root = engine::GameObject::Create("Page");
    auto start = Clock::now();
    WalletTransferPanel* panel = WalletTransferPanel::Create(root->GetTransform());
    panel->ShowRows(WalletTransferPanel::RowsOf(history));
    panel->SetShown(true);
    engine::Engine::Step();
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (panel->State().Rows.size() != 1000) {
      state.SkipWithError("the rows were not shown");
      break;
    }
    state.SetIterationTime(elapsed);
    ms.push_back(elapsed * 1000);
    engine::Destroy(root);
    engine::Engine::Step();
  }
  benchsupport::Percentiles(state, ms);
  engine::Engine::Reset();
}

void BM_MicroTaskClaimToCard_InProcess(benchmark::State& state) {
  engine::Debug::SetConsoleLevel(engine::LogLevel::None);
  engine::Engine::Reset();
  engine::Settings::Clear();
  auto root = std::filesystem::temp_directory_path() / ("micro-task-bench-" + std::to_string(std::random_device{}()));
  engine::Application::SetDataPath(root / "client");
  engine::Application::SetContentPath(std::filesystem::path(GAME_SOURCE_DIR) / "content");
  ExchangeServer::Config config;
  config.PartnerKey = sdk::Secret(kKey);
  config.Testing = true;
  auto exchange = std::make_unique<ExchangeServer>(config);
  bool ok = exchange->Open(root / "exchange", nullptr) && exchange->Start(0) > 0;
  engine::Settings::Set("exchange.url", exchange->Url());
  engine::Settings::Set("exchange.partnerKey", kKey);
  cloud::CloudServices::SetFunctionInstaller(GameServerFunctions::Install);
  auto* go = engine::GameObject::Create("CloudServices");
  go->AddComponent<RemoteConfigDataManager>();
  go->AddComponent<CloudServicesManager>();
  go->AddComponent<CloudCodeManager>();
  go->AddComponent<GoogleSignInManager>();
  go->AddComponent<CloudAuthManager>();
  auto* hub = go->AddComponent<CloudSaveController>();
  auto init = CloudServicesManager::Instance()->InitializeCloudServiceAsync();
  ok = ok && StepUntilDone(init);
  engine::GameObject* popups = engine::GameObject::Create("Popups");
  MicroTaskController* panel = MicroTaskController::Create(popups->GetTransform());
  // A fresh player, signed up at the exchange, with its records loaded and the panel open.
  auto freshPlayer = [&] {
    cloud::Authentication::SignOut(true);
    auto signIn = CloudAuthManager::Instance()->SignInCloudServicesAnonymously();
    if (!StepUntilDone(signIn)) return false;
    http::HttpRequest referral;
    referral.Method = http::HttpMethod::Post;
    referral.Url = exchange->Url() + "/testing/referral";
    referral.Body =
        engine::Json{{"subId", cloud::Authentication::PlayerId()}, {"signedUp", true}, {"traded", false}}.dump();
    referral.ContentType = "application/json";
    if (http::HttpClient::Perform(referral).Status != 200) return false;
    auto load = hub->LoadAllRecords();
    if (!StepUntilDone(load)) return false;
    // The new player's first saves land before the claim.
    if (!StepUntil([&] { return hub->PendingSaveCount() == 0; })) return false;
    panel->OpenPanel(true);
    // Startable, or claimable once the service has fetched the exchange's word with the records.
    const auto card = panel->State().Cards[2].State;
    return card == MicroTaskController::CardState::Startable || card == MicroTaskController::CardState::Claimable;
  };
  if (!ok) {
    state.SkipWithError("the service or the exchange did not start");
  } else {
    std::vector<double> ms;
    for (auto _ : state) {
      if (!freshPlayer()) {
        state.SkipWithError("the player's records did not load");
        break;
      }
      auto start = Clock::now();
      panel->ClaimSignUpCorvani();
      bool done = StepUntil([&] { return panel->State().Cards[2].State == MicroTaskController::CardState::Completed; });
      double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
      if (!done) {
        state.SkipWithError("the claim did not complete the card");
        break;
      }
      state.SetIterationTime(elapsed);
      ms.push_back(elapsed * 1000);
      // The panel's move to the next section and its re-reads end before the next player signs in.
      const auto settled = Clock::now() + std::chrono::milliseconds(400);
      StepUntil([&] { return Clock::now() >= settled; });
      panel->CloseButtonPressed(false);
    }
    benchsupport::Percentiles(state, ms);
  }
  cloud::CloudServices::Shutdown();
  exchange->Stop();
  engine::Engine::Reset();
  engine::Settings::Clear();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

// The same claim over loopback HTTP to the cloud service, as cloud-server serves it. Each task pays
// once per player, so every round starts a fresh client (objects, records, data directory) and signs
// in a new player, all outside the timing: a player switch inside one client leaves re-reads of the
// last player's records in flight.
void BM_MicroTaskClaimToCard_Loopback(benchmark::State& state) {
  engine::Debug::SetConsoleLevel(engine::LogLevel::None);
  engine::Engine::Reset();
  engine::Settings::Clear();
  auto root = std::filesystem::temp_directory_path() / ("micro-task-loop-" + std::to_string(std::random_device{}()));
  engine::Application::SetContentPath(std::filesystem::path(GAME_SOURCE_DIR) / "content");
  ExchangeServer::Config config;
  config.PartnerKey = sdk::Secret(kKey);
  config.Testing = true;
  auto exchange = std::make_unique<ExchangeServer>(config);
  bool ok = exchange->Open(root / "exchange", nullptr) && exchange->Start(0) > 0;
  engine::Settings::Set("exchange.url", exchange->Url());
  engine::Settings::Set("exchange.partnerKey", kKey);
  // A new player every round, all from the loopback address.
  engine::Settings::Set("cloud.signIn.anonymousPerHour", "100000");
  auto cloud = std::make_unique<benchsupport::LoopbackCloud>(root / "server", GameServerFunctions::Install);
  ok = ok && cloud->Ok();
  int round = 0;
  MicroTaskController* panel = nullptr;
  auto freshClient = [&] {
    cloud::CloudServices::Shutdown();
    engine::Engine::Reset();
    engine::Application::SetDataPath(root / ("client-" + std::to_string(round++)));
    auto* go = engine::GameObject::Create("CloudServices");
    go->AddComponent<RemoteConfigDataManager>();
    go->AddComponent<CloudServicesManager>();
    go->AddComponent<CloudCodeManager>();
    go->AddComponent<GoogleSignInManager>();
    go->AddComponent<CloudAuthManager>();
    auto* hub = go->AddComponent<CloudSaveController>();
    auto init = CloudServicesManager::Instance()->InitializeCloudServiceAsync();
    if (!StepUntilDone(init)) return false;
    auto signIn = CloudAuthManager::Instance()->SignInCloudServicesAnonymously();
    if (!StepUntilDone(signIn) || !cloud::Authentication::IsSignedIn()) return false;
    http::HttpRequest referral;
    referral.Method = http::HttpMethod::Post;
    referral.Url = exchange->Url() + "/testing/referral";
    referral.Body =
        engine::Json{{"subId", cloud::Authentication::PlayerId()}, {"signedUp", true}, {"traded", false}}.dump();
    referral.ContentType = "application/json";
    if (http::HttpClient::Perform(referral).Status != 200) return false;
    auto load = hub->LoadAllRecords();
    if (!StepUntilDone(load)) return false;
    if (!StepUntil([&] { return hub->PendingSaveCount() == 0; })) return false;
    panel = MicroTaskController::Create(engine::GameObject::Create("Popups")->GetTransform());
    panel->OpenPanel(true);
    // The sign-up section's re-read of the welcome-offer record lands before the press.
    const auto settled = Clock::now() + std::chrono::milliseconds(100);
    StepUntil([&] { return Clock::now() >= settled; });
    const auto card = panel->State().Cards[2].State;
    return card == MicroTaskController::CardState::Startable || card == MicroTaskController::CardState::Claimable;
  };
  if (!ok) {
    state.SkipWithError("the service or the exchange did not start");
  } else {
    std::vector<double> ms;
    for (auto _ : state) {
      if (!freshClient()) {
        state.SkipWithError("the fresh client's player did not sign in or load");
        break;
      }
      auto start = Clock::now();
      panel->ClaimSignUpCorvani();
      bool done = StepUntil([&] { return panel->State().Cards[2].State == MicroTaskController::CardState::Completed; });
      double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
      if (!done) {
        state.SkipWithError("the claim did not complete the card");
        break;
      }
      state.SetIterationTime(elapsed);
      ms.push_back(elapsed * 1000);
    }
    benchsupport::Percentiles(state, ms);
  }
  cloud::CloudServices::Shutdown();
  engine::Engine::Reset();
  cloud.reset();
  exchange->Stop();
  engine::Settings::Clear();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace

BENCHMARK(BM_HistoryPage1000Rows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_MicroTaskClaimToCard_InProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_MicroTaskClaimToCard_Loopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
