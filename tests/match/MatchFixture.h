#pragma once
// One headless match set-up shared by the match tests: the engine on its virtual clock, a temporary
// data directory, the content pack, the remote configuration, the player's records and the app's
// long-lived objects (runner, pool, quests, wait panel, loading bar, names), then a match of a
// chosen mode started the way the menus start it. Every event of the match is recorded in order.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ai/bots/AIStateMachine.h"
#include "app/GameApp.h"
#include "common/ContentLoader.h"
#include "common/Enums.h"
#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "frontend/JoinSessionPanel.h"
#include "frontend/MatchStartup.h"
#include "frontend/MenuScenes.h"
#include "frontend/RandomNameManager.h"
#include "frontend/SimulatedLoadingBar.h"
#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "match/AIManager.h"
#include "match/GameManager.h"
#include "match/InGamePlayersProgress.h"
#include "match/MainApp.h"
#include "match/Map.h"
#include "match/MatchRecords.h"
#include "match/MatchScenes.h"
#include "match/QuestManager.h"
#include "match/TimeManager.h"
#include "match/spawning/EnemyController.h"
#include "match/spawning/EnemySpawnAreaBase.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/LayerMask.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "server/GameServerFunctions.h"
#include "services/AttributionController.h"
#include "services/CloudAuthManager.h"
#include "services/CloudCodeManager.h"
#include "services/CloudServicesManager.h"
#include "services/CloudStartup.h"
#include "services/GoogleSignInManager.h"
#include "services/RemoteConfigDataManager.h"
#include "services/TextLocalizationManager.h"
#include "tests/support/TestNames.h"

namespace matchtest {

struct MatchEvent {
  double Time = 0;  // game seconds since the fixture started
  std::string Text;
};

class MatchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    GameContext::Reset();
    DataDir = std::filesystem::temp_directory_path() / ("match-test-" + engine::NewGuid());
    std::filesystem::create_directories(DataDir);
    // The game's own boot, at full frame speed: content, the local cloud service in the data
    // directory, an anonymous sign-in, every record loaded and the app's long-lived objects.
    BootSpec spec;
    spec.DataDir = DataDir.string();
    spec.Verbose = std::getenv("MATCH_TEST_LOG") != nullptr;
    spec.Seed = 20240611;
    spec.Pace = PumpPace::Frames;
    std::string error;
    ASSERT_TRUE(GameApp::Boot(spec, error)) << error;
    Listen();
  }
  void TearDown() override {
    _subs.Clear();
    if (MainApp* app = MainApp::Instance())
      if (net::NetworkRunner* runner = app->NetworkRunner()) runner->Shutdown();
    GameApp::Shutdown();
    engine::Engine::Reset();
    engine::Settings::Clear();
    GameContext::Reset();
    std::error_code ec;
    std::filesystem::remove_all(DataDir, ec);
  }

  // Wall-clock pumping for the cloud calls, which complete on worker threads.
  template <class Pred>
  static bool Pump(Pred pred, double wallSeconds = 20) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine::Engine::Step();
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
  }

  // The player's records, saved: intro tutorial done or not, matches finished, matches played per mode.
  void SetPlayer(bool introCompleted, int totalPlayed, int modePlays) {
    CloudSaveController* hub = CloudSaveController::Instance();
    ASSERT_NE(hub, nullptr);
    PlayerSetup player;
    player.IntroCompleted = introCompleted;
    player.KeepTutorialFlags = false;
    player.Played = totalPlayed;
    for (auto& [mode, plays] : player.ModePlays) plays = modePlays;
    player.Name = "Tester";
    player.Save = true;
    GameApp::SetUpPlayer(player);
    ASSERT_TRUE(Pump([hub] { return hub->PendingSaveCount() == 0; }));
  }
  // The map's spawn areas are placed but held back (idle), for tests of a match without enemies.
  void HoldBackSpawnAreas() {
    _subs += EnemyController::OnSpawnAreasPlaced.Subscribe([](EnemyController*) {
      for (EnemySpawnAreaBase* area : EnemySpawnAreaBase::AllAreas()) area->BlockSpawning();
    });
  }
  // The bots stand where they spawned: their machines are switched off once the match starts.
  void HoldBotsStill() {
    _subs += GameManager::OnGameStarted.Subscribe([] {
      for (AIStateMachine* brain : engine::FindObjectsOfType<AIStateMachine>()) brain->SetEnabled(false);
    });
  }
  void StartMatch(Enums::GameMode mode) {
    App()->SetCurrentGameMode(mode);
    App()->StartCreateGame();
  }
  bool RunUntil(const std::function<bool()>& pred, double maxSeconds) {
    return engine::Engine::RunUntil(pred, maxSeconds);
  }
  void RunFor(double seconds) { engine::Engine::StepSeconds(seconds); }
  // True once OnGameStarted was raised (and not yet followed by OnGameEnded).
  bool Started() const { return _started; }
  bool Ended() const { return _ended; }
  int CountEvents(const std::string& prefix) const {
    int n = 0;
    for (const auto& e : Events)
      if (e.Text.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  // Position of the first event with exactly this text; -1 when there is none.
  int IndexOf(const std::string& text, int from = 0) const {
    for (size_t i = static_cast<size_t>(from < 0 ? 0 : from); i < Events.size(); ++i)
      if (Events[i].Text == text) return static_cast<int>(i);
    return -1;
  }
  const MatchEvent* Find(const std::string& text) const {
    int i = IndexOf(text);
    return i < 0 ? nullptr : &Events[i];
  }
  std::vector<std::string> EventTexts() const {
    std::vector<std::string> out;
    for (const auto& e : Events) out.push_back(e.Text);
    return out;
  }
  void Record(const std::string& text) { Events.push_back({engine::Time::GameTime(), text}); }

  MainApp* App() const { return MainApp::Instance(); }
  GameManager* Controller() const { return GameManager::Instance(); }
  // The match's heroes in participant order (bots first, then the local player).
  std::vector<Player*> Heroes() const {
    std::vector<Player*> out;
    if (GameManager* gm = Controller())
      for (const auto& [participant, ref] : gm->PlayerDictionary)
        if (participant && participant->GetPlayer()) out.push_back(participant->GetPlayer());
    return out;
  }

  std::vector<MatchEvent> Events;
  std::filesystem::path DataDir;

 private:
  void Listen() {
    _subs += engine::SceneManager::ActiveSceneChanged.Subscribe(
        [this](engine::Scene, engine::Scene next) { Record("Scene " + next.Name); });
    _subs += MainApp::OnNewPlayerJoined.Subscribe(
        [this](net::PlayerRef p) { Record("PlayerJoined " + std::to_string(p.Index)); });
    _subs += GameManager::OnMapSpawned.Subscribe([this](Map* map) { Record("MapSpawned " + map->MapName); });
    _subs += AIManager::OnAISpawned.Subscribe(
        [this](Player* bot) { Record("BotSpawned " + engine::EnumToString(bot->CharacterType())); });
    _subs += JoinSessionPanel::OnPanelClosed.Subscribe([this] { Record("WaitPanelClosed"); });
    _subs += GameManager::OnGameStarted.Subscribe([this] {
      _started = true;
      Record("OnGameStarted");
    });
    _subs +=
        TimeManager::OnRemainingTimeUpdate.Subscribe([this](int s) { Record("RemainingTime " + std::to_string(s)); });
    _subs += GameManager::OnGameEnded.Subscribe([this] {
      _ended = true;
      Record("OnGameEnded");
    });
  }
  engine::Subscriptions _subs;
  bool _started = false;
  bool _ended = false;
};

}  // namespace matchtest
