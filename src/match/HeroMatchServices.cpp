/*
 * Gives hero code a single object through which to reach the match, passing its calls on to the
 * managers and hooks. Managers are looked up on each call and never stored, so a call made when
 * one is absent yields false, null, an empty value or no action. The shared state is GameManager's
 * PlayerDictionary: ParticipantSpawned fills it, SpawnHero leads to the hero being attached, and
 * Heroes reads it back.
 */
#include "match/HeroMatchServices.h"

#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "match/CameraController.h"
#include "match/GameManager.h"
#include "match/InGamePlayersProgress.h"
#include "match/MainApp.h"
#include "match/Map.h"
#include "match/MapManager.h"
#include "match/MatchRecords.h"
#include "match/QuestManager.h"
#include "match/SessionPlayersManager.h"
#include "match/WaveHooks.h"

// Built on the first call and kept until the program ends, so it outlives individual matches.
HeroMatchServices& HeroMatchServices::Shared() {
  static HeroMatchServices services;
  return services;
}

bool HeroMatchServices::IsGameActive() const {
  GameManager* gm = GameManager::Instance();
  return gm && gm->IsGameActive;
}

bool HeroMatchServices::IsGamePlayCompleted() const { return MatchRecords::IsGamePlayCompleted(); }

std::string HeroMatchServices::SavedPlayerName() const { return MatchRecords::PlayerName(); }

// Without a reader the name is empty, and the caller has to cope with that.
std::string HeroMatchServices::RandomBotName() { return BotNameReader ? BotNameReader() : std::string(); }

void HeroMatchServices::ParticipantSpawned(PlayerNetworkObject& participant, net::PlayerRef inputAuthority) {
  // This entry is what SpawnAvatar checks for duplicates and what the count of living heroes walks
  // through; an unregistered participant is missed by both.
  if (GameManager* gm = GameManager::Instance()) gm->PlayerDictionary.Set(&participant, inputAuthority);
}

void HeroMatchServices::SpawnHero(PlayerNetworkObject& participant, net::PlayerRef playerRef, int selectedIndex) {
  if (GameManager* gm = GameManager::Instance()) gm->SpawnPlayer(&participant, playerRef, selectedIndex);
}

void HeroMatchServices::LocalHeroSpawned(Player& hero) {
  if (CameraController* camera = CameraController::Instance()) {
    camera->PlayerTransform = &hero.PlayerTransform();
    camera->Initialize(hero.SkillStatController());
  }
  if (SessionPlayersManager* session = SessionPlayersManager::Instance()) session->DebugCompleteJoinSessionPanel();
}

void HeroMatchServices::RegisterLiveRanking(net::PlayerRef playerRef, const std::string& name) {
  if (InGamePlayersProgress* progress = InGamePlayersProgress::Instance()) progress->RPC_SetPlayer(playerRef, name);
}

void HeroMatchServices::StartMatchThroughWaitPanel() {
  // With a wait panel hook the start is left entirely to it; nothing here calls StartMatchAtOnce
  // afterwards.
  if (WaitPanelStart)
    WaitPanelStart();
  else
    StartMatchAtOnce();
}

void HeroMatchServices::StartMatchAtOnce() {
  if (LoadingBarComplete) LoadingBarComplete();
  if (GameManager* gm = GameManager::Instance()) gm->RPC_StartGame();
}

// An empty result means no map or no position, which a zero vector couldn't tell apart from a real
// spawn at the origin.
std::optional<engine::Vector3> HeroMatchServices::NextSpawnPosition() {
  if (MapManager* maps = MapManager::Instance())
    if (Map* map = maps->SpawnedMap())
      if (engine::Transform* pos = map->GetNextSpawnPos()) return pos->GetPosition();
  return std::nullopt;
}

// Participants that are gone or have no hero yet are skipped, but dead heroes are included, so
// callers who want the living must test IsDead.
std::vector<Player*> HeroMatchServices::Heroes() const {
  std::vector<Player*> out;
  if (GameManager* gm = GameManager::Instance())
    for (const auto& [participant, ref] : gm->PlayerDictionary)
      if (participant)
        if (Player* hero = participant->GetPlayer()) out.push_back(hero);
  return out;
}

Player* HeroMatchServices::LocalHero() const {
  MainApp* app = MainApp::Instance();
  // None asks MainApp for the local hero, whereas in PlayerDictionary the same value marks a bot.
  return app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
}

void HeroMatchServices::SetCameraListenerEnabled(bool enabled) {
  if (CameraController* camera = CameraController::Instance()) camera->AudioListenerEnabled(enabled);
}

void HeroMatchServices::CompleteQuest(Enums::QuestType type, const std::string& conditionals, int amount, bool isAdd) {
  if (QuestManager* quests = QuestManager::Instance()) quests->CompleteQuest(type, conditionals, amount, isAdd);
}

void HeroMatchServices::CompleteBestiaryQuest(Enums::EnemyName enemy, int count) {
  if (QuestManager* quests = QuestManager::Instance()) quests->CompleteBestiaryQuest(enemy, count);
}

std::optional<int> HeroMatchServices::CoinValue(int templateAmount) const {
  // No value means that no wave rule is installed, which differs from a rule that returns 0.
  if (!WaveHooks::CoinValueForWave) return std::nullopt;
  return WaveHooks::CoinValueForWave(templateAmount);
}
