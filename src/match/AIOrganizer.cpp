/*
 * Keeps one list of living bots and one of dead bots, fed by the spawn and death events of
 * AIManager while the component is enabled. A death moves the bot from the first list to the
 * second and then gives one shared style to the survivors' state machines.
 */
#include "match/AIOrganizer.h"

#include <algorithm>

#include "ai/bots/AIStateMachine.h"
#include "common/GameDataManager.h"
#include "heroes/Player.h"
#include "match/AIManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

void AIOrganizer::OnEnable() {
  _subscriptions += AIManager::OnAISpawned.Subscribe(this, [this](Player* bot) { AISpawned(bot); });
  _subscriptions += AIManager::OnAIDead.Subscribe(this, [this](Player* bot) { AIDead(bot); });
}

void AIOrganizer::AISpawned(Player* bot) {
  if (bot) _activeEnemyAISOnGame.emplace_back(bot);
}

void AIOrganizer::AIDead(Player* bot) {
  auto it = std::find_if(_activeEnemyAISOnGame.begin(), _activeEnemyAISOnGame.end(),
                         [bot](const engine::Ref<Player>& p) { return p.Get() == bot; });
  // A bot that is not in the living list, such as one reported dead twice, changes nothing and
  // causes no restyle.
  if (it == _activeEnemyAISOnGame.end()) return;
  // Copied first, because the erase invalidates the iterator.
  _deadEnemyAISOnGame.push_back(*it);
  _activeEnemyAISOnGame.erase(it);
  ReorganizeAIStyles();
}

void AIOrganizer::ReorganizeAIStyles() {
  engine::Debug::Log("AI Dead Reorganizing AIS");
  const size_t n = _activeEnemyAISOnGame.size();
  GameDataManager* data = GameDataManager::Instance();
  const AIStyleData* style =
      data ? data->GetAIStyleData(n == 1 ? AIPlayStyles::Stupid : AIPlayStyles::Normal) : nullptr;
  for (const engine::Ref<Player>& bot : _activeEnemyAISOnGame) {
    Player* hero = bot.Get();
    if (AIStateMachine* machine = hero ? hero->GetGameObject().GetComponent<AIStateMachine>() : nullptr)
      machine->AIStyle = style;
  }
}
