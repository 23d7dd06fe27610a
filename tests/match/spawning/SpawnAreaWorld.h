#pragma once
// Spawn areas in the enemies' small world: an area of any kind built from waves the test writes,
// spawned on the running runner, and what the test needs to read it (its living enemies, those
// waiting behind their effect) and to drive it (the match start, pause and end, a kill).
#include <string>
#include <vector>

#include "../../ai/enemy/EnemyWorld.h"
#include "AreaCounts.h"
#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "match/GameManager.h"
#include "match/spawning/EnemySpawnAreaBase.h"
#include "match/spawning/EnemySpawnPos.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "platform/net/NetworkPrefabTable.h"

namespace spawntest {

// One wave entry: kind, rate, count for the survive and TD kinds.
struct Entry {
  Enums::EnemyName Kind = Enums::EnemyName::Puffo;
  float Rate = 1;
  int Count = 0;
};

class SpawnAreaWorld : public enemytest::EnemyWorld {
 public:
  void SetUp() override {
    enemytest::EnemyWorld::SetUp();
    _placed = EnemySpawnAreaBase::OnAreaEnemySpawned.Subscribe([this](EnemySpawnAreaBase* area, EnemyAI* enemy) {
      Placed.push_back({area, enemy});
    });
  }
  void TearDown() override {
    _placed.Reset();
    enemytest::EnemyWorld::TearDown();
  }

  SingleWaveData Wave(const std::vector<Entry>& entries, int minimum = 0, int killReq = 7, float check = 6,
                      float timeRate = 0) {
    SingleWaveData w;
    for (const Entry& e : entries) {
      SingleWaveEnemyData d;
      d.Enemy = e.Kind;
      d.SpawnRate = e.Rate;
      d.MaxCountOnWave = e.Count;
      d.EnemyData = Data->GetEnemyData(e.Kind);
      w.WaveEnemies.push_back(d);
    }
    w.MinEnemyCountOnWave = minimum;
    w.KillReqToComplete = killReq;
    w.CheckAreaTreshold = check;
    w.WaveTimeRate = timeRate;
    return w;
  }

  // An area of kind T with these waves and points (world positions), spawned at the origin.
  template <class T>
  T* SpawnArea(std::vector<SingleWaveData> waves, std::vector<engine::Vector3> points,
               Enums::EnemyAISpawnAreaTypes type = Enums::EnemyAISpawnAreaTypes::Continious,
               bool destroyPrevious = false) {
    const std::string name = "TestArea" + std::to_string(++_areaCount);
    WavesData data;
    data.WaveName = name;
    data.SpawnAreaWavesData = std::move(waves);
    data.DestroyPreviousWave = destroyPrevious;
    engine::Templates::Register(name, [name, data, points, type](engine::Transform* parent) {
      engine::GameObject* root = engine::GameObject::Create(name, parent);
      root->AddComponent<net::NetworkObject>();
      root->AddComponent<T>()->Configure(name, "TestMap", type, data);
      engine::GameObject* holder = engine::GameObject::Create("SpawnPositions", &root->GetTransform());
      for (size_t i = 0; i < points.size(); ++i) {
        engine::GameObject* p = engine::GameObject::Create("P" + std::to_string(i), &holder->GetTransform());
        p->GetTransform().SetLocalPosition(points[i]);
        p->AddComponent<EnemySpawnPos>();
      }
      return root;
    });
    net::NetworkPrefabTable::Register(name);
    net::NetworkObject* obj = Runner->Spawn(name, engine::Vector3{});
    return obj ? obj->GetGameObject().GetComponent<T>() : nullptr;
  }

  static std::vector<engine::Vector3> Points(int n) {
    std::vector<engine::Vector3> out;
    for (int i = 0; i < n; ++i) out.push_back({-12.0f + 6.0f * static_cast<float>(i), 0, 10});
    return out;
  }

  static int Living(EnemySpawnAreaBase* area) { return spawntest::Living(area); }
  static std::vector<EnemyAI*> LivingEnemies(EnemySpawnAreaBase* area) { return spawntest::LivingEnemies(area); }
  // Kills an enemy outright, as a hero's blow would.
  static void Kill(EnemyAI* enemy) {
    enemy->LifeController->RPC_EnemyDamaged(nullptr, enemy->LifeController->EnemyMaxLife() * 10 + 1000, nullptr);
  }
  static void Start() { GameManager::OnGameStarted.Raise(); }
  static void Pause(bool paused) { GameManager::OnGamePaused.Raise(paused); }
  static void End() { GameManager::OnGameEnded.Raise(); }

  struct PlacedEnemy {
    EnemySpawnAreaBase* Area;
    EnemyAI* Enemy;
  };
  std::vector<PlacedEnemy> Placed;

 private:
  engine::Subscription _placed;
  int _areaCount = 0;
};

}  // namespace spawntest
