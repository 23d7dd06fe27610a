// The backend client's hot paths and the presence connection: the request hash of three 40-character
// fields; a 100-row leaderboard page read, then the local row update with its stable sort; and a
// presence connect, from opening to the first online count, against the npm socket.io peer on
// loopback (tests/peers/presence, installed by scripts/bootstrap).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/socketio/Manager.h"
#include "records/PlayerPrefsManager.h"
#include "services/OrbelFabHashCreator.h"
#include "services/OrbelFabManager.h"
#include "tests/support/ChildProcess.h"

namespace {

// Takes three separate measurements, each building what it needs inside its own function. The hash
// one works on fixed strings and touches no engine state. The page one parses a generated reply
// and hands it to a live manager, which updates it in place of a network answer. The connect one
// keeps a single peer process for the whole run, opens a new client per iteration and steps the
// engine until the count arrives. The last two reset the engine before and after, so objects from
// one do not reach the other.
void BM_CreateHashOfThreeFortyCharacterFields(benchmark::State& state) {
  // The middle field is 7 + 10 + 1 + 22 = 40 characters, the same length as its neighbours.
  const std::vector<std::string> fields = {std::string(40, 'a'), "player-0123456789-abcdefghijklmnopqrstuv",
                                           std::string(40, '7')};
  for (auto _ : state) benchmark::DoNotOptimize(OrbelFabHashCreator::CreateHash(fields, 10));
}
BENCHMARK(BM_CreateHashOfThreeFortyCharacterFields)->Repetitions(5)->ReportAggregatesOnly(true);

// Scores fall by 7 every three rows, so the page holds ties whose order a stable sort must keep.
// The local player sits in the middle: with 100 rows, row 50 has score 10000 - 16 * 7 = 9888,
// shared with rows 48 and 49, and rank 51.
std::string PageText(int rows, const std::string& me) {
  std::string text = R"({"current_page":1,"item_count":100,"total_page":3,"total_item":250,"data":[)";
  for (int i = 0; i < rows; ++i) {
    const std::string id = i == rows / 2 ? me : "player-" + std::to_string(i);
    if (i) text += ',';
    text += R"({"qx_id":")" + id + R"(","max_score":)" + std::to_string(10000 - (i / 3) * 7) + R"(,"user":{"qx_id":")" +
            id + R"(","name":"Player )" + std::to_string(i) + R"(","avatar_id":3,"is_verified":false},"rank":)" +
            std::to_string(i + 1) + "}";
  }
  return text + "]}";
}

void BM_PageReadWithLocalRowUpdateAndSort(benchmark::State& state) {
  engine::Engine::Reset();
  const auto dir = std::filesystem::temp_directory_path() / ("backend-bench-" + std::to_string(std::random_device{}()));
  engine::Application::SetDataPath(dir);
  engine::Debug::SetConsoleLevel(engine::LogLevel::Error);
  PlayerPrefsManager::SetPlayerOrbelFabID("me");
  auto* manager = engine::GameObject::Create("Backend")->AddComponent<OrbelFabManager>();
  const std::string body = PageText(100, "me");
  for (auto _ : state) {
    // A fresh page is parsed each time, so no iteration starts from one that an earlier update has
    // already changed and sorted.
    auto page = std::make_shared<OrbelFab::GetLeaderboardResponse>();
    std::string error;
    if (!OrbelFab::ReadReply(body, *page, error)) state.SkipWithError(error.c_str());
    manager->SeasonResponse = page;
    manager->UpdatePlayerLeaderboardResponseRow(1, 40);
    benchmark::DoNotOptimize(manager->SeasonResponse->Data.front().MaxScore);
  }
  // The engine goes first, then its data folder; the error_code overload keeps a failed delete
  // from throwing.
  engine::Engine::Reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PageReadWithLocalRowUpdateAndSort)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PresenceConnectToFirstCount(benchmark::State& state) {
  const std::string missing = testsupport::PresencePeerMissing();
  if (!missing.empty()) {
    state.SkipWithError(missing.c_str());
    return;
  }
  testsupport::ChildProcess peer(testsupport::PresencePeerArgs("bench-key"));
  if (!peer.Started()) {
    state.SkipWithError("the presence peer did not start");
    return;
  }
  engine::Engine::Reset();
  int n = 0;
  for (auto _ : state) {
    sio::Options options;
    // The connection waits for Open(), so both handlers are attached before any event can arrive
    // and the timer starts right before the connect.
    options.AutoConnect = false;
    options.Query = {{"key", "bench-key"}};
    sio::Manager manager(peer.Url(), options);
    bool counted = false;
    const std::string id = "bench-player-" + std::to_string(++n);
    manager.GetSocket().OnConnect([&](const std::string&) { manager.GetSocket().Emit("user-online", id); });
    manager.GetSocket().On("connected-users-count", [&](const std::string&) { counted = true; });
    const auto start = std::chrono::steady_clock::now();
    manager.Open();
    // Stepping happens on this thread between 50-microsecond sleeps, which limits how finely the
    // connect time is resolved; after 5 s the wait gives up.
    while (!counted && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
      engine::Engine::Step();
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!counted) {
      state.SkipWithError("no online count within 5 s");
      break;
    }
    // The handlers hold references to this iteration's locals, so they are removed before those go
    // out of scope.
    manager.GetSocket().OffAll();
    manager.Close();
  }
  engine::Engine::Reset();
}
BENCHMARK(BM_PresenceConnectToFirstCount)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
