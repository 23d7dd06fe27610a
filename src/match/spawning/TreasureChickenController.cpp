/*
 * Spawns a bonus enemy in response to survive waves. The handlers bound in OnEnable drive it: a
 * wave event reaches NextWaveStarted, which filters it and calls SpawnChicken, and that raises
 * OnChickenSpawned, which comes back to ChickenSpawned on this object to set the patrol timer. A
 * waves name from ApplyTemplate and a non-empty list of points are needed before anything can be
 * placed.
 */
#include "match/spawning/TreasureChickenController.h"

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAIPatrolState.h"
#include "ai/enemy/EnemyAIStateMachine.h"
#include "common/GameDataManager.h"
#include "match/GameManager.h"
#include "match/Map.h"
#include "match/MapManager.h"
#include "match/MapScenePoints.h"
#include "match/WaveHooks.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

void TreasureChickenController::OnEnable() {
  _subscriptions += WaveHooks::OnSurviveNextWave.Subscribe(this, [this](int wave) { NextWaveStarted(wave); });
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] {
    _isActive = true;
    MapManager* maps = MapManager::Instance();
    // Points handed in through SetSpawnPositions take precedence; the map's own are read only
    // while the list is empty.
    if (_spawnPositions.empty() && maps && maps->SpawnedMap())
      _spawnPositions = MapScenePoints::Read(maps->SpawnedMap()->MapName).TreasurePoints;
  });
  _subscriptions += GameManager::OnGameEnded.Subscribe(this, [this] { _isActive = false; });
  _subscriptions += OnChickenSpawned.Subscribe(this, [this](engine::Transform* t) { ChickenSpawned(t); });
  _subscriptions += OnChichkenDead.Subscribe(this, [this] { ChichkenDead(); });
}

// Keeps only the waves name from the template; if the template is missing, the previous name stays
// in place.
void TreasureChickenController::ApplyTemplate(const std::string& templateName) {
  GameDataManager* data = GameDataManager::Instance();
  const TemplateData* t = data ? data->Content().FindTemplate(templateName) : nullptr;
  if (!t) {
    engine::Debug::LogWarning("Treasure chicken template {0} is missing; no chicken kind is known", templateName);
    return;
  }
  _spawnAreaWaves = t->GetString("_spawnAreaWaves");
}

void TreasureChickenController::NextWaveStarted(int waveIndex) {
  // Zero needs its own test because it is even too: indices 2, 4 and 6 pass, while 0, 1 and 3 do
  // not.
  if (waveIndex % 2 != 0 || waveIndex <= 0 || !HasStateAuthority() || _isActiveChicken) return;
  if (_totalSpawnedCount > 2) return;
  SpawnChicken();
}

// The chicken is the first enemy of the first wave in the named waves. A gap anywhere along that
// chain gives an empty string, which SpawnChicken treats as nothing to place.
std::string TreasureChickenController::ChickenTemplate() const {
  GameDataManager* data = GameDataManager::Instance();
  const WavesData* waves = data ? data->Content().FindWavesData(_spawnAreaWaves) : nullptr;
  if (!waves || waves->SpawnAreaWavesData.empty() || waves->SpawnAreaWavesData.front().WaveEnemies.empty()) return {};
  const SingleEnemyData* enemy = waves->SpawnAreaWavesData.front().WaveEnemies.front().EnemyData;
  return enemy ? enemy->EnemyPrefab : std::string{};
}

void TreasureChickenController::SpawnChicken() {
  _isActiveChicken = true;
  // Counted before the checks below, so an attempt that places nothing also uses up one of the
  // three.
  ++_totalSpawnedCount;
  const std::string chicken = ChickenTemplate();
  net::NetworkRunner* runner = Runner();
  if (chicken.empty() || _spawnPositions.empty() || !runner) {
    engine::Debug::LogError("No treasure chicken can be placed: waves '{0}' name none or the map has no treasure point",
                            _spawnAreaWaves);
    _isActiveChicken = false;
    return;
  }
  const engine::Vector3 point =
      _spawnPositions[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_spawnPositions.size())))];
  const engine::Vector2 scatter = engine::Random::InsideUnitCircle();
  // The flat scatter's second axis goes to z and the height is kept: point (4, 0, 7) with scatter
  // (0.5, -0.25) gives (4.5, 0, 6.75).
  const engine::Vector3 at{point.x + scatter.x, point.y, point.z + scatter.y};
  net::NetworkObject* obj = runner->Spawn(chicken, at, engine::Quaternion::Identity());
  EnemyAI* enemy = obj ? obj->GetGameObject().GetComponent<EnemyAI>() : nullptr;
  if (!obj) {
    engine::Debug::LogError("Treasure chicken template {0} could not be spawned", chicken);
    return;
  }
  // Raised ahead of RPC_Init, so subscribers must not expect an initialised enemy yet.
  OnChickenSpawned.Raise(&obj->GetTransform());
  if (enemy) enemy->RPC_Init(nullptr, at, 0);
}

void TreasureChickenController::ChickenSpawned(engine::Transform* obj) {
  EnemyAIStateMachine* machine = obj ? obj->GetGameObject().GetComponent<EnemyAIStateMachine>() : nullptr;
  _currentChicken = machine;
  if (!machine) {
    engine::Debug::LogError("No State machine component in piggy. There is sth wrong");
    return;
  }
  GameManager* gm = GameManager::Instance();
  if (!(gm && gm->IsTutorialGame(true)) && machine->PatrolState)
    machine->PatrolState->SetExpireTimer(ChickenPatrolSeconds);
  _currentChicken = nullptr;
  _isActiveChicken = false;
}

void TreasureChickenController::ChichkenDead() {
  _currentChicken = nullptr;
  _isActiveChicken = false;
}
