// The match HUD's own per-frame work in a running four-participant hunt match where the local hero
// gains XP every frame: the ranking's change scan and its re-ranks, both status panels live (arrow,
// the boss's life bar), the level bar following the XP, and the hero stat rows refreshed. The rest of
// the match runs between the measured frames and is not counted. Reports the median and the 99th
// percentile of the frames' times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "MatchBenchFixture.h"
#include "common/ContentLoader.h"
#include "common/GameDataManager.h"
#include "frontend/MatchStartup.h"
#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerXPController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MatchHudEvents.h"
#include "match/MatchRecords.h"
#include "match_ui/UIBossStatusPanel.h"
#include "match_ui/UICashRewardStatusPanel.h"
#include "match_ui/UIHuntModeLeaderBoard.h"
#include "match_ui/UIPlayerProgress.h"
#include "match_ui/UIPlayerStats.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Random.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "services/CloudServicesManager.h"
#include "services/CloudStartup.h"

namespace {

void BM_HudFrameInHunt(benchmark::State& state) {
  benchsupport::MatchBenchFixture fixture("hud-bench");
  if (!fixture.Boot()) {
    state.SkipWithError("the app did not boot");
    return;
  }
  bool started = false;
  engine::Subscription sub = GameManager::OnGameStarted.Subscribe([&] { started = true; });
  MainApp::Instance()->SetCurrentGameMode(Enums::GameMode::Hunt);
  MainApp::Instance()->StartCreateGame();
  if (!engine::Engine::RunUntil([&] { return started; }, 30)) {
    state.SkipWithError("the match did not start");
    return;
  }
  MainApp* app = MainApp::Instance();
  Player* local = app->GetPlayer(net::PlayerRef::None());
  net::NetworkRunner* runner = app->NetworkRunner();
  UIHuntModeLeaderBoard* ranking = UIHuntModeLeaderBoard::Instance();
  UIBossStatusPanel* boss = UIBossStatusPanel::Instance();
  UICashRewardStatusPanel* cash = UICashRewardStatusPanel::Instance();
  UIPlayerProgress* bar = UIPlayerProgress::Instance();
  UIPlayerStats* stats = UIPlayerStats::Instance();
  if (!local || !runner || !ranking || !boss || !cash || !bar || !stats ||
      GameManager::Instance()->PlayerDictionary.size() != 4) {
    state.SkipWithError("a hunt match with four participants and the whole HUD");
    return;
  }
  // A boss stand-in and a pickup on the map, both indicators live.
  net::NetworkObject* enemy =
      runner->Spawn("Enemy_Puffo", local->GetTransform().GetPosition() + engine::Vector3{6, 0, 3});
  net::NetworkObject* pickup =
      runner->Spawn("XPStar_Yellow", local->GetTransform().GetPosition() + engine::Vector3{-4, 0, 8});
  if (!enemy || !pickup) {
    state.SkipWithError("no enemy or pickup template");
    return;
  }
  MatchHudEvents::OnMiniBossSpawned.Raise(&enemy->GetTransform());
  MatchHudEvents::OnCashRewardSpawned.Raise(&pickup->GetTransform());
  engine::Engine::StepSeconds(0.2);
  PlayerXPController* xp = local->PlayerXPController();

  std::vector<double> frames;
  frames.reserve(1 << 16);
  for (auto _ : state) {
    engine::Engine::Step(1.0f / 60);  // the match, its tweens and the HUD's own routines (not counted)
    xp->PlayerGainedXP(1, false);
    const auto t0 = std::chrono::steady_clock::now();
    ranking->UpdateRanking();
    boss->UpdateIndicator();
    cash->UpdateIndicator();
    bar->UpdateFill();
    stats->StatChanged(Enums::StatTypes::None);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(seconds);
    frames.push_back(seconds * 1e6);
  }
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["median_us"] = frames[frames.size() / 2];
    state.counters["p99_us"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
  }
  state.counters["reranks"] = ranking->ReRankCount();
  state.counters["stat_rows"] = static_cast<double>(stats->Rows().size());
  state.counters["boss_shown"] = boss->IsIndicatorShown();
  state.counters["cash_shown"] = cash->IsIndicatorShown();
}
BENCHMARK(BM_HudFrameInHunt)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(9000);

}  // namespace
