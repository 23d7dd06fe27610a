/*
 * Sets up the bots of a match and answers their questions about it. SpawnAIS loads the hero lists
 * and asks GameManager for the avatars; GetAIPlayerIndex then hands out one hero per call and
 * GetAIStyle one style per call, each moving its own counter on. The spawn and death events keep
 * _enemyAISOnGame up to date, and the cash errand picks its bot from that list. The event
 * subscriptions and the installed match rules last from OnEnable to OnDisable.
 */
#include "match/AIManager.h"

#include <algorithm>

#include "ai/bots/AIStateMachine.h"
#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "ai/enemy/IEnemySpawnArea.h"
#include "common/AppConstants.h"
#include "common/GameDataManager.h"
#include "common/Utilities.h"
#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerXPController.h"
#include "match/AIOrganizer.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/Map.h"
#include "match/MapManager.h"
#include "match/MatchRecords.h"
#include "match/TimeManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/Navigation.h"
#include "platform/net/NetworkObject.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"
#include "services/RemoteConfigDataManager.h"

using GromvarConstants::AppConstants;

namespace {
// None while there is no MainApp, which BotCount answers with no bots.
Enums::GameMode CurrentMode() {
  MainApp* app = MainApp::Instance();
  return app ? app->CurrentGameMode() : Enums::GameMode::None;
}
}  // namespace

void AIManager::Awake() {
  ClaimInstance(this);
  // Added only when absent, so an organizer already placed on the object is kept.
  if (!GetGameObject().GetComponent<AIOrganizer>()) GetGameObject().AddComponent<AIOrganizer>();
}

void AIManager::OnEnable() {
  IBotMatchRules::Install(this);
  _subscriptions += OnAISpawned.Subscribe(this, [this](Player* bot) { AISpawned(bot); });
  _subscriptions += OnAIDead.Subscribe(this, [this](Player* bot) { AIDead(bot); });
  _subscriptions += PlayerXPController::OnCashRewardCollected.Subscribe(this, [this](net::NetworkObject*, float) {
    engine::Transform* cash = _cashSentFor.Get();
    // The errand is forgotten before the bots are visited, so a later reward event finds nothing
    // to do until cash is sent for again.
    _cashSentFor = nullptr;
    if (!cash) return;
    for (const engine::Ref<Player>& bot : _enemyAISOnGame) {
      Player* hero = bot.Get();
      AIStateMachine* machine = hero ? hero->GetGameObject().GetComponent<AIStateMachine>() : nullptr;
      // Only a bot still heading for this cash is released; one that has been given another target
      // since keeps it.
      if (machine && machine->CustomTarget.Get() == cash) machine->CustomTarget = nullptr;
    }
  });
  _subscriptions += GameManager::OnMapSpawned.Subscribe(this, [](Map* map) {
    // Hunt maps and the training map of the intro tutorial (its heal step) carry a heal area.
    const Enums::GameMode mode = CurrentMode();
    if (map && (mode == Enums::GameMode::Hunt || mode == Enums::GameMode::IntroTutorial)) PlaceHealArea(*map);
  });
}

void AIManager::OnDisable() {
  _subscriptions.Clear();
  IBotMatchRules::Uninstall(this);
}

void AIManager::OnDestroy() {
  // Uninstalls here too, so the rules never point at a destroyed manager.
  IBotMatchRules::Uninstall(this);
  ReleaseInstance(this);
}

void AIManager::PlaceHealArea(Map& map) {
  engine::GameObject* area = engine::GameObject::Create("HealArea", &map.GetTransform());
  area->GetTransform().SetLocalPosition(map.Graph().HealAreaCentre);
  // A centre inside a wall could never be reached: the area moves to the nearest walkable point.
  const engine::Vector3 authored = area->GetTransform().GetPosition();
  // Only x and z come from the navigation mesh; the height stays as authored. From (4, 0.1, 6)
  // with the nearest floor at (4.3, 0, 6) the area moves to (4.3, 0.1, 6), and the distance of
  // about 0.32 is too small for a warning. Without a mesh or a nearest point the area stays at the
  // authored centre.
  engine::Vector3 walkable;
  if (nav::NavMesh* mesh = nav::Navigation::Mesh(); mesh && mesh->NearestPoint(authored, walkable)) {
    if (engine::Vector3::Distance(authored, walkable) > 0.5f)
      engine::Debug::LogWarning("Map {0}: the heal area's centre is not walkable; it stands at the nearest floor point",
                                map.MapName);
    area->GetTransform().SetPosition(engine::Vector3{walkable.x, authored.y, walkable.z});
  }
  area->SetLayer(physics::LayerMask::NameToLayer(AppConstants::HealAreaLayerName));
  auto* collider = area->AddComponent<physics::SphereCollider>();
  collider->SetRadius(HealAreaRadius);
  // A trigger reports what enters it and does not block movement, so heroes can walk into the
  // area.
  collider->SetIsTrigger(true);
}

void AIManager::SendAIToCollectCash(engine::Transform* cash) {
  for (const engine::Ref<Player>& bot : _enemyAISOnGame) {
    Player* hero = bot.Get();
    AIStateMachine* machine = hero ? hero->GetGameObject().GetComponent<AIStateMachine>() : nullptr;
    // A bot that is gone or has no state machine is passed over, so the errand falls to the next
    // one; with none left, no cash is remembered.
    if (!machine) continue;
    machine->CustomTarget = cash;
    _cashSentFor = cash;
    return;
  }
}

Enums::GameMode AIManager::Mode() const { return CurrentMode(); }

int AIManager::ElapsedTime() const {
  TimeManager* clock = TimeManager::Instance();
  // Time counts as 0 until the clock has spawned.
  return clock && clock->IsSpawned() ? clock->ElapsedTime() : 0;
}

int AIManager::TotalPlayedMatchCount() const { return MatchRecords::TotalPlayedMatchCount(); }

int AIManager::ModePlayCount() const { return MatchRecords::ModePlayCount(CurrentMode()); }

Player* AIManager::LocalHero() const {
  MainApp* app = MainApp::Instance();
  return app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
}

// The index is the hero's place in the dictionary's iteration order, so it holds only while the
// entries stay the same. -1 means no game manager, no participant data or no matching entry.
int AIManager::ParticipantIndex(const Player& hero) const {
  GameManager* gm = GameManager::Instance();
  PlayerNetworkObject* participant = hero.PlayerNetworkObjectData();
  if (!gm || !participant) return -1;
  int index = 0;
  for (const auto& [key, ref] : gm->PlayerDictionary) {
    if (key.Get() == participant) return index;
    ++index;
  }
  return -1;
}

std::vector<engine::Vector3> AIManager::SpawnAreaPositions() const {
  std::vector<engine::Vector3> out;
  for (IEnemySpawnArea* area : IEnemySpawnArea::All()) out.push_back(area->AreaPosition());
  // Placed areas win outright; the two sources are never mixed.
  if (!out.empty()) return out;
  // Before the areas are placed as objects: where the map's content puts them.
  MapManager* maps = MapManager::Instance();
  Map* map = maps ? maps->SpawnedMap() : nullptr;
  if (!map) return out;
  // The content stores positions relative to the map, while callers expect world positions like
  // those of the placed areas.
  for (const auto& area : map->Graph().SpawnAreas) out.push_back(map->GetTransform().TransformPoint(area.Position));
  return out;
}

IBotMap* AIManager::MapObject() const {
  MapManager* maps = MapManager::Instance();
  return maps ? maps->SpawnedMap() : nullptr;
}

std::optional<BotEnemyInfo> AIManager::EnemyInfo(const engine::GameObject& object) const {
  EnemyAI* enemy = object.GetComponent<EnemyAI>();
  // No value means the object is not an enemy at all; a dead or unspawned enemy still gets an
  // answer, with IsValid false.
  if (!enemy) return std::nullopt;
  BotEnemyInfo info;
  EnemyAILifeController* life = enemy->LifeController.Get();
  info.IsValid = enemy->IsSpawned() && enemy->Object() && enemy->Object()->IsValid() && !enemy->IsDead;
  info.IsMiniBoss = enemy->EnemyData().EnemyStyleType == Enums::EnemyType::MiniBoss;
  info.CurrentLife = life ? static_cast<float>(life->EnemyCurrentLife()) : 0.0f;
  info.MaxLife = life ? static_cast<float>(life->EnemyMaxLife()) : 0.0f;
  info.AttackRange = enemy->EnemyData().EnemyRangeStats.EnemtAttackRange;
  return info;
}

int AIManager::BotCount(Enums::GameMode mode) {
  if (!MatchRecords::IsGamePlayCompleted()) return 0;
  switch (mode) {
    case Enums::GameMode::Hunt:
      // The player's first match has a single bot in a hunt, later ones three.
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
  // Lists from an earlier call are dropped first, so without remote data the heroes are random and
  // none is banned.
  _predefinedHeroList.reset();
  _bannedHeroes.reset();
  if (auto* remote = RemoteConfigDataManager::Instance()) {
    _predefinedHeroList = remote->RemoteAISelectedCharacterData.GetHeroList(mode, MatchRecords::ModePlayCount(mode));
    _bannedHeroes = remote->RemoteAISelectedCharacterData.GetBannedHeroList(mode);
  }
  // An empty remote list holds no hero to take: bots then get random heroes.
  if (_predefinedHeroList && _predefinedHeroList->empty()) _predefinedHeroList.reset();
  // The lists are loaded on every peer, but only the host creates avatars.
  if (!HasStateAuthority()) return;
  // Back to 0 before the avatars are requested, so the first bot takes the first predefined hero.
  _currentPlayerAICreated = 0;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  for (int i = 0; i < count; ++i) gm->SpawnAvatar(net::PlayerRef::None());
}

int AIManager::GetAIPlayerIndex() {
  int index;
  if (CurrentMode() == Enums::GameMode::Coop) {
    // Coop takes the first entry whatever the counter says. This relies on SpawnAIS having dropped
    // an empty list, since front() needs an element.
    index = _predefinedHeroList ? _predefinedHeroList->front() : SelectRandomEnemy();
  } else if (_predefinedHeroList && _currentPlayerAICreated < static_cast<int>(_predefinedHeroList->size())) {
    index = (*_predefinedHeroList)[_currentPlayerAICreated];
  } else {
    // Reached without a list or past its end: with the list {4, 7} and three bots, the heroes are
    // 4, 7 and a random one.
    index = SelectRandomEnemy();
  }
  _currentPlayerAICreated += 1;
  return index;
}

int AIManager::SelectRandomEnemy() {
  if (!_bannedHeroes) _bannedHeroes = std::vector<int>{};
  std::vector<int> candidates;
  // Banned ids are left out before the draw, so one draw is enough. With five characters and 1 and
  // 3 banned, the candidates are 0, 2 and 4, and a draw of 1 gives hero 2. Earlier picks are not
  // excluded, so two bots can get the same hero.
  for (int id = 0; id < AppConstants::CharacterCount; ++id)
    if (std::find(_bannedHeroes->begin(), _bannedHeroes->end(), id) == _bannedHeroes->end()) candidates.push_back(id);
  if (candidates.empty()) {
    engine::Debug::LogWarning("No available numbers to select.");
    // With every hero banned the result is -1, which is no valid hero id, and GetAIPlayerIndex
    // passes it on.
    return -1;
  }
  return candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
}

const ::AIStyleData* AIManager::GetAIStyle() {
  AIPlayStyles style;
  // The first three calls give the three special styles in this order; from the fourth on each bot
  // is Normal.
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
  // Erasing keeps the others in spawn order, so the next cash errand goes to the longest-living
  // bot able to take it. A bot that is not listed changes nothing.
  if (it != _enemyAISOnGame.end()) _enemyAISOnGame.erase(it);
}
