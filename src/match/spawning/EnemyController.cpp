/*
 * Ties a match together around its spawn areas. When a map spawns, its enemy rules are read from
 * the map's JSON, and then the host places its areas, which later calls reach through weak
 * references. Mode managers drive the areas and the coin pool through the WaveHooks installed
 * while the controller is enabled; areas report back through AreaCleared, which signals the end of
 * a co-op wave. Dropped and collected coins are totalled per wave, and the wave-end share pays out
 * the difference and then clears both totals. The remaining methods are thin, null-checked
 * forwards to the match singletons.
 */
#include "match/spawning/EnemyController.h"

#include <fstream>
#include <sstream>

#include "ai/enemy/EnemyAI.h"
#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerXPController.h"
#include "heroes/XPStar.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/Map.h"
#include "match/MatchScenes.h"
#include "match/TimeManager.h"
#include "match/WaveHooks.h"
#include "match/spawning/ContinuousEnemySpawnArea.h"
#include "match/spawning/EnemySpawnAreaBase.h"
#include "match/spawning/MiniBossController.h"
#include "match/spawning/SpawnAreaTemplates.h"
#include "match/spawning/SurvivorContSpawnArea.h"
#include "match/spawning/SurvivorEnemySpawnArea.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/World.h"
#include "platform/navigation/MapGeometry.h"
#include "platform/net/Rpc.h"

// Only stores the builder; no object exists until the match scene code runs it. The network object
// is added before the behaviour that relies on it.
void EnemyController::AddToMatchScenes() {
  MatchScenes::SpawningBuilder = [] {
    engine::GameObject* go = engine::GameObject::Create("EnemyController");
    go->AddComponent<net::NetworkObject>();
    go->AddComponent<EnemyController>();
  };
}

void EnemyController::Awake() {
  if (!ClaimInstance(this)) return;
  IEnemyMatchRules::Install(this);
}

void EnemyController::OnDestroy() {
  IEnemyMatchRules::Uninstall(this);
  ReleaseInstance(this);
}

// The hooks and subscriptions capture a bare this, so OnDisable has to undo every one of them. The
// enemy rules are different: they stay installed while the controller is disabled and are
// withdrawn in OnDestroy.
void EnemyController::OnEnable() {
  IEnemyMatchRules::Install(this);
  // The calls the mode managers make into the areas.
  WaveHooks::SpawnNextWaves = [this] { SpawnNextWaves(); };
  WaveHooks::ShareRemainingCoins = [this] { RPC_ShareRemainingCoins(); };
  WaveHooks::ForceSpawnNewSurviveWave = [this] { ForceSpawnNewWave(); };
  _subscriptions += GameManager::OnGamePaused.Subscribe(this, [](bool paused) { OnMatchPaused.Raise(paused); });
  _subscriptions += GameManager::OnGameEnded.Subscribe(this, [] { OnMatchEnded.Raise(); });
  // The rules are applied before the areas are placed, so whatever the areas spawn already reads
  // this map's start state and reward. Every peer applies the rules, while SpawnMapAreas returns
  // at once without state authority.
  _subscriptions += GameManager::OnMapSpawned.Subscribe(this, [this](Map* map) {
    if (!map) return;
    ApplyMapRules(map->MapName);
    SpawnMapAreas(*map);
  });
  _subscriptions += PlayerXPController::OnCoinCollected.Subscribe(
      this, [this](net::NetworkObject* collector, int amount) { RPC_PlayerCollectedCoin(collector, amount); });
}

void EnemyController::OnDisable() {
  _subscriptions.Clear();
  WaveHooks::SpawnNextWaves = nullptr;
  WaveHooks::ShareRemainingCoins = nullptr;
  WaveHooks::ForceSpawnNewSurviveWave = nullptr;
}

void EnemyController::Spawned() { _spawnAreas.clear(); }

void EnemyController::ResetState() { _spawnAreas.clear(); }

// Both outputs get their defaults first, so every early return leaves Idle and None rather than
// the previous map's values. The two rules are read independently: a bad value in one is logged
// and does not cost the other.
void EnemyController::ReadMapRules(const std::string& mapName, Enums::EnemyAIStates& state,
                                   Enums::EnemyRewardTypes& reward) {
  state = Enums::EnemyAIStates::Idle;
  reward = Enums::EnemyRewardTypes::None;
  // The name becomes part of a file path, so it is checked before the path is built.
  if (!nav::MapGeometry::IsValidMapName(mapName)) return;
  std::ifstream in(engine::Application::ContentPath() / "maps" / (mapName + ".json"), std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  // Parsing runs without exceptions; malformed text yields a discarded value, which the next check
  // turns into the defaults.
  const engine::Json j = engine::Json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("EnemyController")) return;
  const engine::Json& rules = j["EnemyController"];
  if (!rules.is_object()) {
    engine::Debug::LogWarning("Map {0}: 'EnemyController' is not an object; enemies start Idle and drop nothing",
                              mapName);
    return;
  }
  if (auto it = rules.find("GameEnemiesDefaultState"); it != rules.end()) {
    // A value that is not a string takes the same path as an unknown name: no enum value, a
    // warning with the raw JSON, and the default kept.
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

// Rebuilds the list from scratch and restarts the cleared count, because AreaCleared compares that
// count with the list's size. Area positions are local to the map, so they go through the map's
// transform.
void EnemyController::SpawnMapAreas(Map& map) {
  if (!HasStateAuthority() || !Runner()) return;
  _spawnAreas.clear();
  _clearedAreaCount = 0;
  const engine::Transform& pose = map.GetTransform();
  for (const nav::MapGeometry::SpawnArea& area : map.Graph().SpawnAreas) {
    if (!SpawnAreaTemplates::Register(map.MapName, area)) continue;
    net::NetworkObject* obj = Runner()->Spawn(SpawnAreaTemplates::TemplateName(map.MapName, area.Name),
                                              pose.TransformPoint(area.Position), pose.GetRotation());
    auto* placed = obj ? obj->GetGameObject().GetComponent<EnemySpawnAreaBase>() : nullptr;
    // Usability can be judged only after the spawn, since the area collects its points in Spawned.
    // An unusable area is kept out of the list because it never becomes active, yet would raise
    // the number of clears a wave needs.
    if (placed && placed->IsUsable()) _spawnAreas.emplace_back(placed);
  }
  OnSpawnAreasPlaced.Raise(this);
}

// Builds a new vector on each call, so a caller can loop over it while the stored list changes.
// Areas that no longer exist resolve to null and are skipped, which also lowers AreaCount.
std::vector<EnemySpawnAreaBase*> EnemyController::GetSpawnPositions() const {
  std::vector<EnemySpawnAreaBase*> out;
  for (const auto& area : _spawnAreas)
    if (EnemySpawnAreaBase* a = area.Get()) out.push_back(a);
  return out;
}

// With three areas, the first two calls raise (1, 3) and (2, 3). The third sets the stored count
// to 0, raises (3, 3) from the local copies and then signals the end of the wave. Resetting before
// the events lets a listener start the next wave from a clean count.
void EnemyController::AreaCleared() {
  if (!HasStateAuthority()) return;
  _clearedAreaCount += 1;
  const int cleared = _clearedAreaCount;
  const int areas = AreaCount();
  if (cleared >= areas) _clearedAreaCount = 0;
  OnAreaCleared.Raise(cleared, areas);
  // The co-op manager, when there is one, ends its wave.
  if (cleared >= areas) WaveHooks::OnAllAreasCleared.Raise();
}

// Each area still decides for itself: SpawnAllEnemies places nothing in an area that is idle or
// inactive.
void EnemyController::SpawnNextWaves() {
  for (EnemySpawnAreaBase* area : GetSpawnPositions()) area->SpawnAllEnemies();
}

void EnemyController::ForceSpawnNewWave() {
  for (EnemySpawnAreaBase* area : GetSpawnPositions())
    if (auto* survivor = dynamic_cast<SurvivorEnemySpawnArea*>(area)) survivor->SpawnNewWave(true);
}

// The ready switch is not part of EnemySpawnAreaBase, so the kinds are tried by cast and an area
// matching none of them is left alone.
void EnemyController::ActivateReadyOnSpawnAreas() {
  for (EnemySpawnAreaBase* area : GetSpawnPositions()) {
    if (auto* a = dynamic_cast<ContinuousEnemySpawnArea*>(area)) a->ActivateReadyOnSpawnArea();
    if (auto* a = dynamic_cast<SurvivorContSpawnArea*>(area)) a->ActivateReadyOnSpawnArea();
    if (auto* a = dynamic_cast<SurvivorEnemySpawnArea*>(area)) a->ActivateReadyOnSpawnArea();
  }
}

void EnemyController::RPC_CoinSpawned(int amount) {
  // When NET_RPC returns true the call has been dealt with and the body must not run here; the
  // other RPC methods follow the same pattern.
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_CoinSpawned, amount)) return;
  // Without a co-op manager (a coin reward outside co-op) the drop counts its own amount.
  _totalSpawnedCoinOnWave += WaveHooks::CoinValueForWave ? WaveHooks::CoinValueForWave(amount) : amount;
}

// True means only that there are two participants. Either hero may still be null, so callers have
// to check before using one.
bool EnemyController::TwoHeroes(Player*& a, Player*& b) const {
  a = b = nullptr;
  GameManager* gm = GameManager::Instance();
  std::vector<PlayerNetworkObject*> participants;
  if (gm)
    for (const auto& [participant, ref] : gm->PlayerDictionary) participants.push_back(participant.Get());
  if (participants.size() != 2) {
    engine::Debug::LogError(
        "There is no 2 players in game. Check errors. This Shitty Algorithm only works for 2 players.");
    return false;
  }
  a = participants[0] ? participants[0]->GetPlayer() : nullptr;
  b = participants[1] ? participants[1]->GetPlayer() : nullptr;
  return true;
}

// Accepts a missing hero and a zero amount, which lets callers pass on the results of TwoHeroes
// unchecked.
void EnemyController::GiveCoins(Player* hero, int amount) const {
  if (!hero || amount == 0) return;
  if (auto* xp = hero->GetGameObject().GetComponent<PlayerXPController>()) xp->PlayerGainedCoin(amount);
}

// The pool counts a coin once although both heroes are paid: a coin worth 5 adds 5 to the
// collected total and gives 5 to each. The total is raised before the hero check, so it stays
// right even when nobody can be paid.
void EnemyController::RPC_PlayerCollectedCoin(net::NetworkObject* collectedPlayer, int coinAmount) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlayerCollectedCoin, collectedPlayer, coinAmount)) return;
  _collectedCoinCountOnWave += coinAmount;
  Player* a = nullptr;
  Player* b = nullptr;
  if (!TwoHeroes(a, b)) return;
  // A coin taken by either hero gives its value to both.
  GiveCoins(a, coinAmount);
  GiveCoins(b, coinAmount);
}

// Works on all coins dropped in the wave, not on those left over, and drops the fraction: 3
// boosters with 47 coins dropped give 14.1, so 14.
int EnemyController::CalculateCoinIncomeFromCoinBosster(Player* player) const {
  const int boosters = player && WaveHooks::CoinBoostersReader ? WaveHooks::CoinBoostersReader(player) : 0;
  return static_cast<int>(static_cast<float>(boosters) * 0.1f * static_cast<float>(_totalSpawnedCoinOnWave));
}

// With 50 coins dropped and 30 collected, 20 remain and each living hero gets 20, just as a pickup
// pays both. If one hero is dead or missing, the other gets 40. The booster bonus is worked out
// per hero and is not doubled.
void EnemyController::RPC_ShareRemainingCoins() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_ShareRemainingCoins)) return;
  const int remaining = _totalSpawnedCoinOnWave - _collectedCoinCountOnWave;
  Player* a = nullptr;
  Player* b = nullptr;
  if (TwoHeroes(a, b)) {
    const bool aAlive = a && !a->IsDead();
    const bool bAlive = b && !b->IsDead();
    auto share = [this](Player* hero, int amount) {
      const int bonus = CalculateCoinIncomeFromCoinBosster(hero);
      GiveCoins(hero, amount);
      GiveCoins(hero, bonus);
      OnCoinsShared.Raise(hero, amount, bonus);
    };
    if (!aAlive) {
      share(b, 2 * remaining);
    } else if (!bAlive) {
      share(a, 2 * remaining);
    } else {
      share(a, remaining);
      share(b, remaining);
    }
  }
  // Cleared only after the shares are paid, because the booster bonus still reads the dropped
  // total.
  _totalSpawnedCoinOnWave = 0;
  _collectedCoinCountOnWave = 0;
  // The value of these stars has just been shared out, so they are taken with no collector. Stars
  // without a valid network object are skipped, as the RPC needs one.
  for (XPStar* star : engine::FindObjectsOfType<XPStar>())
    if (net::IsObjectValid(star->Object())) star->RPC_StarTaken(nullptr);
}

bool EnemyController::IsGamePaused() const {
  GameManager* gm = GameManager::Instance();
  return gm && gm->IsGamePaused;
}

bool EnemyController::IsGameActive() const {
  GameManager* gm = GameManager::Instance();
  return gm && gm->IsGameActive;
}

// The clock counts only once it is spawned; until then the match is at second 0.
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

// The pointer refers to the boss controller's data, so use it at once rather than keeping it
// beyond that controller.
const SingleMatchBossRemoteData* EnemyController::RaidMiniBossData() const {
  MiniBossController* bosses = MiniBossController::Instance();
  return bosses ? &bosses->RaidMiniBossData() : nullptr;
}

// Empty when there is no boss controller, when the rejecting rule is off or when no boss is on the
// map. The position is a snapshot, so a caller following a moving boss has to ask again.
std::optional<engine::Vector3> EnemyController::RejectingBossPosition() const {
  MiniBossController* bosses = MiniBossController::Instance();
  EnemyAI* boss = bosses && bosses->IsRejectOtherEneies ? bosses->BossInMap() : nullptr;
  if (!boss) return std::nullopt;
  return boss->GetTransform().GetPosition();
}

void EnemyController::MiniBossSpawned(engine::Transform& boss) { MiniBossController::OnMiniBossSpawned.Raise(&boss); }

void EnemyController::MiniBossDead() { MiniBossController::OnMiniBossDead.Raise(); }

// Raises two events because match listeners take the Player and the HUD takes its network object.
// The killer may be null, and both events then carry null.
void EnemyController::DisplayMiniBossKilled(Player* killer, float usd) {
  MiniBossController::OnMiniBossKilled.Raise(killer, usd);
  MatchHudEvents::OnDisplayMiniBossKilled.Raise(killer ? killer->Object() : nullptr, usd);
}

int EnemyController::StarsOnMap() const { return WaveHooks::StarsOnMapReader ? WaveHooks::StarsOnMapReader() : 0; }
