// The whole intro-tutorial match of a new player, played by the scripted player from the match's
// creation to the tutorial's end: wall time per match, game seconds it took and peak memory.
#include <benchmark/benchmark.h>

#include "MatchBenchFixture.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/ScriptedHeroInput.h"
#include "match_ui/tutorial/GameplayTutorialStateMachine.h"
#include "match_ui/tutorial/TutorialScriptedPlayer.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"

namespace {

// Times a whole intro tutorial with no human at the controls: each iteration puts the player's
// records back to unplayed, starts the match and runs the engine until the scripted player reports
// the intro completed. The app boots once, before the loop, so iterations share its singletons.
// The counters are set after the loop, so "game_s" belongs to the last completed match and stays 0
// if none completed.
void BM_IntroTutorialMatch(benchmark::State& state) {
  benchsupport::MatchBenchFixture fixture;
  if (!fixture.Boot()) {
    state.SkipWithError("the app did not boot");
    return;
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  double gameSeconds = 0;
  for (auto _ : state) {
    // A player who has played nothing yet.
    PlayerTutorialProgressData flags;
    flags.IsGamePlayCompleted = false;
    hub->PlayerBasicDataController->BasicData.Data.TutorialProgressData = flags;
    hub->PlayerBasicDataController->BasicData.Data.TotalPlayedMatch = 0;
    MainApp::Instance()->SetCurrentGameMode(Enums::GameMode::IntroTutorial);
    MainApp::Instance()->StartCreateGame();
    engine::Ref<TutorialScriptedPlayer> player;
    const double from = engine::Time::GameTime();
    const bool done = engine::Engine::RunUntil(
        [&] {
          GameplayTutorialStateMachine* machine = GameplayTutorialStateMachine::Instance();
          // The condition doubles as set-up: the first check that finds the state machine spawned
          // makes the scripted player and its input, and `!player` keeps later checks from making
          // them again.
          if (!player && machine && machine->IsSpawned()) {
            player = TutorialScriptedPlayer::CreateDefault();
            ScriptedHeroInput::CreateDefault();
          }
          return player && player->IntroCompleted();
        },
        600);
    if (!done) {
      state.SkipWithError("the intro tutorial did not complete");
      break;
    }
    gameSeconds = engine::Time::GameTime() - from;
    GameManager::Instance()->DisconnectPlayer();
    // The timer is not paused, so the disconnect and this half second count in the wall time, but
    // not in "game_s", taken above.
    engine::Engine::StepSeconds(0.5);
  }
  state.counters["game_s"] = gameSeconds;
  state.counters["peak_rss_MB"] = benchsupport::PeakRssMb();
}
BENCHMARK(BM_IntroTutorialMatch)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
