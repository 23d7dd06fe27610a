#include "match/AIManager.h"

#include <algorithm>

#include "common/AppConstants.h"
#include "common/GameDataManager.h"
#include "heroes/Player.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MatchRecords.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "services/RemoteConfigDataManager.h"

using GromvarConstants::AppConstants;

namespace {
Enums::GameMode CurrentMode() {
  MainApp* app = MainApp::Instance();
  return app ? app->CurrentGameMode() : Enums::GameMode::None;
}
}  // namespace

void AIManager::OnEnable() {
  _subscriptions += OnAISpawned.Subscribe(this, [this](Player* bot) { AISpawned(bot); });
  _subscriptions += OnAIDead.Subscribe(this, [this](Player* bot) { AIDead(bot); });
}

int AIManager::BotCount(Enums::GameMode mode) {
  if (!MatchRecords::IsGamePlayCompleted()) return 0;
  switch (mode) {
    case Enums::GameMode::Hunt:
      return MatchRecords::TotalPlayedMatchCount() == 0 ? 1 : 3;
    case Enums::GameMode::Coop:
      return 1;
    default:
      return 0;
  }
}

void AIManager::SpawnAIS() {
  const Enums::GameMode mode = CurrentMode();
  const int count = BotCount(mode);
  _predefinedHeroList.reset();
  _bannedHeroes.reset();
  if (auto* remote = RemoteConfigDataManager::Instance()) {
    _predefinedHeroList = remote->RemoteAISelectedCharacterData.GetHeroList(mode, MatchRecords::ModePlayCount(mode));
    _bannedHeroes = remote->RemoteAISelectedCharacterData.GetBannedHeroList(mode);
  }
  // An empty remote list holds no hero to take: bots then get random heroes.
  if (_predefinedHeroList && _predefinedHeroList->empty()) _predefinedHeroList.reset();
  if (!HasStateAuthority()) return;
  _currentPlayerAICreated = 0;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  for (int i = 0; i < count; ++i) gm->SpawnAvatar(net::PlayerRef::None());
}

int AIManager::GetAIPlayerIndex() {
  int index;
  if (CurrentMode() == Enums::GameMode::Coop) {
    index = _predefinedHeroList ? _predefinedHeroList->front() : SelectRandomEnemy();
  } else if (_predefinedHeroList && _currentPlayerAICreated < static_cast<int>(_predefinedHeroList->size())) {
    index = (*_predefinedHeroList)[_currentPlayerAICreated];
  } else {
    index = SelectRandomEnemy();
  }
  _currentPlayerAICreated += 1;
  return index;
}

int AIManager::SelectRandomEnemy() {
  if (!_bannedHeroes) _bannedHeroes = std::vector<int>{};
  std::vector<int> candidates;
  for (int id = 0; id < AppConstants::CharacterCount; ++id)
    if (std::find(_bannedHeroes->begin(), _bannedHeroes->end(), id) == _bannedHeroes->end()) candidates.push_back(id);
  if (candidates.empty()) {
    engine::Debug::LogWarning("No available numbers to select.");
    return -1;
  }
  return candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
}

const ::AIStyleData* AIManager::GetAIStyle() {
  AIPlayStyles style;
  switch (_currentAssignedAIStyle) {
    case 0:
      style = AIPlayStyles::PlayerChallenger;
      break;
    case 1:
      style = AIPlayStyles::Attack;
      break;
    case 2:
      style = AIPlayStyles::Defense;
      break;
    default:
      style = AIPlayStyles::Normal;
      break;
  }
  _currentAssignedAIStyle += 1;
  GameDataManager* data = GameDataManager::Instance();
  return data ? data->GetAIStyleData(style) : nullptr;
}

void AIManager::AISpawned(Player* bot) {
  if (bot) _enemyAISOnGame.emplace_back(bot);
}

void AIManager::AIDead(Player* bot) {
  auto it = std::find_if(_enemyAISOnGame.begin(), _enemyAISOnGame.end(),
                         [bot](const engine::Ref<Player>& p) { return p.Get() == bot; });
  if (it != _enemyAISOnGame.end()) _enemyAISOnGame.erase(it);
}
