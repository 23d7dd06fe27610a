#pragma once
// The bots of a match: how many, which hero each plays (the remote predefined heroes for the mode
// and play count, else a random hero the mode does not ban), the living bots and the style each
// new bot takes.
#include <optional>
#include <vector>

#include "common/AIStyleData.h"
#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/net/NetworkBehaviour.h"

class Player;

class AIManager : public net::NetworkBehaviour, public engine::Singleton<AIManager> {
 public:
  static inline engine::Event<Player*> OnAISpawned;
  static inline engine::Event<Player*> OnAIDead;

  // The bots of a match in this mode for the player's records.
  static int BotCount(Enums::GameMode mode);

  void SpawnAIS();
  int GetAIPlayerIndex();
  int SelectRandomEnemy();
  const ::AIStyleData* GetAIStyle();
  int ActiveAICount() const { return static_cast<int>(_enemyAISOnGame.size()); }
  const std::vector<engine::Ref<Player>>& LivingBots() const { return _enemyAISOnGame; }

  void AISpawned(Player* bot);
  void AIDead(Player* bot);

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  std::vector<engine::Ref<Player>> _enemyAISOnGame;
  int _currentPlayerAICreated = 0;
  int _currentAssignedAIStyle = 0;
  std::optional<std::vector<int>> _predefinedHeroList;
  std::optional<std::vector<int>> _bannedHeroes;
  engine::Subscriptions _subscriptions;
};
