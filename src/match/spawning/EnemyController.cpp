#include "match/spawning/EnemyController.h"

#include <fstream>
#include <sstream>

#include "heroes/Player.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/Map.h"
#include "match/MatchScenes.h"
#include "match/TimeManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/navigation/MapGeometry.h"
#include "platform/net/Rpc.h"

void EnemyController::AddToMatchScenes() {
  MatchScenes::SpawningBuilder = [] {
    engine::GameObject* go = engine::GameObject::Create("EnemyController");
    go->AddComponent<net::NetworkObject>();
    go->AddComponent<EnemyController>();
  };
}

void EnemyController::Awake() {
  ClaimInstance(this);
  IEnemyMatchRules::Install(this);
}

void EnemyController::OnDestroy() {
  IEnemyMatchRules::Uninstall(this);
  ReleaseInstance(this);
}

void EnemyController::OnEnable() {
  IEnemyMatchRules::Install(this);
  _subscriptions += GameManager::OnGamePaused.Subscribe(this, [](bool paused) { OnMatchPaused.Raise(paused); });
  _subscriptions += GameManager::OnGameEnded.Subscribe(this, [] { OnMatchEnded.Raise(); });
  _subscriptions += GameManager::OnMapSpawned.Subscribe(this, [this](Map* map) {
    if (map) ApplyMapRules(map->MapName);
  });
}

void EnemyController::OnDisable() { _subscriptions.Clear(); }

void EnemyController::ReadMapRules(const std::string& mapName, Enums::EnemyAIStates& state,
                                   Enums::EnemyRewardTypes& reward) {
  state = Enums::EnemyAIStates::Idle;
  reward = Enums::EnemyRewardTypes::None;
  if (!nav::MapGeometry::IsValidMapName(mapName)) return;
  std::ifstream in(engine::Application::ContentPath() / "maps" / (mapName + ".json"), std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  const engine::Json j = engine::Json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("EnemyController")) return;
  const engine::Json& rules = j["EnemyController"];
  if (!rules.is_object()) {
    engine::Debug::LogWarning("Map {0}: 'EnemyController' is not an object; enemies start Idle and drop nothing",
                              mapName);
    return;
  }
  if (auto it = rules.find("GameEnemiesDefaultState"); it != rules.end()) {
    auto v = it->is_string() ? engine::EnumFromString<Enums::EnemyAIStates>(it->get<std::string>()) : std::nullopt;
    if (v)
      state = *v;
    else
      engine::Debug::LogWarning("Map {0}: unknown GameEnemiesDefaultState {1}; Idle kept", mapName, it->dump());
  }
  if (auto it = rules.find("EnemyRewardOnDeath"); it != rules.end()) {
    auto v = it->is_string() ? engine::EnumFromString<Enums::EnemyRewardTypes>(it->get<std::string>()) : std::nullopt;
    if (v)
      reward = *v;
    else
      engine::Debug::LogWarning("Map {0}: unknown EnemyRewardOnDeath {1}; None kept", mapName, it->dump());
  }
}

void EnemyController::ApplyMapRules(const std::string& mapName) { ReadMapRules(mapName, DefaultState, RewardOnDeath); }

void EnemyController::RPC_CoinSpawned(int amount) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_CoinSpawned, amount)) return;
  // The co-op share of a wave's coins comes with the co-op manager; until then the drop is counted.
  _totalSpawnedCoinOnWave += amount;
}

bool EnemyController::IsGamePaused() const {
  GameManager* gm = GameManager::Instance();
  return gm && gm->IsGamePaused;
}

bool EnemyController::IsGameActive() const {
  GameManager* gm = GameManager::Instance();
  return gm && gm->IsGameActive;
}

int EnemyController::ElapsedTime() const {
  TimeManager* clock = TimeManager::Instance();
  return clock && clock->IsSpawned() ? clock->ElapsedTime() : 0;
}

Player* EnemyController::LocalHero() const {
  MainApp* app = MainApp::Instance();
  return app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
}

void EnemyController::KingDead() {
  if (GameManager* gm = GameManager::Instance()) gm->KingDead();
}
