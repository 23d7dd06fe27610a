#pragma once
// Watches the bots' deaths and restyles the survivors: the last bot standing plays `Stupid`,
// several survivors play `Normal`. Only the machines change style; the shared style records keep
// no per-bot state.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Singleton.h"

class Player;

class AIOrganizer : public engine::Component, public engine::Singleton<AIOrganizer> {
 public:
  void AISpawned(Player* bot);
  void AIDead(Player* bot);
  void ReorganizeAIStyles();
  const std::vector<engine::Ref<Player>>& ActiveBots() const { return _activeEnemyAISOnGame; }
  const std::vector<engine::Ref<Player>>& DeadBots() const { return _deadEnemyAISOnGame; }

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  std::vector<engine::Ref<Player>> _activeEnemyAISOnGame;
  std::vector<engine::Ref<Player>> _deadEnemyAISOnGame;
  engine::Subscriptions _subscriptions;
};
