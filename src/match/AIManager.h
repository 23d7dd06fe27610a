#pragma once
// The bots of a match: how many, which hero each plays (the remote predefined heroes for the mode
// and play count, else a random hero the mode does not ban), the living bots and the style each
// new bot takes. It also answers the bots' questions about the match (IBotMatchRules) and gives a
// hunt map its heal area.
#include <optional>
#include <vector>

#include "ai/bots/IBotMatchRules.h"
#include "common/AIStyleData.h"
#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Transform.h"
#include "platform/net/NetworkBehaviour.h"

class Map;
class Player;

class AIManager : public net::NetworkBehaviour, public IBotMatchRules, public engine::Singleton<AIManager> {
 public:
  static inline engine::Event<Player*> OnAISpawned;
  static inline engine::Event<Player*> OnAIDead;
  static constexpr float HealAreaRadius = 1.5f;

  static AIManager* Instance() { return engine::Singleton<AIManager>::Instance(); }
  // The bots of a match in this mode for the player's records.
  static int BotCount(Enums::GameMode mode);

  void SpawnAIS();
  int GetAIPlayerIndex();
  int SelectRandomEnemy();
  const ::AIStyleData* GetAIStyle();
  int ActiveAICount() const { return static_cast<int>(_enemyAISOnGame.size()); }
  const std::vector<engine::Ref<Player>>& LivingBots() const { return _enemyAISOnGame; }
  // The first living bot goes for the cash; the others are not sent. Once the cash is taken (by
  // anyone) it is no bot's target any more: the pickup goes back to the pool and may come back as
  // another pickup.
  void SendAIToCollectCash(engine::Transform* cash);

  void AISpawned(Player* bot);
  void AIDead(Player* bot);
  // A hunt map's heal area: the object "HealArea" at the map's heal-area centre.
  static void PlaceHealArea(Map& map);

  // IBotMatchRules.
  Enums::GameMode Mode() const override;
  int ElapsedTime() const override;
  int TotalPlayedMatchCount() const override;
  int ModePlayCount() const override;
  Player* LocalHero() const override;
  int ParticipantIndex(const Player& hero) const override;
  std::vector<engine::Vector3> SpawnAreaPositions() const override;
  const AIStyleData* NextAIStyle() override { return GetAIStyle(); }
  std::optional<BotEnemyInfo> EnemyInfo(const engine::GameObject& object) const override;
  IBotMap* MapObject() const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::vector<engine::Ref<Player>> _enemyAISOnGame;
  engine::Ref<engine::Transform> _cashSentFor;
  int _currentPlayerAICreated = 0;
  int _currentAssignedAIStyle = 0;
  std::optional<std::vector<int>> _predefinedHeroList;
  std::optional<std::vector<int>> _bannedHeroes;
  engine::Subscriptions _subscriptions;
};
