#include "heroes/Player.h"

#include "common/AppConstants.h"
#include "common/GameDataManager.h"
#include "common/QuestsConstants.h"
#include "frontend/JoinSessionPanel.h"
#include "frontend/SimulatedLoadingBar.h"
#include "heroes/IPlayerAttack.h"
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
#include "platform/engine/GameObject.h"
#include "platform/net/Rpc.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "records/PlayerPrefsManager.h"

using GromvarConstants::AppConstants;
using GromvarConstants::QuestsConstants;

namespace {
Enums::GameMode CurrentMode() {
  MainApp* app = MainApp::Instance();
  return app ? app->CurrentGameMode() : Enums::GameMode::None;
}
}  // namespace

Player::Player(Enums::CharacterType characterType) : _characterType(this, characterType) {}

void Player::Awake() {
  _playerAttackController = GetComponent<IPlayerAttack>();
  if (engine::Transform* area = GetTransform().Find("AttackArea")) _playerAttackArea = &area->GetGameObject();
  _canRevive = CurrentMode() == Enums::GameMode::Coop;
}

void Player::ResetState() {
  _willRevive = false;
  _remainingTimeToRevive = AppConstants::PlayerReviveSeconds;
  _playerReviveTimer = net::TickTimer::None();
  _totaldamage = 0;
  _playerRaidID = 0;
  _canRevive = CurrentMode() == Enums::GameMode::Coop;
}

void Player::OnEnable() {
  _subscriptions += GameManager::OnGameEnded.Subscribe(this, [this] { GameEnded(); });
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
}

void Player::OnDisable() { _subscriptions.Clear(); }

bool Player::IsLocalPlayer() const {
  net::NetworkObject* obj = Object();
  return obj && obj->IsValid() && obj->HasInputAuthority();
}

bool Player::IsRealPlayer() const { return !_playerNetworkRef.Get().IsNone(); }

std::string Player::GetPlayerName() const {
  PlayerNetworkObject* participant = PlayerNetworkObjectData();
  return participant ? participant->PlayerName() : std::string();
}

const CharacterData* Player::GetCharacterData() const {
  GameDataManager* data = GameDataManager::Instance();
  return data ? data->GetCharacterData(_characterType) : nullptr;
}

int Player::SelectedPlayerIndex() const { return PlayerPrefsManager::SelectedPlayer(); }

PlayerNetworkObject* Player::PlayerNetworkObjectData() const { return _playerNetworkObjectData.Get().Get(); }

void Player::Spawned() {
  const bool owner = HasInputAuthority();
  if (owner) {
    if (CameraController* camera = CameraController::Instance()) camera->PlayerTransform = &GetTransform();
    if (_playerAttackArea) _playerAttackArea->SetActive(true);
    if (SessionPlayersManager* session = SessionPlayersManager::Instance()) session->DebugCompleteJoinSessionPanel();
  }
  if (owner)
    if (InGamePlayersProgress* progress = InGamePlayersProgress::Instance())
      progress->RPC_SetPlayer(Object()->InputAuthority(), "Random Name");
  if (HasStateAuthority()) {
    _playerNetworkRef = Object()->InputAuthority();
    if (MatchRecords::IsGamePlayCompleted() && CurrentMode() != Enums::GameMode::Try) {
      if (JoinSessionPanel* panel = JoinSessionPanel::Instance()) panel->StartGame();
    } else {
      if (SimulatedLoadingBar* bar = SimulatedLoadingBar::Instance()) bar->CompleteProgress(0);
      if (GameManager* gm = GameManager::Instance()) gm->RPC_StartGame();
    }
  }
  OnPlayerSpawned.Raise();
}

void Player::GameStarted() {
  if (_canRevive) _willRevive = true;
  RefreshLayer();
}

void Player::GameEnded() {
  if (_canRevive) _willRevive = false;
}

void Player::RPC_SetPlayerNetworkData(PlayerNetworkObject* participant, int characterID) {
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_SetPlayerNetworkData, participant,
              characterID))
    return;
  if (!participant) return;
  participant->SetPlayer(this);
  _playerNetworkObjectData = net::NetworkRef<PlayerNetworkObject>(participant);
  participant->SetSelectedHero(characterID);
}

void Player::RPC_InitPlayer(Enums::CharacterType characterType) {
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_InitPlayer, characterType)) return;
  _characterType = characterType;
}

void Player::RPC_PlayerKilledEnemy(Enums::EnemyName enemy) {
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_PlayerKilledEnemy, enemy)) return;
  if (!HasInputAuthority()) return;
  QuestManager* quests = QuestManager::Instance();
  if (!quests) return;
  quests->CompleteQuest(Enums::QuestType::EnemyKill,
                        engine::EnumToString(CharacterType()) + "," + engine::EnumToString(enemy), 1, true);
  quests->CompleteBestiaryQuest(enemy, 1);
}

void Player::QuestsComplete() {
  QuestManager* quests = QuestManager::Instance();
  if (!quests) return;
  const std::string hero = engine::EnumToString(CharacterType());
  quests->CompleteQuest(Enums::QuestType::PlayerEvents,
                        hero + "," + QuestsConstants::TotalDamage + "," + engine::EnumToString(CurrentMode()),
                        _totaldamage, false);
  quests->CompleteQuest(Enums::QuestType::PlayerEvents, hero + "," + QuestsConstants::Damage, _totaldamage, true);
}

void Player::QuestsReset() {
  if (QuestManager* quests = QuestManager::Instance())
    quests->CompleteQuest(Enums::QuestType::PlayerEvents,
                          engine::EnumToString(CharacterType()) + "," + QuestsConstants::TotalDamage, 0, false);
}

void Player::SetReviveTimer() { _playerReviveTimer = net::TickTimer::CreateFromSeconds(Runner(), 1.0f); }

void Player::SetColliderStates(bool active) {
  if (auto* body = GetComponent<physics::Rigidbody>()) body->SetIsKinematic(!active);
  if (auto* box = GetComponent<physics::BoxCollider>()) box->SetEnabled(active);
}

void Player::RefreshLayer() {
  const int layer = physics::LayerMask::NameToLayer(AppConstants::PlayerLayerName);
  if (layer < 0) return;
  GetGameObject().SetLayer(layer);
  for (engine::Transform* child : GetTransform().Children()) child->GetGameObject().SetLayer(layer);
}

void Player::RPC_PlayerDead() {
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_PlayerDead)) return;
  if (HasStateAuthority()) _isDead = true;
  SetColliderStates(false);
  if (CurrentMode() == Enums::GameMode::Coop) {
    _willRevive = true;
    _remainingTimeToRevive = AppConstants::PlayerReviveSeconds;
    SetReviveTimer();
  }
}

void Player::RPC_BeginRevive() {
  if (NET_RPC(net::RpcSources::InputAuthority, net::RpcTargets::All, RPC_BeginRevive)) return;
  if (CurrentMode() != Enums::GameMode::Coop) return;
  _remainingTimeToRevive = AppConstants::PlayerReviveSeconds;
  SetReviveTimer();
}

void Player::FixedUpdateNetwork() {
  if (HasStateAuthority()) CheckRevive();
}

void Player::CheckRevive() {
  if (!_canRevive || !_willRevive || !_isDead) return;
  if (!_playerReviveTimer.ExpiredOrNotRunning(Runner())) return;
  SetReviveTimer();
  const int before = _remainingTimeToRevive;
  _remainingTimeToRevive -= 1;
  if (before <= 1) RPC_RevivePlayer();
}

void Player::RPC_RevivePlayer() {
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_RevivePlayer)) return;
  if (HasStateAuthority()) {
    _willRevive = false;
    _isDead = false;
  }
  _onPlayerRevived.Raise();
  if (MapManager* maps = MapManager::Instance())
    if (Map* map = maps->SpawnedMap())
      if (engine::Transform* pos = map->GetNextSpawnPos()) GetTransform().SetPosition(pos->GetPosition());
  SetColliderStates(true);
}
